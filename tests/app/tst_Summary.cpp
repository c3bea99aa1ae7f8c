// The session summary window, the conditions dialog and the CSV export, in
// the main window on doubles: what the summary shows as the list changes,
// and where the files go.
#include "WindowFixture.h"

#include "FileHelpers.h"
#include "LocaleGuard.h"
#include "DriftSkiSession.h"
#include "SkiTestSession.h"

#include "analysis/SessionCsv.h"
#include "app/SessionReports.h"
#include "storage/SessionTexts.h"
#include "dialogs/ConditionsFm.h"
#include "ui_ConditionsFm.h"
#include "dialogs/dlgInputFm.h"
#include "ui_dlgInputFm.h"
#include "storage/LSResult.h"
#include "storage/SessionConditions.h"
#include "storage/SessionPlan.h"
#include "view/SummaryFm.h"
#include "ui_SummaryFm.h"
#include "view/DriftChart.h"
#include "view/GroupSummaryModel.h"
#include "view/ResultListDelegate.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QImage>
#include <QTimeZone>
#include <QTreeWidget>

namespace {

// The main session; the CSV, chart and report dialogs suggest a file named after it, so their
// expected default names are built from this constant.
const QString kSession = QStringLiteral("Тест 2026");

// Extends the window fixture with a ready ski-test session and helpers that look up summary rows
// and results-list items by name. Tests then depend on row order only where they compare whole
// columns.
struct TSummaryFixture : TWindowFixture
{
    // Two sessions are registered so a test has another one to switch to. The runs are written
    // into the folder before Create, so the window finds them when it starts. Selecting comes
    // last, because the window must exist first.
    void Open()
    {
        AddSession(kSession);
        AddSession(QStringLiteral("Другая"));
        WriteSkiTestSession(SessionFolder(kSession));
        Create(false);
        SelectSession(kSession);
    }

    // Reads back whatever summary the reports part holds. After the summary window closes this
    // turns null (followsSession waits for that), so a caller must not keep the pointer across a
    // close.
    TfmSummary *Summary() const { return window->Reports().Summary(); }

    // Opens the summary through the list menu action, the same path a user takes, and then fetches
    // the window that action made.
    TfmSummary *OpenSummary()
    {
        Form(*window)->mListSummary->trigger();
        return Summary();
    }

    // Column AColumn of every summary row, as shown.
    QStringList Column(int AColumn) const
    {
        // Values are collected in model row order, so comparing against a list checks both the
        // figures and the order of the groups.
        QStringList list;
        const TGroupSummaryModel *m = Summary()->SummaryModel();
        for (int r = 0; r < m->rowCount(); ++r)
            list << m->index(r, AColumn).data().toString();
        return list;
    }

    // Linear search on the name column; returns -1 when no group carries that name.
    int Row(const QString &AName) const
    {
        const TGroupSummaryModel *m = Summary()->SummaryModel();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, TGroupSummaryModel::colName).data().toString() == AName)
                return r;
        return -1;
    }

    // Returns the displayed text, so the result follows the current locale. That is why callers
    // either set a locale guard or build expected values with QLocale().
    QString Cell(const QString &AName, int AColumn) const
    {
        return Summary()->SummaryModel()->index(Row(AName), AColumn).data().toString();
    }

    // Searches column 0 of the results list's model for a run name and returns -1 when it is
    // absent; callers turn that into a failure with QVERIFY.
    int TreeRow(const QString &AName) const
    {
        const QAbstractItemModel *m = Form(*window)->tw1->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == AName)
                return i;
        return -1;
    }

    // A click on the run's indicator in the results tree.
    void ClickIndicator(const QString &AName)
    {
        const int row = TreeRow(AName);
        // QVERIFY inside a void helper returns only from the helper; the failure is still recorded
        // for the running test.
        QVERIFY(row >= 0);
        QListView *list = Form(*window)->tw1;
        // The click point is the centre of the indicator area, which the delegate derives from the
        // item's visual rectangle. This needs real geometry, so followsHidingAndShowing shows the
        // window before clicking.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, TResultListDelegate::IndicatorRect(rect).center());
    }

    void SelectRun(const QString &AName)
    {
        const int row = TreeRow(AName);
        QVERIFY(row >= 0);
        QListView *list = Form(*window)->tw1;
        // ClearAndSelect makes this run the current and only selected item, and the delete and
        // edit actions called next act on that selection.
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }

    // The conditions live in session.ini inside the session folder; planReferenceMarked saves a
    // plan to the same file name.
    QString ConditionsFile() const { return SessionFolder(kSession) + QStringLiteral("/session.ini"); }
};

} // namespace

// One private slot per scenario. Each slot builds its own fixture, so no window, session or file
// carries over from one test to the next.
class TestSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuEntries();
    void summaryOfSkiTest();
    void followsHidingAndShowing();
    void followsDeletingAndRenaming();
    void followsSession();
    void copiesSelection();
    void csvWrittenWhereChosen();
    void csvCancelledOrWithoutSession();
    void conditionsSaved();
    void conditionsRefused();
    // QTest pairs this with chartSaved by the _data suffix and runs chartSaved once for each row
    // added here.
    void chartSaved_data();
    void chartSaved();
    void reportWritten();
    void referenceAndDrift();
    void planReferenceMarked();
    void driftRefused();
    void thousandRunReport();
};

