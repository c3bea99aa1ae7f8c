#include "storage/DataFolderLock.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Generous bounds for a loaded two-core machine; the test passes as soon as
// the awaited line arrives.
constexpr int kWaitMs = 60000;

// One start of the program stand-in on a data folder.
class TStart
{
public:
    explicit TStart(const QString &AFolder)
    {
        FProcess.setProgram(QStringLiteral(QUORVEL_LOCK_HELPER));
        FProcess.setArguments({AFolder});
        FProcess.start();
    }
    ~TStart()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(kWaitMs);
        }
    }
    // Waits for ALine on standard output; false when the process ended or
    // the bound passed first.
    bool WaitForLine(const QByteArray &ALine)
    {
        for (;;) {
            FOutput += FProcess.readAllStandardOutput();
            if (FOutput.split('\n').contains(ALine))
                return true;
            if (FProcess.state() == QProcess::NotRunning || !FProcess.waitForReadyRead(kWaitMs)) {
                FOutput += FProcess.readAllStandardOutput();
                return FOutput.split('\n').contains(ALine);
            }
        }
    }
    // Waits for the end; the exit code, or -1 when it did not end normally.
    int Finish()
    {
        if (!FProcess.waitForFinished(kWaitMs) && FProcess.state() != QProcess::NotRunning)
            return -1;
        FOutput += FProcess.readAllStandardOutput();
        return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
    }
    void Quit() { FProcess.write("quit\n"); }
    void Kill()
    {
        FProcess.kill();
        FProcess.waitForFinished(kWaitMs);
    }
    QByteArray Output() const { return FOutput; }

private:
    QProcess FProcess;
    QByteArray FOutput;
};

class TestDataFolderLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void namesFollowTheFolder();
    void secondStartInProcessFindsItTaken();
    void secondStartRaisesFirstAndEnds();
    void lockOfKilledStartTakenOver();
    void twoFoldersTwoWindows();
    void missingFolderMade();

private:
    std::unique_ptr<QTemporaryDir> FDir;
    QString Folder(const QString &AName) const { return FDir->filePath(AName); }
};

void TestDataFolderLock::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    QVERIFY(QDir().mkpath(Folder(QStringLiteral("a"))));
    QVERIFY(QDir().mkpath(Folder(QStringLiteral("b"))));
}

void TestDataFolderLock::namesFollowTheFolder()
{
    const QString a = Folder(QStringLiteral("a"));
    const QString link = Folder(QStringLiteral("link"));
    QVERIFY(QFile::link(a, link));
    // Every path to one folder gives one name; another folder another one.
    QCOMPARE(TDataFolderLock::ServerName(link), TDataFolderLock::ServerName(a));
    QCOMPARE(TDataFolderLock::ServerName(a + QStringLiteral("/")), TDataFolderLock::ServerName(a));
    QCOMPARE(TDataFolderLock::LockFileName(link), TDataFolderLock::LockFileName(a));
    QVERIFY(TDataFolderLock::ServerName(Folder(QStringLiteral("b"))) != TDataFolderLock::ServerName(a));
    QVERIFY(TDataFolderLock::LockFileName(a).startsWith(QFileInfo(a).canonicalFilePath() + QLatin1Char('/')));
}

void TestDataFolderLock::secondStartInProcessFindsItTaken()
{
    const QString a = Folder(QStringLiteral("a"));
    {
        TDataFolderLock first(a);
        TDataFolderLock second(a);
        QCOMPARE(first.Claim(), TDataFolderLock::TClaim::clOwner);
        QCOMPARE(second.Claim(), TDataFolderLock::TClaim::clTaken);
        QVERIFY(QFileInfo::exists(TDataFolderLock::LockFileName(a)));
    }
    // Both gone: the lock file with them, and the next claim is the owner's.
    QVERIFY(!QFileInfo::exists(TDataFolderLock::LockFileName(a)));
    TDataFolderLock third(a);
    QCOMPARE(third.Claim(), TDataFolderLock::TClaim::clOwner);
}

void TestDataFolderLock::secondStartRaisesFirstAndEnds()
{
    const QString a = Folder(QStringLiteral("a"));
    TStart first(a);
    QVERIFY2(first.WaitForLine("owner"), first.Output().constData());

    TStart second(a);
    QCOMPARE(second.Finish(), 3);
    QCOMPARE(second.Output(), QByteArray("raised owner\n"));
    QVERIFY2(first.WaitForLine("raise requested"), first.Output().constData());

    // A third start is turned away the same way, the first still holding.
    TStart third(a);
    QCOMPARE(third.Finish(), 3);

    // The first ends normally: its lock goes, and the next start owns it.
    first.Quit();
    QCOMPARE(first.Finish(), 0);
    QVERIFY(!QFileInfo::exists(TDataFolderLock::LockFileName(a)));
    TStart fourth(a);
    QVERIFY2(fourth.WaitForLine("owner"), fourth.Output().constData());
}

void TestDataFolderLock::lockOfKilledStartTakenOver()
{
    const QString a = Folder(QStringLiteral("a"));
    {
        TStart first(a);
        QVERIFY2(first.WaitForLine("owner"), first.Output().constData());
        first.Kill();
    }
    // The killed start left its lock file (and its socket) behind.
    QVERIFY(QFileInfo::exists(TDataFolderLock::LockFileName(a)));

    TStart second(a);
    QVERIFY2(second.WaitForLine("owner"), second.Output().constData());
    // ... and the new holder answers a later start.
    TStart third(a);
    QCOMPARE(third.Finish(), 3);
    QVERIFY2(second.WaitForLine("raise requested"), second.Output().constData());
}

void TestDataFolderLock::twoFoldersTwoWindows()
{
    TStart first(Folder(QStringLiteral("a")));
    TStart second(Folder(QStringLiteral("b")));
    QVERIFY2(first.WaitForLine("owner"), first.Output().constData());
    QVERIFY2(second.WaitForLine("owner"), second.Output().constData());
}

void TestDataFolderLock::missingFolderMade()
{
    // The first start on a new machine: the data folder does not exist yet.
    const QString fresh = Folder(QStringLiteral("new/data"));
    TDataFolderLock lock(fresh);
    QCOMPARE(lock.Claim(), TDataFolderLock::TClaim::clOwner);
    QVERIFY(QFileInfo(fresh).isDir());
    // A folder that cannot be made is reported, not taken for another start.
    QFile file(Folder(QStringLiteral("plain")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TDataFolderLock blocked(Folder(QStringLiteral("plain/data")));
    QCOMPARE(blocked.Claim(), TDataFolderLock::TClaim::clFailed);
    QVERIFY(!blocked.ErrorText().isEmpty());
}

QTEST_GUILESS_MAIN(TestDataFolderLock)
#include "tst_DataFolderLock.moc"
