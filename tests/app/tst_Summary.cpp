// The session summary window, the conditions dialog and the CSV export, in
// the main window on doubles: what the summary shows as the list changes,
// and where the files go.
#include "WindowFixture.h"

#include "FileHelpers.h"
#include "LocaleGuard.h"
#include "SkiTestSession.h"

#include "analysis/SessionCsv.h"
#include "app/SessionReports.h"
#include "storage/SessionTexts.h"
#include "dialogs/ConditionsFm.h"
#include "ui_ConditionsFm.h"
#include "dialogs/dlgInputFm.h"
#include "ui_dlgInputFm.h"
#include "storage/SessionConditions.h"
#include "view/SummaryFm.h"
#include "ui_SummaryFm.h"
#include "view/SummaryTableModel.h"
#include "view/ResultListDelegate.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QImage>
#include <QTreeWidget>

namespace {

const QString kSession = QStringLiteral("Тест 2026");

struct TSummaryFixture : TWindowFixture
{
    void Open()
    {
        AddSession(kSession);
        AddSession(QStringLiteral("Другая"));
        WriteSkiTestSession(SessionFolder(kSession));
        Create(false);
        SelectSession(kSession);
    }

    TfmSummary *Summary() const { return window->Reports().Summary(); }

    TfmSummary *OpenSummary()
    {
        Form(*window)->mListSummary->trigger();
        return Summary();
    }

    // Column AColumn of every summary row, as shown.
    QStringList Column(int AColumn) const
    {
        QStringList list;
        const TSummaryTableModel *m = Summary()->SummaryModel();
        for (int r = 0; r < m->rowCount(); ++r)
            list << m->index(r, AColumn).data().toString();
        return list;
    }

    int Row(const QString &AName) const
    {
        const TSummaryTableModel *m = Summary()->SummaryModel();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, TSummaryTableModel::colName).data().toString() == AName)
                return r;
        return -1;
    }

    QString Cell(const QString &AName, int AColumn) const
    {
        return Summary()->SummaryModel()->index(Row(AName), AColumn).data().toString();
    }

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
        QVERIFY(row >= 0);
        QListView *list = Form(*window)->tw1;
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, TResultListDelegate::IndicatorRect(rect).center());
    }

    void SelectRun(const QString &AName)
    {
        const int row = TreeRow(AName);
        QVERIFY(row >= 0);
        QListView *list = Form(*window)->tw1;
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }

    QString ConditionsFile() const { return SessionFolder(kSession) + QStringLiteral("/session.ini"); }
};

} // namespace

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
    void chartSaved_data();
    void chartSaved();
    void reportWritten();
};

void TestSummary::menuEntries()
{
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
    QCOMPARE(sess, QStringList({"Новая", "Переименовать", "Создать копию", "Удалить", "Условия", "Экспорт сессии…",
                                "Импорт сессии…"}));
}

void TestSummary::summaryOfSkiTest()
{
    // Worked out by hand from the runs' final times (see SkiTestSession.h):
    // s = sqrt(2100/3) ms = 26.458 ms for Ski1 and Ski2, sqrt(2900/3) ms =
    // 31.091 ms for Ski3; behind 0.080 s = 0.569 % and 0.220 s = 1.565 %.
    // Welch: Ski2 t = 80/sqrt(350) = 4.276 with 6 degrees of freedom, p =
    // 0.005227; Ski3 t = 220/sqrt(416.67) = 10.778 with 5.85, p = 0.0000446.
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TSummaryFixture f;
    f.Open();
    TfmSummary *s = f.OpenSummary();
    QVERIFY(s);
    QCOMPARE(s->windowTitle(), QStringLiteral("Сводка сессии"));
    QVERIFY(s->isVisible());
    QCOMPARE(f.Column(TSummaryTableModel::colName), QStringList({"Ski1_", "Ski2_", "Ski3_"}));
    QCOMPARE(f.Column(TSummaryTableModel::colCount), QStringList({"4", "4", "4"}));
    QCOMPARE(f.Column(TSummaryTableModel::colMean), QStringList({"14,055", "14,135", "14,275"}));
    QCOMPARE(f.Column(TSummaryTableModel::colSd), QStringList({"0,026", "0,026", "0,031"}));
    QCOMPARE(f.Column(TSummaryTableModel::colBest), QStringList({"14,020", "14,110", "14,240"}));
    QCOMPARE(f.Column(TSummaryTableModel::colBehind), QStringList({"0,000", "0,080", "0,220"}));
    QCOMPARE(f.Column(TSummaryTableModel::colBehindPercent), QStringList({"0,00", "0,57", "1,57"}));
    QCOMPARE(f.Column(TSummaryTableModel::colP), QStringList({"", "0,005", "< 0,001"}));
    const TSkiSummary &sum = s->SummaryModel()->Summary();
    QVERIFY(std::fabs(*sum.Groups[1].P - 0.0052274791) < 1e-9);
    QVERIFY(std::fabs(*sum.Groups[2].P - 0.0000445571) < 1e-9);
    QVERIFY(sum.Groups[1].Significant());
    QVERIFY(sum.Groups[2].Significant());
    QCOMPARE(sum.Groups[0].BestRun, QStringLiteral("Ski1_07"));
    QVERIFY(s->ui->lLegend->text().contains(QStringLiteral("Жирным")));
    QVERIFY(s->ui->lSession->text().contains(kSession));
}