void TestSummary::menuEntries()
{
    // Separators are skipped, so the comparison checks only the text and order of the entries;
    // adding, renaming or moving an entry fails it.
    TSummaryFixture f;
    f.Open();
    QStringList list;
    for (QAction *a : f.window->findChild<QMenu *>(QStringLiteral("ppListMenu"))->actions())
        if (!a->isSeparator())
            list << a->text();
    QCOMPARE(list, QStringList({"Изменить", "Удалить", "Усреднить", "Группа…", "Сводка", "Экспорт в CSV",
                                "Сохранить график", "Отчёт PDF", "Цвет линий по группам лыж"}));
    QStringList sess;
    for (QAction *a : f.window->findChild<QMenu *>(QStringLiteral("ppSessMenu"))->actions())
        if (!a->isSeparator())
            sess << a->text();
    QCOMPARE(sess, QStringList({"Новая", "Переименовать", "Создать копию", "Удалить", "Условия", "План теста",
                                "Экспорт сессии…", "Импорт сессии…"}));
}

void TestSummary::summaryOfSkiTest()
{
    // Worked out by hand from the runs' final times (see SkiTestSession.h):
    // s = sqrt(2100/3) ms = 26.458 ms for Ski1 and Ski2, sqrt(2900/3) ms =
    // 31.091 ms for Ski3; behind 0.080 s = 0.569 % and 0.220 s = 1.565 %.
    // Welch: Ski2 t = 80/sqrt(350) = 4.276 with 6 degrees of freedom, p =
    // 0.005227; Ski3 t = 220/sqrt(416.67) = 10.778 with 5.85, p = 0.0000446.
    // Holm over the two: Ski3 2 * 0.0000446 = 0.0000891, Ski2 0.005227.
    // Intervals: t(0.975, 6) = 2.4469 * 18.708 ms = 45.78 ms, t(0.975, 5.85)
    // = 2.4633 * 20.412 ms = 50.26 ms.
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    // The ru_RU guard above switches number formatting to decimal commas, which every expected
    // cell below relies on.
    TSummaryFixture f;
    f.Open();
    TfmSummary *s = f.OpenSummary();
    QVERIFY(s);
    QCOMPARE(s->windowTitle(), QStringLiteral("Сводка сессии"));
    QVERIFY(s->isVisible());
    // Each group is the run names' common part: run Ski1_07 counts in Ski1_. The rows come out in
    // mean order: 14.055, 14.135, then 14.275.
    QCOMPARE(f.Column(TGroupSummaryModel::colName), QStringList({"Ski1_", "Ski2_", "Ski3_"}));
    QCOMPARE(f.Column(TGroupSummaryModel::colCount), QStringList({"4", "4", "4"}));
    QCOMPARE(f.Column(TGroupSummaryModel::colMean), QStringList({"14,055", "14,135", "14,275"}));
    QCOMPARE(f.Column(TGroupSummaryModel::colSd), QStringList({"0,026", "0,026", "0,031"}));
    QCOMPARE(f.Column(TGroupSummaryModel::colBest), QStringList({"14,020", "14,110", "14,240"}));
    // The first row is the reference and shows the word instead of a number. The others show mean
    // minus the reference mean: 14.135 − 14.055 = 0.080.
    QCOMPARE(f.Column(TGroupSummaryModel::colDelta), QStringList({"эталон", "0,080", "0,220"}));
    // The percentage is the delta over the reference mean, 0.080 / 14.055 = 0.569 %, shown with
    // two decimals as 0,57.
    QCOMPARE(f.Column(TGroupSummaryModel::colDeltaPercent), QStringList({"", "0,57", "1,57"}));
    // The delta plus and minus the half-width: 0.080 ± 0.04578 gives 0.034…0.126, and 0.220 ±
    // 0.05026 gives 0.170…0.270.
    QCOMPARE(f.Column(TGroupSummaryModel::colCi), QStringList({"", "0,034…0,126", "0,170…0,270"}));
    // The p cell shows three significant digits (0.005227 becomes 0,00523), and anything under
    // 0.001 is printed as "< 0,001".
    QCOMPARE(f.Column(TGroupSummaryModel::colP), QStringList({"", "0,00523", "< 0,001"}));
    const std::vector<TGroupStat> &sum = s->SummaryModel()->Groups();
    // The 1e-9 tolerance checks the underlying doubles, not just the rounded text, so a formula
    // change that still rounds the same is caught here.
    QVERIFY(std::fabs(*sum[1].P - 0.0052274791) < 1e-9);
    QVERIFY(std::fabs(*sum[2].P - 0.0000445571) < 1e-9);
    // With two comparisons, Holm doubles the smallest p: Ski3's 0.0000446 × 2.
    QVERIFY(std::fabs(*sum[2].PAdjusted - 2 * 0.0000445571) < 1e-9);
    QVERIFY(sum[1].Significant());
    QVERIFY(sum[2].Significant());
    // Ski1_'s best time, 14.020, belongs to run Ski1_07, which followsHidingAndShowing then hides.
    QCOMPARE(sum[0].BestRun, QStringLiteral("Ski1_07"));
    // No reference marked: the best mean, said so; no drift model.
    QVERIFY2(s->ui->lReference->text().contains(QStringLiteral("лучшее среднее")), qPrintable(s->ui->lReference->text()));
    QCOMPARE(s->DriftDegree(), 0);
    // With no drift model the column count stops at colDriftMean. So the drift columns sit after
    // the raw ones in the enum and exist only while a drift fit is active.
    QCOMPARE(s->SummaryModel()->columnCount(), int(TGroupSummaryModel::colDriftMean));
    QVERIFY(s->ui->lLegend->text().contains(QStringLiteral("Холма")));
    QVERIFY(s->ui->lSession->text().contains(kSession));
}

