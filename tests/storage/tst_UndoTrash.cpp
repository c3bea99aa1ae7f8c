// Where deleted runs and sessions go: the desktop trash of a temporary home,
// and the hidden holding folder when the trash does not take them.
#include "FakeFileSystem.h"
#include "FileHelpers.h"

#include "storage/SessionStore.h"
#include "storage/UndoTrash.h"

#include <QTemporaryDir>
#include <QtTest>

// Tests that TUndoTrash moves a deleted run file or session folder into the desktop trash when it
// can, falls back to a hidden holding folder from TSessionStore::NewTemporaryFolder when
// MoveToTrash fails, and throws EFileError with the entry left in place when MoveEntry fails too.
// Each test gets a fresh temporary root from init(), with HOME and XDG_DATA_HOME pointed inside it
// so the trash Qt uses lies under home/Trash. TFakeFileSystem's Failing set names the operations
// made to fail. Restore is checked to put entries back and to refuse rather than overwrite, and
// the last test checks that TQtFileSystem::MoveEntry itself never replaces an existing file,
// folder or dangling link.
class TestUndoTrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void desktopTrash_data();
    void desktopTrash();
    void holdingFolderWhenTheTrashRefuses();
    void neitherTakesIt();
    void linkGoesAsTheLink();
    void moveNeverReplaces_data();
    void moveNeverReplaces();

private:
    // Replaced in every init(), so no test sees files left by another; the old QTemporaryDir
    // removes its tree when destroyed.
    std::unique_ptr<QTemporaryDir> FRoot;
    QString Data() const { return FRoot->filePath(QStringLiteral("data/Sessions")); }
    // Inside the XDG_DATA_HOME that init() sets, with the files/ and info/ subfolders of the
    // desktop trash layout.
    QString Trash() const { return FRoot->filePath(QStringLiteral("home/Trash")); }
};

void TestUndoTrash::init()
{
    FRoot = std::make_unique<QTemporaryDir>();
    QVERIFY(FRoot->isValid());
    // Home and data on one volume: Qt takes the home trash for them.
    qputenv("HOME", QFile::encodeName(FRoot->path()));
    // Makes the home trash root/home/Trash, which is what Trash() names.
    qputenv("XDG_DATA_HOME", QFile::encodeName(FRoot->filePath(QStringLiteral("home"))));
    // Also creates data/Sessions, and session S inside it, for every test.
    QVERIFY(QDir().mkpath(Data() + QStringLiteral("/S")));
}

void TestUndoTrash::desktopTrash_data()
{
    QTest::addColumn<bool>("folder");
    // The run row trashes A.strc alone; the session row trashes folder S, and A.strc goes with it.
    QTest::newRow("run file") << false;
    QTest::newRow("session folder") << true;
}