void TestSummary::followsHidingAndShowing()
{
    TSummaryFixture f;
    f.Open();
    f.OpenSummary();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QCOMPARE(f.Cell("Ski1_", TSummaryTableModel::colCount), QStringLiteral("4"));

    // Hiding the best run of Ski1 (14.020): three runs left, mean 14.0667.
    f.ClickIndicator(QStringLiteral("Ski1_07"));
    QCOMPARE(f.Cell("Ski1_", TSummaryTableModel::colCount), QStringLiteral("3"));
    QCOMPARE(f.Cell("Ski1_", TSummaryTableModel::colMean), QLocale().toString(14.067, 'f', 3));
    QCOMPARE(f.Cell("Ski1_", TSummaryTableModel::colBest), QLocale().toString(14.05, 'f', 3));
    // The hidden state is in the file, as for every toggle.
    QVERIFY(ReadAll(f.SessionFolder(kSession) + QStringLiteral("/Ski1_07.strc")).contains("Active=0"));

    f.ClickIndicator(QStringLiteral("Ski1_07"));
    QCOMPARE(f.Cell("Ski1_", TSummaryTableModel::colCount), QStringLiteral("4"));
    QCOMPARE(f.Cell("Ski1_", TSummaryTableModel::colMean), QLocale().toString(14.055, 'f', 3));
}

void TestSummary::followsDeletingAndRenaming()
{
    TSummaryFixture f;
    f.Open();
    f.OpenSummary();

    f.SelectRun(QStringLiteral("Ski3_03"));
    f.window->ResultList().DoDeleteAction();
    f.dialogs.CloseLast(mrOk);
    QCOMPARE(f.Cell("Ski3_", TSummaryTableModel::colCount), QStringLiteral("3"));

    // Renamed into a group of its own.
    f.SelectRun(QStringLiteral("Ski2_02"));
    f.window->ResultList().DoEditAction();
    auto *dlg = f.window->findChild<TfmDlgInput *>();
    QVERIFY(dlg);
    dlg->ui->eString->setText(QStringLiteral("Ski4_02"));
    dlg->ui->btOk->click();
    QCOMPARE(f.Column(TSummaryTableModel::colName), QStringList({"Ski1_", "Ski2_", "Ski4_", "Ski3_"}));
    QCOMPARE(f.Cell("Ski2_", TSummaryTableModel::colCount), QStringLiteral("3"));
    QCOMPARE(f.Cell("Ski4_", TSummaryTableModel::colCount), QStringLiteral("1"));
    QCOMPARE(f.Cell("Ski4_", TSummaryTableModel::colP), QString());
}