void TestSummary::followsHidingAndShowing()
{
    TSummaryFixture f;
    f.Open();
    f.OpenSummary();
    // The window must be on screen so the item rectangles used by ClickIndicator are real.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QCOMPARE(f.Cell("Ski1_", TGroupSummaryModel::colCount), QStringLiteral("4"));

    // Hiding the best run of Ski1 (14.020): three runs left, mean 14.0667.
    f.ClickIndicator(QStringLiteral("Ski1_07"));
    // Removing 14.020 from four runs averaging 14.055: (4 × 14.055 − 14.020) / 3 = 42.200 / 3 =
    // 14.0667, shown as 14,067. The best time becomes the next one, 14.050.
    QCOMPARE(f.Cell("Ski1_", TGroupSummaryModel::colCount), QStringLiteral("3"));
    QCOMPARE(f.Cell("Ski1_", TGroupSummaryModel::colMean), QLocale().toString(14.067, 'f', 3));
    QCOMPARE(f.Cell("Ski1_", TGroupSummaryModel::colBest), QLocale().toString(14.05, 'f', 3));
    // The hidden state is in the file, as for every toggle.
    QVERIFY(ReadAll(f.SessionFolder(kSession) + QStringLiteral("/Ski1_07.strc")).contains("Active=0"));

    // A second click shows the run again, and the count and mean return to 4 and 14.055. The
    // summary recomputes on every toggle, not just on the first.
    f.ClickIndicator(QStringLiteral("Ski1_07"));
    QCOMPARE(f.Cell("Ski1_", TGroupSummaryModel::colCount), QStringLiteral("4"));
    QCOMPARE(f.Cell("Ski1_", TGroupSummaryModel::colMean), QLocale().toString(14.055, 'f', 3));
}

void TestSummary::followsDeletingAndRenaming()
{
    TSummaryFixture f;
    f.Open();
    f.OpenSummary();

    f.SelectRun(QStringLiteral("Ski3_03"));
    // Deleting asks for confirmation through the fake dialog service, and CloseLast(mrOk) answers
    // it. Ski3_ then drops from four runs to three while the summary is open.
    f.window->ResultList().DoDeleteAction();
    f.dialogs.CloseLast(mrOk);
    QCOMPARE(f.Cell("Ski3_", TGroupSummaryModel::colCount), QStringLiteral("3"));

    // Renamed into a group of its own.
    f.SelectRun(QStringLiteral("Ski2_02"));
    // The edit action opens the input dialog for the selected run. Typing a new name and pressing
    // Ok renames the run.
    f.window->ResultList().DoEditAction();
    auto *dlg = f.window->findChild<TfmDlgInput *>();
    QVERIFY(dlg);
    dlg->ui->eString->setText(QStringLiteral("Ski4_02"));
    dlg->ui->btOk->click();
    // The new group sits between Ski2_ and Ski3_, not in alphabetical place, because the rows
    // follow the figures rather than the names.
    QCOMPARE(f.Column(TGroupSummaryModel::colName), QStringList({"Ski1_", "Ski2_", "Ski4_", "Ski3_"}));
    QCOMPARE(f.Cell("Ski2_", TGroupSummaryModel::colCount), QStringLiteral("3"));
    QCOMPARE(f.Cell("Ski4_", TGroupSummaryModel::colCount), QStringLiteral("1"));
    // A group of one run has no spread to test, so its p cell stays blank instead of holding a
    // number.
    QCOMPARE(f.Cell("Ski4_", TGroupSummaryModel::colP), QString());
}

void TestSummary::followsSession()
{
    TSummaryFixture f;
    f.Open();
    // The conditions are saved before the summary opens, so the label shows them from the start.
    TSessionConditions c;
    c.Track = QStringLiteral("Северный склон");
    c.Save(f.ConditionsFile());
    TfmSummary *s = f.OpenSummary();
    QVERIFY(s->ui->lConditions->text().contains(QStringLiteral("Трасса: Северный склон")));
    // While the session has rows, the empty-state label is hidden.
    QVERIFY(!s->ui->lEmpty->isVisibleTo(s));

    // The other session has no runs and no conditions file. Its rows empty out, the conditions
    // label hides, and the empty-state label appears, all without reopening the window.
    f.SelectSession(QStringLiteral("Другая"));
    QCOMPARE(s->SummaryModel()->rowCount(), 0);
    QVERIFY(s->ui->lSession->text().contains(QStringLiteral("Другая")));
    QVERIFY(!s->ui->lConditions->isVisibleTo(s));
    QVERIFY(s->ui->lEmpty->isVisibleTo(s));

    f.SelectSession(kSession);
    // Back on the first session, its three groups return, so the open window follows every session
    // change.
    QCOMPARE(s->SummaryModel()->rowCount(), 3);

    // Closing releases the window; the menu entry makes a new one.
    s->close();
    // QTRY_VERIFY keeps processing events until the pointer clears or the timeout runs out.
    QTRY_VERIFY(!f.Summary());
    QVERIFY(f.OpenSummary());
}

