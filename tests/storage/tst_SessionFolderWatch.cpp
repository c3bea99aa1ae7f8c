// The list of sessions follows the data folder: what another program or the
// file manager does there shows without a restart, and the selected session
// stays selected.
#include "ControllerFixture.h"

#include "storage/QtFolderWatch.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

void WriteRun(const QString &AFolder, const QString &AName)
{
    TLSResult r;
    r.Descr = AName;
    r.ReflectorCount = 3;
    r.ReflectorDistances[0] = 5.0;
    r.ReflectorDistances[1] = 5.0;
    r.ReflectorTimesMs[0] = 1500;
    r.ReflectorTimesMs[1] = 1400;
    r.SaveToFile(AFolder + QLatin1Char('/') + AName + QStringLiteral(".strc"));
}

} // namespace

class TestSessionFolderWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each data row starts from sessions A and B, with B selected and holding one run. The row
    // then changes one folder on disk behind the controller's back, refreshes, and checks the
    // listed names, the selection and the model's row count.
    void listFollowsFolder_data();
    void listFollowsFolder();
    void unchangedFolderIsQuiet();
    void realFolderIsWatched();
};

void TestSessionFolderWatch::listFollowsFolder_data()
{
    QTest::addColumn<QString>("change"); // what happens outside: add, remove or rename a folder
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("selected"); // afterwards; empty: none
    QTest::addColumn<int>("runs");         // listed runs afterwards

    // "C" sorts after both existing names and "0" sorts before "A", so the listed order follows
    // the names. B stays selected in both rows even though its position changes in the second.
    QTest::newRow("another added") << "add" << "" << "C" << QStringList({"A", "B", "C"}) << "B" << 1;
    QTest::newRow("added before it") << "add" << "" << "0" << QStringList({"0", "A", "B"}) << "B" << 1;
    QTest::newRow("another removed") << "remove" << "A" << "" << QStringList({"B"}) << "B" << 1;
    QTest::newRow("another renamed") << "rename" << "A" << "Z" << QStringList({"B", "Z"}) << "B" << 1;
    // Renaming the selected folder moves the selection to the new name. The model still shows that
    // session's one run.
    QTest::newRow("selected renamed") << "rename" << "B" << "Y" << QStringList({"A", "Y"}) << "Y" << 1;
    // When the selected folder is gone, the selection becomes empty and the model has no rows
    // left.
    QTest::newRow("selected removed") << "remove" << "B" << "" << QStringList({"A"}) << "" << 0;
}

void TestSessionFolderWatch::listFollowsFolder()
{
    QFETCH(QString, change);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, listed);
    QFETCH(QString, selected);
    QFETCH(int, runs);

    TControllerFixture f;
    f.AddSession(QStringLiteral("A"));
    f.AddSession(QStringLiteral("B"));
    WriteRun(f.SessionFolder(QStringLiteral("B")), QStringLiteral("Run_01"));
    f.SelectSession(QStringLiteral("B"));
    QCOMPARE(f.model.rowCount(), 1);
    QSignalSpy changed(f.sessions.get(), &TSessionController::SessionsChanged);

    if (change == QLatin1String("add"))
        QVERIFY(QDir().mkpath(f.SessionFolder(to)));
    else if (change == QLatin1String("remove"))
        QVERIFY(QDir(f.SessionFolder(from)).removeRecursively());
    else
        QVERIFY(QDir().rename(f.SessionFolder(from), f.SessionFolder(to)));
    // The refresh is called by hand, so this test does not depend on a real watcher or the event
    // loop.
    f.sessions->RefreshSessions();

    QCOMPARE(f.sessions->Sessions(), listed);
    QCOMPARE(f.sessions->CurrentSession(), selected);
    QCOMPARE(f.model.rowCount(), runs);
    // A refresh that finds a change emits SessionsChanged exactly once. It shows no dialog
    // message, even when the selected session vanished.
    QCOMPARE(changed.count(), 1);
    QVERIFY(f.dialogs.Messages().isEmpty());
}

void TestSessionFolderWatch::unchangedFolderIsQuiet()
{
    TControllerFixture f;
    f.AddSession(QStringLiteral("A"));
    f.SelectSession(QStringLiteral("A"));
    QSignalSpy changed(f.sessions.get(), &TSessionController::SessionsChanged);
    // A refresh that finds nothing new emits no SessionsChanged at all and keeps the selection.
    f.sessions->RefreshSessions();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.sessions->CurrentSession(), QStringLiteral("A"));
}

void TestSessionFolderWatch::realFolderIsWatched()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // TQtFolderWatch is used here on a real temporary folder, and its OnChanged callback only
    // counts calls.
    TQtFolderWatch watch(dir.path());
    int calls = 0;
    watch.OnChanged = [&calls] { ++calls; };
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("New")));
    // The system reports through the event loop; bounded, not timed.
    QTRY_VERIFY_WITH_TIMEOUT(calls > 0, 10000);
    // The count is saved so that the rename must cause at least one more call. A late report of
    // the mkdir cannot satisfy the second wait.
    const int afterAdd = calls;
    QVERIFY(QDir(dir.path()).rename(QStringLiteral("New"), QStringLiteral("Renamed")));
    QTRY_VERIFY_WITH_TIMEOUT(calls > afterAdd, 10000);
}

QTEST_MAIN(TestSessionFolderWatch)
#include "tst_SessionFolderWatch.moc"