void TestSummary::followsSession()
{
    TSummaryFixture f;
    f.Open();
    TSessionConditions c;
    c.Track = QStringLiteral("Северный склон");
    c.Save(f.ConditionsFile());
    TfmSummary *s = f.OpenSummary();
    QVERIFY(s->ui->lConditions->text().contains(QStringLiteral("Трасса: Северный склон")));
    QVERIFY(!s->ui->lEmpty->isVisibleTo(s));

    f.SelectSession(QStringLiteral("Другая"));
    QCOMPARE(s->SummaryModel()->rowCount(), 0);
    QVERIFY(s->ui->lSession->text().contains(QStringLiteral("Другая")));
    QVERIFY(!s->ui->lConditions->isVisibleTo(s));
    QVERIFY(s->ui->lEmpty->isVisibleTo(s));

    f.SelectSession(kSession);
    QCOMPARE(s->SummaryModel()->rowCount(), 3);

    // Closing releases the window; the menu entry makes a new one.
    s->close();
    QTRY_VERIFY(!f.Summary());
    QVERIFY(f.OpenSummary());
}

void TestSummary::copiesSelection()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TSummaryFixture f;
    f.Open();
    TfmSummary *s = f.OpenSummary();
    const QModelIndex first = s->SummaryModel()->index(0, TSummaryTableModel::colName);
    const QModelIndex last = s->SummaryModel()->index(1, TSummaryTableModel::colMean);
    s->ui->tvSummary->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Select);
    const QString expected = QStringLiteral("Ski1_\t4\t14,055\nSki2_\t4\t14,135\n");
    QCOMPARE(s->SelectionText(), expected);
    s->CopySelection();
    QCOMPARE(QApplication::clipboard()->text(), expected);

    // The key itself, in the segment table: all of it.
    QApplication::clipboard()->clear();
    QVERIFY(QTest::qWaitForWindowActive(s));
    s->ui->tvSegments->setFocus();
    s->ui->tvSegments->selectAll();
    QTest::keyClick(s->ui->tvSegments, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4); // three rows and the end of the last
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
    c.Save(f.ConditionsFile());

    Form(*f.window)->mListCsv->trigger();
    QCOMPARE(f.dialogs.Dialogs.size(), 1);
    const TFakeDialogService::TDialog &d = f.dialogs.Dialogs.last();
    QVERIFY(d.isFile);
    QCOMPARE(d.caption, QStringLiteral("Экспорт в CSV"));
    QCOMPARE(d.text, kSession + QStringLiteral(".csv"));
    QVERIFY(d.filter.contains(QStringLiteral("*.csv")));

    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("отчёт.csv"));
    f.dialogs.CloseLast(mrOk, file);
    QCOMPARE(f.dialogs.Dialogs.size(), 1); // no error
    const QByteArray bytes = ReadAll(file);
    QCOMPARE(bytes, SessionCsv::Build(kSession, c, f.window->Results().Results()));
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.contains(QStringLiteral("Температура воздуха, °C;-4\r\n").toUtf8()));
    QVERIFY(bytes.contains("Ski1_01;Ski1_;"));
    QVERIFY(bytes.contains("Ski1_;1;4;14,055;"));
}