void TestSummary::copiesSelection()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TSummaryFixture f;
    f.Open();
    TfmSummary *s = f.OpenSummary();
    // The selection spans rows 0 to 1 and colName to colMean. The expected text holds three cells
    // per row, so colCount lies between those two columns.
    const QModelIndex first = s->SummaryModel()->index(0, TGroupSummaryModel::colName);
    const QModelIndex last = s->SummaryModel()->index(1, TGroupSummaryModel::colMean);
    s->ui->tvSummary->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Select);
    // Cells are joined by tabs and each row ends with a newline, the last one included.
    const QString expected = QStringLiteral("Ski1_\t4\t14,055\nSki2_\t4\t14,135\n");
    QCOMPARE(s->SelectionText(), expected);
    s->CopySelection();
    QCOMPARE(QApplication::clipboard()->text(), expected);

    // The key itself, in the segment table: all of it.
    QApplication::clipboard()->clear();
    // The key press reaches the table only if its window is active, so the test waits for that
    // first.
    QVERIFY(QTest::qWaitForWindowActive(s));
    s->ui->tvSegments->setFocus();
    s->ui->tvSegments->selectAll();
    QTest::keyClick(s->ui->tvSegments, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4); // three rows and the end of the last
    // The first row is Ski1_, the reference, and all five of its segment figures are zero.
    QCOMPARE(lines[0], QStringLiteral("Ski1_\t0,000\t0,000\t0,000\t0,000\t0,000"));
    QVERIFY2(lines[2].startsWith(QStringLiteral("Ski3_\t")), qPrintable(lines[2]));
}

void TestSummary::csvWrittenWhereChosen()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TSummaryFixture f;
    f.Open();
    TSessionConditions c;
    c.AirTemperature = -4.0;
    // An air temperature is saved so the export has a conditions line to check.
    c.Save(f.ConditionsFile());

    Form(*f.window)->mListCsv->trigger();
    // Triggering the export opens exactly one file dialog, suggesting the session name with .csv.
    QCOMPARE(f.dialogs.Dialogs.size(), 1);
    const TFakeDialogService::TDialog &d = f.dialogs.Dialogs.last();
    QVERIFY(d.isFile);
    QCOMPARE(d.caption, QStringLiteral("Экспорт в CSV"));
    QCOMPARE(d.text, kSession + QStringLiteral(".csv"));
    QVERIFY(d.filter.contains(QStringLiteral("*.csv")));

    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("отчёт.csv"));
    // Passing a path answers the dialog as if the user chose that file. The dialog count staying
    // at 1 means no error message followed.
    f.dialogs.CloseLast(mrOk, file);
    QCOMPARE(f.dialogs.Dialogs.size(), 1); // no error
    const QByteArray bytes = ReadAll(file);
    // The file matches SessionCsv::Build byte for byte, so the menu path adds nothing of its own
    // to the content.
    QCOMPARE(bytes, SessionCsv::Build(kSession, c, f.window->Results().Results()));
    // The file starts with the UTF-8 byte order mark.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Fields are separated by semicolons and lines end in CRLF. The whole number -4 is written
    // without decimals.
    QVERIFY(bytes.contains(QStringLiteral("Температура воздуха, °C;-4\r\n").toUtf8()));
    QVERIFY(bytes.contains("Ski1_01;Ski1_;"));
    // The summary rows use the locale's decimal comma, which cannot clash with the semicolon
    // separator.
    QVERIFY(bytes.contains("Ski1_;1;4;14,055;"));
}

void TestSummary::csvCancelledOrWithoutSession()
{
    TSummaryFixture f;
    f.Open();
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("x.csv"));
    Form(*f.window)->mListCsv->trigger();
    // Cancelling writes nothing, even though a path comes with the answer.
    f.dialogs.CloseLast(mrCancel, file);
    QVERIFY(!QFileInfo::exists(file));

    // A folder that cannot be written: the error names the file, nothing is left.
    Form(*f.window)->mListCsv->trigger();
    // The nested folders do not exist inside the temporary directory, so the write fails.
    f.dialogs.CloseLast(mrOk, out.filePath(QStringLiteral("нет/такой/папки.csv")));
    QCOMPARE(f.dialogs.Dialogs.last().type, TMsgDlgType::mtError);
    QVERIFY(f.dialogs.Dialogs.last().message.contains(QStringLiteral("папки.csv")));

    // After ListSessions no session is selected here. The export then stops at a message box with
    // the no-session text instead of a file dialog.
    f.window->Sessions().ListSessions();
    // The count is noted first so the check proves exactly one dialog was added.
    const qsizetype before = f.dialogs.Dialogs.size();
    Form(*f.window)->mListCsv->trigger();
    QCOMPARE(f.dialogs.Dialogs.size(), before + 1);
    QVERIFY(!f.dialogs.Dialogs.last().isFile);
    QCOMPARE(f.dialogs.Dialogs.last().message, SessionTexts::NoSession());
}

