// Renders the chart's pictures of trust into PNG files: a session whose
// last run is short and hidden, drawn whole; a pale stored colour drawn
// visibly; a selected run highlighted; the read-out; an exported chart with
// its legend. Each window picture at 1280 x 800 and 1024 x 600:
//   xvfb-run -a build/tests/app/chart_screenshot docs/
#include "FakeClock.h"
#include "FakeDialogService.h"
#include "SampleRuns.h"
#include "TempDataFolders.h"

#include "app/KorvaneFmA.h"
#include "KorvaneForm.h"
#include "view/ChartView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListView>
#include <QMouseEvent>

namespace {

const QString kSession = QStringLiteral("2026_02_16 Трасса 35 м");

// Seven segments of 5 m; AScale stretches the times.
void WriteRun(const QString &AFolder, const QString &AName, int ASegments, double AScale, TAlphaColor AColor,
              bool AShown)
{
    const double ms[] = {1000, 900, 850, 820, 800, 790, 780};
    TLSResult r;
    r.Descr = AName;
    r.ReflectorCount = ASegments + 1;
    for (int j = 0; j < ASegments; ++j) {
        r.ReflectorDistances[std::size_t(j)] = 5.0;
        r.ReflectorTimesMs[std::size_t(j)] = std::round(ms[j] * AScale * (1.0 + 0.01 * j * (AScale - 1.0) * 10));
    }
    r.RecalcFinalTimeMs();
    r.Color = AColor;
    r.Active = AShown;
    r.Finished = QDateTime(QDate(2026, 2, 16), QTime(10, 0));
    SaveRunInto(AFolder, r);
}

void Save(QWidget &AWidget, const QString &AFile)
{
    QApplication::processEvents();
    AWidget.grab().save(AFile);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    TTempDataFolders folders;
    const QString folder = folders.SessionsPath() + QLatin1Char('/') + kSession;
    QDir().mkpath(folder);
    // Four 35 m runs, one of them in a pale yellow a colour picker gives,
    // and a 20 m run recorded last with other settings, hidden.
    WriteRun(folder, QStringLiteral("Лыжа 1_01"), 7, 1.00, 0xFF1E90FFu, true);
    WriteRun(folder, QStringLiteral("Лыжа 2_01"), 7, 1.03, 0xFFDC143Cu, true);
    WriteRun(folder, QStringLiteral("Лыжа 3_01"), 7, 1.06, 0xFFFFFF99u, true);
    WriteRun(folder, QStringLiteral("Лыжа 4_01"), 7, 1.09, 0xFF228B22u, true);
    WriteRun(folder, QStringLiteral("Лыжа 5_01"), 4, 1.02, 0xFF8A2BE2u, false);

    TFakeClock clock;
    TFakeDialogService dialogs;
    for (const QSize size : {QSize(1280, 800), QSize(1024, 600)}) {
        const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
        TKorvaneEnvironment env;
        env.Dialogs = &dialogs;
        env.Clock = &clock;
        env.Folders = &folders;
        env.RunBarAvailable = false;
        TfmKorvane w(env);
        w.resize(size);
        Form(w)->cbSession->setCurrentIndex(Form(w)->cbSession->findText(kSession));
        w.show();
        QApplication::processEvents();
        TChartView &chart = *Form(w)->Chart1;
        Save(w, out + QStringLiteral("/chart-trust-hidden-short-last") + suffix);

        // The third run selected in the list: highlighted.
        QListView &list = *Form(w)->tw1;
        list.setCurrentIndex(list.model()->index(2, 0));
        Save(w, out + QStringLiteral("/chart-trust-selected") + suffix);
        list.setCurrentIndex(QModelIndex());
        list.clearSelection();

        // The pointer resting at 17 m: the read-out.
        chart.replot();
        const QPointF at(chart.xAxis->coordToPixel(17.0), chart.axisRect()->rect().center().y());
        QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &move);
        Save(w, out + QStringLiteral("/chart-trust-readout") + suffix);
        chart.HideReadout();

        if (size.width() == 1280) {
            const TChartView::TExportScope exporting(chart, kSession + QStringLiteral(", 16.02.2026"));
            chart.savePng(out + QStringLiteral("/chart-trust-export.png"), 0, 0, 1.0);
        }
    }
    return 0;
}