void TestSummary::csvCancelledOrWithoutSession()
{
    TSummaryFixture f;
    f.Open();
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("x.csv"));
    Form(*f.window)->mListCsv->trigger();
    f.dialogs.CloseLast(mrCancel, file);
    QVERIFY(!QFileInfo::exists(file));

    // A folder that cannot be written: the error names the file, nothing is left.
    Form(*f.window)->mListCsv->trigger();
    f.dialogs.CloseLast(mrOk, out.filePath(QStringLiteral("нет/такой/папки.csv")));
    QCOMPARE(f.dialogs.Dialogs.last().type, TMsgDlgType::mtError);
    QVERIFY(f.dialogs.Dialogs.last().message.contains(QStringLiteral("папки.csv")));

    f.window->Sessions().ListSessions();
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
    QVERIFY(!dlg->ui->chkDate->isChecked());
    dlg->ui->chkDate->setChecked(true);
    dlg->ui->eDate->setDate(QDate(2026, 2, 3));
    dlg->ui->eAirTemperature->setText(QStringLiteral("-3,5"));
    dlg->ui->eSnowTemperature->setText(QStringLiteral("-6.0"));
    dlg->ui->eHumidity->setText(QStringLiteral("85"));
    dlg->ui->eSnowType->setText(QStringLiteral("Старый, крупный"));
    dlg->ui->eTrack->setText(QStringLiteral("Стадион"));
    dlg->ui->eNote->setText(QStringLiteral("Ветер встречный"));
    dlg->ui->btOk->click();

    const TSessionConditions c = TSessionConditions::Load(f.ConditionsFile());
    QCOMPARE(c.Date, QDate(2026, 2, 3));
    QCOMPARE(c.AirTemperature, std::optional<double>(-3.5));
    QCOMPARE(c.SnowTemperature, std::optional<double>(-6.0));
    QCOMPARE(c.Humidity, std::optional<double>(85.0));
    QCOMPARE(c.SnowType, QStringLiteral("Старый, крупный"));
    QCOMPARE(c.Track, QStringLiteral("Стадион"));
    QCOMPARE(c.Note, QStringLiteral("Ветер встречный"));
    QVERIFY2(s->ui->lConditions->text().contains(QStringLiteral("Температура воздуха, °C: -3,5")),
             qPrintable(s->ui->lConditions->text()));

    // Opened again, the dialog shows what was saved.
    Form(*f.window)->mSessConditions->trigger();
    QTRY_VERIFY(f.window->findChildren<TfmConditions *>().size() == 1);
    dlg = f.window->findChild<TfmConditions *>();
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
    dlg->ui->btOk->click();
    QVERIFY(dlg->isVisible());
    QVERIFY(dlg->ui->lError->text().contains(QStringLiteral("холодно")));
    dlg->ui->eAirTemperature->setText(QString());
    dlg->ui->eHumidity->setText(QStringLiteral("120"));
    dlg->ui->btOk->click();
    QVERIFY(dlg->isVisible());
    QVERIFY(dlg->ui->lError->text().contains(QStringLiteral("Влажность")));
    dlg->ui->btCancel->click();
    QVERIFY(!QFileInfo::exists(f.ConditionsFile()));

    // Without a session there is nothing to note conditions for.
    f.window->Sessions().ListSessions();
    Form(*f.window)->mSessConditions->trigger();
    QCOMPARE(f.dialogs.Dialogs.last().message, SessionTexts::NoSession());
}

void TestSummary::chartSaved_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("magic");

    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QTest::newRow("png") << "график.png" << "график.png" << png;
    QTest::newRow("pdf") << "график.PDF" << "график.PDF" << QByteArray("%PDF-");
    QTest::newRow("no suffix") << "график" << "график.png" << png;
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

    Form(*f.window)->mListChart->trigger();
    const TFakeDialogService::TDialog &d = f.dialogs.Dialogs.last();
    QVERIFY(d.isFile);
    QCOMPARE(d.caption, QStringLiteral("Сохранить график"));
    QCOMPARE(d.text, kSession + QStringLiteral(".png"));
    QVERIFY(d.filter.contains(QStringLiteral("*.png")) && d.filter.contains(QStringLiteral("*.pdf")));
    f.dialogs.CloseLast(mrOk, out.filePath(answer));

    if (written.isEmpty()) {
        QCOMPARE(f.dialogs.Dialogs.last().type, TMsgDlgType::mtError);
        QVERIFY(f.dialogs.Dialogs.last().message.contains(QStringLiteral("PNG или PDF")));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"график.png"}));
        return;
    }
    QCOMPARE(f.dialogs.Dialogs.size(), 1); // no error
    const QByteArray bytes = ReadAll(out.filePath(written));
    QVERIFY(bytes.size() > 1000);
    QVERIFY(bytes.startsWith(magic));
    // Nothing left behind under a temporary name.
    QStringList files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    files.removeAll(QStringLiteral("график.png"));
    files.removeAll(written);
    QCOMPARE(files, QStringList());
    if (magic == QByteArray("%PDF-")) {
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    } else {
        // The picture is the chart as shown, at twice its size on screen.
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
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
    f.dialogs.CloseLast(mrOk, out.filePath(QStringLiteral("отчёт")));
    QCOMPARE(f.dialogs.Dialogs.size(), 1); // no error
    const QByteArray bytes = ReadAll(out.filePath(QStringLiteral("отчёт.pdf")));
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    QVERIFY(bytes.size() > 5000);

    // Without a session there is no report.
    f.window->Sessions().ListSessions();
    Form(*f.window)->mListReport->trigger();
    QCOMPARE(f.dialogs.Dialogs.last().message, SessionTexts::NoSession());
}

QTEST_MAIN(TestSummary)
#include "tst_Summary.moc"
