// Renders the summary window of a ski test (three skis, four runs each, with
// conditions) into a PNG file, so its look can be checked without a display;
// with a second folder, also writes the report PDF and the chart as PNG and
// PDF there, through the list menu's entries:
//   QT_QPA_PLATFORM=offscreen build/tests/app/summary_screenshot docs/ [exports/]
#include "FakeClock.h"
#include "FakeDialogService.h"
#include "SkiTestSession.h"
#include "TempDataFolders.h"

#include "app/KorvaneFmA.h"
#include "KorvaneForm.h"
#include "app/SessionReports.h"
#include "storage/SessionConditions.h"
#include "view/SummaryFm.h"
#include "ui_SummaryFm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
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
    WriteSkiTestSession(folder);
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
    s->resize(860, 540);
    s->ui->tvSummary->selectRow(1);
    QApplication::processEvents();
    s->grab().save(out + QStringLiteral("/summary-window.png"));
    w.grab().save(out + QStringLiteral("/summary-main-window.png"));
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