void TestSummary::conditionsSaved()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TSummaryFixture f;
    f.Open();
    TfmSummary *s = f.OpenSummary();
    Form(*f.window)->mSessConditions->trigger();
    auto *dlg = f.window->findChild<TfmConditions *>();
    QVERIFY(dlg);
    // With no conditions file yet, the date starts unchecked.
    QVERIFY(!dlg->ui->chkDate->isChecked());
    dlg->ui->chkDate->setChecked(true);
    dlg->ui->eDate->setDate(QDate(2026, 2, 3));
    // Air uses a comma and snow a point, and both are accepted: "-3,5" loads back as -3.5 and
    // "-6.0" as -6.0.
    dlg->ui->eAirTemperature->setText(QStringLiteral("-3,5"));
    dlg->ui->eSnowTemperature->setText(QStringLiteral("-6.0"));
    dlg->ui->eHumidity->setText(QStringLiteral("85"));
    dlg->ui->eSnowType->setText(QStringLiteral("Старый, крупный"));
    dlg->ui->eTrack->setText(QStringLiteral("Стадион"));
    dlg->ui->eNote->setText(QStringLiteral("Ветер встречный"));
    dlg->ui->btOk->click();

    // Reloading from the file proves the values were stored, not just kept in the dialog.
    const TSessionConditions c = TSessionConditions::Load(f.ConditionsFile());
    QCOMPARE(c.Date, QDate(2026, 2, 3));
    QCOMPARE(c.AirTemperature, std::optional<double>(-3.5));
    QCOMPARE(c.SnowTemperature, std::optional<double>(-6.0));
    QCOMPARE(c.Humidity, std::optional<double>(85.0));
    QCOMPARE(c.SnowType, QStringLiteral("Старый, крупный"));
    QCOMPARE(c.Track, QStringLiteral("Стадион"));
    QCOMPARE(c.Note, QStringLiteral("Ветер встречный"));
    // The open summary picks up the saved conditions at once and prints -3.5 with the locale's
    // comma.
    QVERIFY2(s->ui->lConditions->text().contains(QStringLiteral("Температура воздуха, °C: -3,5")),
             qPrintable(s->ui->lConditions->text()));

    // Opened again, the dialog shows what was saved.
    Form(*f.window)->mSessConditions->trigger();
    // The wait ensures only one conditions dialog exists, so findChild returns the new one rather
    // than the closed one.
    QTRY_VERIFY(f.window->findChildren<TfmConditions *>().size() == 1);
    dlg = f.window->findChild<TfmConditions *>();
    // The saved value is shown again in locale form, -3,5.
    QCOMPARE(dlg->ui->eAirTemperature->text(), QStringLiteral("-3,5"));
    QCOMPARE(dlg->ui->eHumidity->text(), QStringLiteral("85"));
    QVERIFY(dlg->ui->chkDate->isChecked());
    dlg->ui->btCancel->click();
}

void TestSummary::conditionsRefused()
{
    TSummaryFixture f;
    f.Open();
    Form(*f.window)->mSessConditions->trigger();
    auto *dlg = f.window->findChild<TfmConditions *>();
    QVERIFY(dlg);
    dlg->ui->eAirTemperature->setText(QStringLiteral("холодно"));
    // Text that is not a number is refused: the dialog stays open, and the error quotes the text
    // it could not read.
    dlg->ui->btOk->click();
    QVERIFY(dlg->isVisible());
    QVERIFY(dlg->ui->lError->text().contains(QStringLiteral("холодно")));
    dlg->ui->eAirTemperature->setText(QString());
    dlg->ui->eHumidity->setText(QStringLiteral("120"));
    // A humidity of 120 is refused as well, and the error names the humidity field.
    dlg->ui->btOk->click();
    QVERIFY(dlg->isVisible());
    QVERIFY(dlg->ui->lError->text().contains(QStringLiteral("Влажность")));
    dlg->ui->btCancel->click();
    // After the refusals, Cancel leaves no conditions file, so failed Ok clicks wrote nothing.
    QVERIFY(!QFileInfo::exists(f.ConditionsFile()));

    // Without a session there is nothing to note conditions for.
    f.window->Sessions().ListSessions();
    Form(*f.window)->mSessConditions->trigger();
    // Without a session the action shows the no-session message instead of the dialog.
    QCOMPARE(f.dialogs.Dialogs.last().message, SessionTexts::NoSession());
}

void TestSummary::chartSaved_data()
{
    // answer is the name typed in the dialog, written is the name expected on disk (empty means
    // refused), and magic is the expected leading bytes.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("magic");

    // The eight-byte PNG signature. The length is passed explicitly so every byte is kept.
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QTest::newRow("png") << "график.png" << "график.png" << png;
    // An upper-case suffix is recognised and kept as typed.
    QTest::newRow("pdf") << "график.PDF" << "график.PDF" << QByteArray("%PDF-");
    // With no suffix, .png is appended.
    QTest::newRow("no suffix") << "график" << "график.png" << png;
    // Any other suffix is refused, and no file is written.
    QTest::newRow("other suffix") << "график.jpg" << "" << QByteArray();
}

