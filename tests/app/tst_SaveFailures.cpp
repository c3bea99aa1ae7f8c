#include "FileHelpers.h"
#include "FileSizeLimit.h"
#include "WindowFixture.h"

#include <QListView>

class TestSaveFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void finishedRunOnFullDisk();
    void finishedRunIntoDeletedSession();
};

// The disk is full when a finished run is saved: the run stays in the list
// and on the chart, and the user is told which file could not be written.
void TestSaveFailures::finishedRunOnFullDisk()
{
    TWindowFixture f;
    f.WriteSettings("[Main]\r\nFix01=1\r\n[Reflectors]\r\nReflectorCount=3\r\n");
    f.AddSession(QStringLiteral("S"));
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    f.ConnectAndSettle();
    TfmKorvane &w = *f.window;
    w.Runs().btStartClick();
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmMeasure);
    f.link->Notify("1000,1,2\r\n2500,1,2\r\n3800,1,2\r\n");
    QVERIFY(w.Runs().Run().FMeasureSuccesful);
    const qsizetype dialogsBefore = f.dialogs.Dialogs.size();

    {
        TFileSizeLimit full(16);
        QVERIFY(full.Active());
        w.Runs().Timer1Timer(); // stops the run and saves it
    }

    QCOMPARE(w.Results().Results().size(), size_t(1));
    QCOMPARE(w.Results().Results().front()->Descr, QStringLiteral("Изм_01"));
    QCOMPARE(w.Results().Results().front()->FinalTimeMs, 2800.0);
    QCOMPARE(Form(w)->tw1->model()->rowCount(), 1);
    QCOMPARE(f.dialogs.Dialogs.size(), dialogsBefore + 1);
    const TFakeDialogService::TDialog &told = f.dialogs.Dialogs.last();
    QCOMPARE(told.type, TMsgDlgType::mtError);
    const QString file = QDir::toNativeSeparators(f.SessionFolder(QStringLiteral("S")) + QStringLiteral("/Изм_01.strc"));
    QVERIFY2(told.message.contains(file), qPrintable(told.message));
    // Nothing cut off is left where the session would load it.
    QCOMPARE(QDir(f.SessionFolder(QStringLiteral("S"))).entryList({QStringLiteral("*.strc")}, QDir::Files), QStringList());
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmIdle);
}

// The session's folder was deleted meanwhile (another window, the file
// manager): the save says that the session is gone and does not make the
// folder again.
void TestSaveFailures::finishedRunIntoDeletedSession()
{
    TWindowFixture f;
    f.WriteSettings("[Main]\r\nFix01=1\r\n[Reflectors]\r\nReflectorCount=3\r\n");
    f.AddSession(QStringLiteral("S"));
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    f.ConnectAndSettle();
    TfmKorvane &w = *f.window;
    w.Runs().btStartClick();
    f.link->Notify("1000,1,2\r\n2500,1,2\r\n3800,1,2\r\n");
    QVERIFY(w.Runs().Run().FMeasureSuccesful);
    const qsizetype dialogsBefore = f.dialogs.Dialogs.size();

    QVERIFY(QDir(f.SessionFolder(QStringLiteral("S"))).removeRecursively());
    w.Runs().Timer1Timer(); // stops the run and saves it

    QCOMPARE(f.dialogs.Dialogs.size(), dialogsBefore + 1);
    const TFakeDialogService::TDialog &told = f.dialogs.Dialogs.last();
    QCOMPARE(told.type, TMsgDlgType::mtError);
    QVERIFY2(told.message.startsWith(QStringLiteral("Сессии \"S\" больше нет")), qPrintable(told.message));
    QVERIFY(!QFileInfo::exists(f.SessionFolder(QStringLiteral("S"))));
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmIdle);
}

QTEST_MAIN(TestSaveFailures)
#include "tst_SaveFailures.moc"
