// The demo sessions are copied into the data folder whole, as the user's
// own, and never over a session of the same name.
#include "storage/DemoSessions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Makes the parent folders first, so nested names such as "Демо/session.ini" can be written; a
// failed open records the test failure and returns from this helper only, so the calling test runs
// on.
void WriteFile(const QString &APath, const QByteArray &AData)
{
    QDir().mkpath(QFileInfo(APath).absolutePath());
    QFile f(APath);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(AData);
}

// Gives an empty array when the file cannot be opened, so a missing copy fails the content
// comparison instead of raising.
QByteArray ReadFile(const QString &APath)
{
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestDemoSessions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copiesWholeSessions();
    void keepsExistingSession();
    void findsInstalledFolder();
};

void TestDemoSessions::copiesWholeSessions()
{
    QTemporaryDir source;
    QTemporaryDir data;
    WriteFile(source.filePath(QStringLiteral("Демо/Лыжа1_01.strc")), "run");
    WriteFile(source.filePath(QStringLiteral("Демо/session.ini")), "conditions");
    // The source file is left read-only for its owner; the check on the copy below requires that
    // the copy is writable anyway.
    QFile::setPermissions(source.filePath(QStringLiteral("Демо/Лыжа1_01.strc")), QFile::ReadOwner);

    // CopyInto returns the names of the session folders it copied.
    QCOMPARE(DemoSessions::CopyInto(source.path(), data.path()), QStringList({"Демо"}));
    QCOMPARE(ReadFile(data.filePath(QStringLiteral("Демо/Лыжа1_01.strc"))), QByteArray("run"));
    QCOMPARE(ReadFile(data.filePath(QStringLiteral("Демо/session.ini"))), QByteArray("conditions"));
    QVERIFY(QFileInfo(data.filePath(QStringLiteral("Демо/Лыжа1_01.strc"))).isWritable());
    // Nothing else is left in the data folder: no staging folder.
    QCOMPARE(QDir(data.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"Демо"}));
}

void TestDemoSessions::keepsExistingSession()
{
    QTemporaryDir source;
    QTemporaryDir data;
    WriteFile(source.filePath(QStringLiteral("A/x.strc")), "demo");
    WriteFile(source.filePath(QStringLiteral("B/y.strc")), "demo");
    // The data folder already holds a session "A", so the demo "A" is skipped whole: its x.strc
    // must not be added beside mine.strc.
    WriteFile(data.filePath(QStringLiteral("A/mine.strc")), "mine");

    QCOMPARE(DemoSessions::CopyInto(source.path(), data.path()), QStringList({"B"}));
    QCOMPARE(QDir(data.filePath(QStringLiteral("A"))).entryList(QDir::Files), QStringList({"mine.strc"}));
    QCOMPARE(ReadFile(data.filePath(QStringLiteral("A/mine.strc"))), QByteArray("mine"));
    // A second offer copies nothing more.
    QCOMPARE(DemoSessions::CopyInto(source.path(), data.path()), QStringList());
}

void TestDemoSessions::findsInstalledFolder()
{
    QTemporaryDir tree;
    QVERIFY(QDir().mkpath(tree.filePath(QStringLiteral("bin"))));
    // Neither candidate folder exists yet, so the result is an empty string.
    QCOMPARE(DemoSessions::InstalledPath(tree.filePath(QStringLiteral("bin"))), QString());
    // Installed: in the program's data folder beside bin.
    QVERIFY(QDir().mkpath(tree.filePath(QStringLiteral("share/quorvel02/demo-sessions"))));
    // The result is compared after cleanPath, so it may be written with ".." or other unnormalised
    // parts.
    QCOMPARE(QDir::cleanPath(DemoSessions::InstalledPath(tree.filePath(QStringLiteral("bin")))),
             tree.filePath(QStringLiteral("share/quorvel02/demo-sessions")));
    // The build tree's copy beside the program comes first.
    QVERIFY(QDir().mkpath(tree.filePath(QStringLiteral("bin/demo-sessions"))));
    // With both folders present, "bin/demo-sessions" wins, and it is returned exactly as filePath
    // builds it.
    QCOMPARE(DemoSessions::InstalledPath(tree.filePath(QStringLiteral("bin"))),
             tree.filePath(QStringLiteral("bin/demo-sessions")));
}

QTEST_MAIN(TestDemoSessions)
#include "tst_DemoSessions.moc"