void TestSummary::chartSaved()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QByteArray, magic);
    TSummaryFixture f;
    f.Open();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTemporaryDir out;
    // An older file of that name is replaced.
    WriteAll(out.filePath(QStringLiteral("график.png")), "old");

    // The dialog suggests the session name with .png, and its filter offers both formats.
    Form(*f.window)->mListChart->trigger();
    const TFakeDialogService::TDialog &d = f.dialogs.Dialogs.last();
    QVERIFY(d.isFile);
    QCOMPARE(d.caption, QStringLiteral("Сохранить график"));
    QCOMPARE(d.text, kSession + QStringLiteral(".png"));
    QVERIFY(d.filter.contains(QStringLiteral("*.png")) && d.filter.contains(QStringLiteral("*.pdf")));
    f.dialogs.CloseLast(mrOk, out.filePath(answer));

    // When the name is refused, an error naming both formats is shown, and the folder still holds
    // only the old file.
    if (written.isEmpty()) {
        QCOMPARE(f.dialogs.Dialogs.last().type, TMsgDlgType::mtError);
        QVERIFY(f.dialogs.Dialogs.last().message.contains(QStringLiteral("PNG или PDF")));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"график.png"}));
        return;
    }
    QCOMPARE(f.dialogs.Dialogs.size(), 1); // no error
    const QByteArray bytes = ReadAll(out.filePath(written));
    // More than 1000 bytes rules out both the 3-byte "old" file and an empty write.
    QVERIFY(bytes.size() > 1000);
    QVERIFY(bytes.startsWith(magic));
    // Nothing left behind under a temporary name.
    QStringList files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    // Both the old name and the written name are removed from the listing; any file left over is a
    // leftover temporary one. For the PNG rows these two names are the same file, which shows it
    // was overwritten.
    files.removeAll(QStringLiteral("график.png"));
    files.removeAll(written);
    QCOMPARE(files, QStringList());
    if (magic == QByteArray("%PDF-")) {
        // The trimmed PDF ends with its end-of-file marker, so the writer finished the document.
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    } else {
        // The picture is the chart as shown, at twice its size on screen.
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        // The image must be exactly twice the chart widget's size, so the window is shown first to
        // give that widget its real size.
        QCOMPARE(image.size(), Form(*f.window)->Chart1->size() * 2);
    }
}

void TestSummary::reportWritten()
{
    TSummaryFixture f;
    f.Open();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    Form(*f.window)->mListReport->trigger();
    const TFakeDialogService::TDialog &d = f.dialogs.Dialogs.last();
    QVERIFY(d.isFile);
    QCOMPARE(d.caption, QStringLiteral("Отчёт PDF"));
    QCOMPARE(d.text, kSession + QStringLiteral(".pdf"));
    QTemporaryDir out;
    // The answer has no suffix, so .pdf is appended to give отчёт.pdf.
    f.dialogs.CloseLast(mrOk, out.filePath(QStringLiteral("отчёт")));
    QCOMPARE(f.dialogs.Dialogs.size(), 1); // no error
    const QByteArray bytes = ReadAll(out.filePath(QStringLiteral("отчёт.pdf")));
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    // Over 5000 bytes rules out a document holding nothing but its frame.
    QVERIFY(bytes.size() > 5000);

    // Without a session there is no report.
    f.window->Sessions().ListSessions();
    Form(*f.window)->mListReport->trigger();
    QCOMPARE(f.dialogs.Dialogs.last().message, SessionTexts::NoSession());
}

namespace {

// The drift session's name; its runs come from WriteDriftSkiSession.
const QString kDriftSession = QStringLiteral("Дрейф");

// The same order as Open, with the drift data: add the session, write its runs, create the window,
// then select it.
void OpenDriftSession(TSummaryFixture &F)
{
    F.AddSession(kDriftSession);
    WriteDriftSkiSession(F.SessionFolder(kDriftSession));
    F.Create(false);
    F.SelectSession(kDriftSession);
}

void Choose(QComboBox *ABox, const QVariant &AData)
{
    // findData fails the test if the box holds no entry with that data; the QVERIFY returns only
    // from this helper.
    const int i = ABox->findData(AData);
    QVERIFY(i >= 0);
    ABox->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction. The
    // signal is emitted by hand so handlers bound to a user's choice run.
    Q_EMIT ABox->activated(i);
}

} // namespace

