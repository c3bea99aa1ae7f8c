// Renders the summary window of a ski test (three skis and a reference, four
// rounds on a track that gets slower, with conditions; the reference marked,
// a linear drift) into PNG files at 1280 x 800 and 1024 x 600, and writes its
// summary table as text (summary-figures.txt), so its look can be checked
// without a display; with a second folder, also writes the report PDF and
// the chart as PNG and PDF there, through the list menu's entries:
//   QT_QPA_PLATFORM=offscreen build/tests/app/summary_screenshot docs/ [exports/]
#include "DriftSkiSession.h"
#include "FakeClock.h"
#include "FakeDialogService.h"
#include "TempDataFolders.h"

#include "app/KorvaneFmA.h"
#include "KorvaneForm.h"
#include "app/SessionReports.h"
#include "storage/SessionConditions.h"
#include "view/SummaryFm.h"
#include "view/TableText.h"
#include "ui_SummaryFm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTableView>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    TTempDataFolders folders;
    const QString session = QStringLiteral("2026_02_03 Стадион");
    const QString folder = folders.SessionsPath() + QLatin1Char('/') + session;
    WriteDriftSkiSession(folder);
    TSessionConditions c;
    c.Date = QDate(2026, 2, 3);
    c.AirTemperature = -6.5;
    c.SnowTemperature = -9.0;
    c.Humidity = 72.0;
    c.SnowType = QStringLiteral("Старый, мелкозернистый");
    c.Track = QStringLiteral("Стадион, прямой спуск");
    c.Note = QStringLiteral("Ветер слабый, встречный");
    c.Save(folder + QLatin1Char('/') + TSessionConditions::FileName);

    TFakeClock clock;
    TFakeDialogService dialogs;
    TKorvaneEnvironment env;
    env.Dialogs = &dialogs;
    env.Clock = &clock;
    env.Folders = &folders;
    TfmKorvane w(env);
    Form(w)->cbSession->setCurrentIndex(Form(w)->cbSession->findText(session));
    w.show();
    w.Reports().ShowSummary();
    TfmSummary *s = w.Reports().Summary();
    s->SetMarkedReference(QStringLiteral("Эталон"));
    const struct
    {
        QSize size;
        const char *file;
    } shots[] = {{QSize(1280, 800), "summary-window.png"}, {QSize(1024, 600), "summary-window-1024x600.png"}};
    for (const auto &shot : shots) {
        s->resize(shot.size);
        QApplication::processEvents();
        s->grab().save(out + QLatin1Char('/') + QString::fromLatin1(shot.file));
    }
    // The figures shown, as text: the header, then every row.
    const QAbstractItemModel &model = *s->ui->tvSummary->model();
    QStringList header;
    for (int c = 0; c < model.columnCount(); ++c)
        header << model.headerData(c, Qt::Horizontal).toString();
    QModelIndexList all;
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            all << model.index(r, c);
    QFile figures(out + QStringLiteral("/summary-figures.txt"));
    if (figures.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString text = s->ui->lReference->text() + QLatin1Char('\n') + s->ui->lDrift->text() + QLatin1Char('\n')
                             + header.join(QLatin1Char('\t')) + QLatin1Char('\n') + TableSelectionText(model, all)
                             + s->ui->lLegend->text() + QLatin1Char('\n');
        figures.write(text.toUtf8());
    }
    if (argc > 2) {
        const QString exports = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(exports);
        const struct
        {
            QAction *entry;
            const char *file;
        } runs[] = {{Form(w)->mListReport, "report.pdf"}, {Form(w)->mListChart, "chart.png"}, {Form(w)->mListChart, "chart.pdf"},
                    {Form(w)->mListCsv, "session.csv"}};
        for (const auto &r : runs) {
            r.entry->trigger();
            dialogs.CloseLast(mrOk, exports + QLatin1Char('/') + QString::fromLatin1(r.file));
        }
        for (const QString &m : dialogs.Messages())
            if (!m.isEmpty())
                qWarning("%s", qPrintable(m));
    }
    return 0;
}