void TestUndoTrash::desktopTrash()
{
    QFETCH(bool, folder);
    TFakeFileSystem fs;
    TSessionStore store(Data(), fs);
    // Captures store by reference, so store must outlive trash.
    TUndoTrash trash(fs, [&] { return store.NewTemporaryFolder(); });
    const QString file = Data() + QStringLiteral("/S/A.strc");
    WriteAll(file, "run A");
    // For the folder row, reading file after Restore shows that the folder came back with its
    // contents.
    const QString path = folder ? Data() + QStringLiteral("/S") : file;
    const QString name = QFileInfo(path).fileName();

    const TTrashedEntry e = trash.Put(path);
    QVERIFY(e.InDesktopTrash);
    QVERIFY(!QFileInfo::exists(path));
    // The trash was empty, so the entry keeps its own name under files/, and its record is that
    // name plus .trashinfo.
    QCOMPARE(e.Where, Trash() + QStringLiteral("/files/") + name);
    QVERIFY(QFileInfo::exists(Trash() + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo")));

    trash.Restore(e);
    QCOMPARE(ReadAll(file), QByteArray("run A"));
    QCOMPARE(QDir(Trash() + QStringLiteral("/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // The trash's record goes with the entry: no ghost in the file manager.
    QCOMPARE(QDir(Trash() + QStringLiteral("/info")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // A second deletion of the same name, then a file of that name: the
    // restore refuses and both stay as they are.
    const TTrashedEntry again = trash.Put(path);
    // The newcomer appears at the original path after the second Put, so the Restore below would
    // have to overwrite it.
    if (folder)
        QVERIFY(QDir().mkpath(path));
    else
        WriteAll(path, "newcomer");
    QVERIFY_THROWS_EXCEPTION(EFileError, trash.Restore(again));
    // The refused entry is still in the trash and can be restored later.
    QVERIFY(QFileInfo::exists(again.Where));
    if (!folder)
        QCOMPARE(ReadAll(path), QByteArray("newcomer"));
}

void TestUndoTrash::holdingFolderWhenTheTrashRefuses()
{
    TFakeFileSystem fs;
    // Only the trash fails, so Put must use the holding-folder move.
    fs.Failing.insert(QStringLiteral("MoveToTrash"));
    TSessionStore store(Data(), fs);
    TUndoTrash trash(fs, [&] { return store.NewTemporaryFolder(); });
    const QString file = Data() + QStringLiteral("/S/A.strc");
    WriteAll(file, "run A");

    const TTrashedEntry e = trash.Put(file);
    QVERIFY(!e.InDesktopTrash);
    QVERIFY(!QFileInfo::exists(file));
    // A hidden folder of the data folder, of the kind the next start
    // removes and the session list leaves out.
    const QFileInfo held(e.Where);
    QCOMPARE(held.fileName(), QStringLiteral("A.strc"));
    // The holding folder sits directly inside Data(), not inside session S.
    QCOMPARE(held.dir().absolutePath(), QFileInfo(Data()).absoluteFilePath() + QLatin1Char('/') + held.dir().dirName());
    QVERIFY(TSessionStore::IsTemporarySessionFolder(held.dir().dirName()));
    // The holding folder is in Data() yet the session list still shows only S.
    QCOMPARE(store.ListSessions(), QStringList({"S"}));
    QCOMPARE(ReadAll(e.Where), QByteArray("run A"));

    trash.Restore(e);
    QCOMPARE(ReadAll(file), QByteArray("run A"));
    // Restore removes the emptied holding folder as well.
    QVERIFY(!held.dir().exists());
}

void TestUndoTrash::neitherTakesIt()
{
    TFakeFileSystem fs;
    // Both the trash and the plain move fail, so Put has nowhere to put the file.
    fs.Failing = {QStringLiteral("MoveToTrash"), QStringLiteral("MoveEntry")};
    TSessionStore store(Data(), fs);
    TUndoTrash trash(fs, [&] { return store.NewTemporaryFolder(); });
    const QString file = Data() + QStringLiteral("/S/A.strc");
    WriteAll(file, "run A");
    QVERIFY_THROWS_EXCEPTION(EFileError, trash.Put(file));
    // The Hidden flag makes a leftover hidden holding folder show up in the listing below.
    QCOMPARE(ReadAll(file), QByteArray("run A"));
    // No holding folder is left behind.
    QCOMPARE(QDir(Data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"S"}));
}

void TestUndoTrash::linkGoesAsTheLink()
{
    TFakeFileSystem fs;
    TSessionStore store(Data(), fs);
    TUndoTrash trash(fs, [&] { return store.NewTemporaryFolder(); });
    // A session folder that is a link to a folder of the user's.
    const QString target = FRoot->filePath(QStringLiteral("elsewhere"));
    WriteAll(target + QStringLiteral("/keep.strc"), "not ours");
    const QString link = Data() + QStringLiteral("/L");
    // L is a symbolic link to a folder outside the data folder.
    QVERIFY(QFile::link(target, link));

    const TTrashedEntry e = trash.Put(link);
    // The link is gone while the target's file is intact, so Put moved the link and not the folder
    // behind it.
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(ReadAll(target + QStringLiteral("/keep.strc")), QByteArray("not ours"));
    QVERIFY(QFileInfo(e.Where).isSymLink());
    trash.Restore(e);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
}

void TestUndoTrash::moveNeverReplaces_data()
{
    QTest::addColumn<QString>("occupant");
    QTest::newRow("file") << "file";
    QTest::newRow("empty folder") << "folder";
    QTest::newRow("link that leads nowhere") << "link";
}

void TestUndoTrash::moveNeverReplaces()
{
    QFETCH(QString, occupant);
    // Uses the real file system, not the fake, since MoveEntry is the operation under test.
    TQtFileSystem fs;
    const QString from = Data() + QStringLiteral("/S/A.strc");
    const QString to = Data() + QStringLiteral("/S/B.strc");
    WriteAll(from, "run A");
    // The link row points at a path that does not exist, so the move must not treat a dangling
    // link as free space.
    if (occupant == "file")
        WriteAll(to, "run B");
    else if (occupant == "folder")
        QVERIFY(QDir().mkdir(to));
    else
        QVERIFY(QFile::link(Data() + QStringLiteral("/nowhere"), to));
    QVERIFY_THROWS_EXCEPTION(EFileError, fs.MoveEntry(from, to));
    // After the refusal, both the source and the occupant are unchanged.
    QCOMPARE(ReadAll(from), QByteArray("run A"));
    if (occupant == "file")
        QCOMPARE(ReadAll(to), QByteArray("run B"));
    else if (occupant == "folder")
        QVERIFY(QFileInfo(to).isDir());
    else
        QVERIFY(QFileInfo(to).isSymLink());
}

QTEST_MAIN(TestUndoTrash)
#include "tst_UndoTrash.moc"