void TestSummary::referenceAndDrift()
{
    // DriftSkiSession.h; worked out apart from the program (plain least
    // squares by the normal equations, Student's t by numerical
    // integration). Raw: Э 14.321 (5 runs), A 14.31975, B 14.46975,
    // C 14.42025; the drift of 0.6 s/h swamps the differences: Welch p
    // 0.994, 0.359, 0.539, all 1 after Holm. With a linear drift: 0.599025
    // s/h, residual SD 0.0048007 s on 12 degrees of freedom; adjusted means
    // Э 14.321000, A 14.359685, B 14.469750, C 14.380315; A - Э 0.038685,
    // SE 0.003229, 95 % CI 0.031649 … 0.045721, p 4.9e-8.
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TSummaryFixture f;
    OpenDriftSession(f);
    TfmSummary *s = f.OpenSummary();
    // Unmarked: the best raw mean is A's, by 0.00125 s.
    QCOMPARE(f.Column(TGroupSummaryModel::colName), QStringList({"A", "Эталон", "C", "B"}));
    QVERIFY(s->ui->lReference->text().contains(QStringLiteral("«A», лучшее среднее")));
    QCOMPARE(s->DriftDegree(), 0);
    QVERIFY(!s->SummaryModel()->HasDrift());

    // Marked: every comparison against it, and a linear drift by default.
    Choose(s->ui->cbReference, QStringLiteral("Эталон"));
    QCOMPARE(s->MarkedReference(), QStringLiteral("Эталон"));
    QCOMPARE(s->DriftDegree(), 1);
    QVERIFY(s->SummaryModel()->HasDrift());
    QVERIFY(s->ui->lReference->text().contains(QStringLiteral("отмечен пользователем")));
    // The marked reference moves to the first row, and the other groups keep their mean order.
    QCOMPARE(f.Column(TGroupSummaryModel::colName), QStringList({"Эталон", "A", "C", "B"}));
    // A's 14.31975 rounds to 14,320 and B's 14.46975 to 14,470.
    QCOMPARE(f.Column(TGroupSummaryModel::colMean), QStringList({"14,321", "14,320", "14,420", "14,470"}));
    // B's differences are 0.14875 exactly, a tie in the last digit: not compared.
    QCOMPARE(f.Column(TGroupSummaryModel::colDelta).mid(0, 3), QStringList({"эталон", "-0,001", "0,099"}));
    // Under the drift, every raw comparison ends at 1 after Holm.
    QCOMPARE(f.Column(TGroupSummaryModel::colP), QStringList({"", "1,000", "1,000", "1,000"}));
    QCOMPARE(f.Column(TGroupSummaryModel::colDriftMean), QStringList({"14,321", "14,360", "14,380", "14,470"}));
    // Adjusted means minus the reference: A 14.359685 − 14.321 = 0.038685, shown as 0,039; C
    // 14.380315 − 14.321 = 0.059315, shown as 0,059.
    QCOMPARE(f.Column(TGroupSummaryModel::colDriftDelta).mid(0, 3), QStringList({"эталон", "0,039", "0,059"}));
    // 0.031649…0.045721, rounded to three decimals.
    QCOMPARE(f.Cell("A", TGroupSummaryModel::colDriftCi), QStringLiteral("0,032…0,046"));
    QCOMPARE(f.Column(TGroupSummaryModel::colDriftP), QStringList({"", "< 0,001", "< 0,001", "< 0,001"}));
    const QAbstractItemModel *m = s->SummaryModel();
    // Bold comes through the font role, and it marks a significant comparison.
    const auto bold = [m](int ARow, int AColumn) {
        return m->index(ARow, AColumn).data(Qt::FontRole).value<QFont>().bold();
    };
    // For A, the raw p of 1 stays plain while the drift p of 4.9e-8 is bold.
    QVERIFY(!bold(1, TGroupSummaryModel::colDelta));
    QVERIFY(!bold(1, TGroupSummaryModel::colP));
    QVERIFY(bold(1, TGroupSummaryModel::colDriftDelta));
    QVERIFY(bold(1, TGroupSummaryModel::colDriftP));
    // The fitted slope, 0.599025 s/h, is shown as 0,599 с/ч.
    QVERIFY2(s->ui->lDrift->text().contains(QStringLiteral("0,599 с/ч")), qPrintable(s->ui->lDrift->text()));
    // One point per run. 17 runs, less 4 group means and 1 slope, gives the 12 degrees of freedom
    // in the figures above.
    QCOMPARE(s->ui->chDrift->PointCount(), 17);
    QVERIFY(s->ui->chDrift->HasDriftLine());

    // The user's degree stays when the reference changes.
    Choose(s->ui->cbDrift, 0);
    QCOMPARE(s->DriftDegree(), 0);
    QVERIFY(!s->SummaryModel()->HasDrift());
    QVERIFY(!s->ui->chDrift->HasDriftLine());
    // Clearing and re-marking the reference keeps the user's 0. The default of 1 applies only
    // while the user has not chosen a degree.
    Choose(s->ui->cbReference, QString());
    Choose(s->ui->cbReference, QStringLiteral("Эталон"));
    QCOMPARE(s->DriftDegree(), 0);
    // A quadratic fit turns the drift columns back on, and the label names degree 2.
    Choose(s->ui->cbDrift, 2);
    QVERIFY(s->SummaryModel()->HasDrift());
    QVERIFY(s->ui->lDrift->text().contains(QStringLiteral("степень 2")));
}

void TestSummary::planReferenceMarked()
{
    // The session's plan names the reference: the summary starts with it.
    TSummaryFixture f;
    f.AddSession(kDriftSession);
    WriteDriftSkiSession(f.SessionFolder(kDriftSession));
    TSessionPlan plan;
    plan.Skis = QStringList({"A", "B", "C"});
    plan.Reference = QStringLiteral("Эталон");
    plan.Rounds = 4;
    plan.Order = TPlanOrder::poReferenceBetween;
    plan.Between = 3;
    // The plan is saved to session.ini before Create, so the window reads the reference when it
    // loads the session.
    plan.Save(f.SessionFolder(kDriftSession) + QStringLiteral("/session.ini"));
    f.Create(false);
    f.SelectSession(kDriftSession);
    TfmSummary *s = f.OpenSummary();
    // A reference from the plan counts as marked, so the degree goes to 1 just as it does after
    // choosing it by hand.
    QCOMPARE(s->MarkedReference(), QStringLiteral("Эталон"));
    QCOMPARE(s->DriftDegree(), 1);
    QCOMPARE(s->ui->cbReference->currentData().toString(), QStringLiteral("Эталон"));
    // The plan's reference takes the first summary row.
    QCOMPARE(s->SummaryModel()->index(0, TGroupSummaryModel::colName).data().toString(), QStringLiteral("Эталон"));
}

void TestSummary::driftRefused()
{
    // Runs without a finish stamp take the file's time; all of one moment,
    // the drift cannot be told from the skis: refused, with the reason.
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TSummaryFixture f;
    f.AddSession(kSession);
    WriteSkiTestSession(f.SessionFolder(kSession));
    // Every file gets the same modification time, in UTC, so all runs without a finish stamp fall
    // on one moment.
    const QDateTime when(QDate(2026, 2, 3), QTime(11, 0), QTimeZone::utc());
    for (const QFileInfo &file : QDir(f.SessionFolder(kSession)).entryInfoList(QDir::Files)) {
        QFile handle(file.absoluteFilePath());
        // The file is opened ReadWrite because QFile sets file times only on an open handle.
        QVERIFY(handle.open(QIODevice::ReadWrite));
        QVERIFY(handle.setFileTime(when, QFileDevice::FileModificationTime));
    }
    f.Create(false);
    f.SelectSession(kSession);
    TfmSummary *s = f.OpenSummary();
    // Degree 1 is asked for and reported, yet the model holds no drift fit, because the fit was
    // refused.
    Choose(s->ui->cbDrift, 1);
    QCOMPARE(s->DriftDegree(), 1);
    QVERIFY(!s->SummaryModel()->HasDrift());
    QVERIFY2(s->ui->lDrift->text().startsWith(QStringLiteral("Поправка на дрейф невозможна: Все прогоны сделаны в одно время")),
             qPrintable(s->ui->lDrift->text()));
    // The raw figures stay.
    QCOMPARE(f.Column(TGroupSummaryModel::colP), QStringList({"", "0,00523", "< 0,001"}));
}

void TestSummary::thousandRunReport()
{
    // A long day of testing: a thousand runs of ten skis. The chart's
    // lines carry no more points than the page can show, so the report
    // stays small (it was tens of megabytes).
    TSummaryFixture f;
    const QString session = QStringLiteral("Тысяча");
    f.AddSession(session);
    const QDateTime start(QDate(2026, 2, 3), QTime(9, 0), QTimeZone::utc());
    // Run i goes to ski i % 10 with number i / 10 + 1, padded to three digits: i = 0 is Лыжа0_001
    // and i = 999 is Лыжа9_100.
    for (int i = 0; i < 1000; ++i) {
        TLSResult r;
        r.Descr = QStringLiteral("Лыжа%1_%2").arg(i % 10).arg(i / 10 + 1, 3, 10, QLatin1Char('0'));
        r.Group = QStringLiteral("Лыжа%1").arg(i % 10);
        // Runs are 30 s apart, 999 × 30 = 29970 s from first to last.
        r.Finished = start.addSecs(30 * i);
        r.ReflectorCount = 6;
        for (int j = 0; j < 5; ++j) {
            r.ReflectorDistances[std::size_t(j)] = j == 0 ? 10.0 : 15.0;
            // Each time is 2800 + 3 × ski + (7i + 3j) mod 11. For i = 12, j = 2: 2800 + 6 + 90 mod
            // 11 = 2808.
            r.ReflectorTimesMs[std::size_t(j)] = 2800.0 + 3.0 * (i % 10) + (i * 7 + j * 3) % 11;
        }
        // The final time is recomputed from the segment times before the run is saved.
        r.RecalcFinalTimeMs();
        r.SaveToFile(f.SessionFolder(session) + QLatin1Char('/') + r.Descr + QStringLiteral(".strc"));
    }
    f.Create(false);
    f.SelectSession(session);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    Form(*f.window)->mListReport->trigger();
    QTemporaryDir out;
    // The answer already ends in .pdf, so it is used as typed.
    f.dialogs.CloseLast(mrOk, out.filePath(QStringLiteral("отчёт.pdf")));
    const QFileInfo report(out.filePath(QStringLiteral("отчёт.pdf")));
    QVERIFY(report.exists());
    // The limit is 4 MiB. The reported size goes into the failure text so a breach shows by how
    // much.
    QVERIFY2(report.size() < 4 * 1024 * 1024, qPrintable(QString::number(report.size())));
}

QTEST_MAIN(TestSummary)
#include "tst_Summary.moc"
