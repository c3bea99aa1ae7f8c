/*
 * Tests TQtFileSystem against real folders inside a fresh temporary directory for each test:
 * creating, moving, copying and deleting folders, deleting and renaming files, and telling whether
 * two paths name one file. init makes the temporary directory before every test slot and cleanup
 * removes it afterwards, so each slot starts from an empty tree that Path resolves names into. A
 * failing operation must throw EFileError whose message starts with a fixed Russian text carrying
 * the paths in native separators, and it must leave the tree as it was. The helpers WriteAll,
 * ReadAll and Tree set up and inspect files directly through Qt, never through the class under
 * test.
 */
#include "base/AppError.h"
#include "storage/QtFileSystem.h"
#include "storage/SmallFile.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// Missing parent folders are made first, so a test can write S/sub/deeper/y.txt in one call; a
// failed QVERIFY or QCOMPARE here records the failure and returns only from this helper, so the
// calling test goes on.
void WriteAll(const QString &AName, const QByteArray &AData)
{
    QDir().mkpath(QFileInfo(AName).absolutePath());
    QFile f(AName);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(AData), AData.size());
}

// A file that cannot be opened gives an empty array, so a missing file compares unequal to any
// non-empty expected content instead of failing here.
QByteArray ReadAll(const QString &AName)
{
    QFile f(AName);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Every file and folder below ARoot, relative, sorted.
QStringList Tree(const QString &ARoot)
{
    QStringList list;
    // Hidden takes in names starting with a dot such as .strc, and NoDotAndDotDot keeps . and ..
    // out; folders are entries of their own, so a tree holding S/sub/y.txt lists both sub and
    // sub/y.txt.
    QDirIterator it(ARoot, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        list.append(QDir(ARoot).relativeFilePath(it.next()));
    // Sorting makes the list independent of the order the iterator walks in, so two trees compare
    // as plain lists.
    list.sort();
    return list;
}

// Messages carry paths in native separators, so expected messages are built through this to match
// on any platform.
QString Shown(const QString &APath)
{
    return QDir::toNativeSeparators(APath);
}

} // namespace

class TestQtFileSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void createFolder();
    void moveFolder();
    void copyFolder();
    void deleteFolder();
    void deleteFile();
    void renameFile();
    void sameFile();
    void failures_data();
    void failures();
    void copyFailureLeavesNoHalfCopy();
    void reasonsInWords_data();
    void reasonsInWords();
    void copySkipsWhatIsNoFile();
    void deleteFolderLink();

private:
    // Recreated by init for every slot; resetting it in cleanup deletes the folder and everything
    // written into it before the next slot.
    std::unique_ptr<QTemporaryDir> FTemp;
    TQtFileSystem FFs;
    // Gives an absolute path inside the current temporary folder, so it is valid only between init
    // and cleanup, while FTemp holds a folder.
    QString Path(const QString &ARelative) const { return FTemp->filePath(ARelative); }
};

void TestQtFileSystem::init()
{
    FTemp = std::make_unique<QTemporaryDir>();
    QVERIFY(FTemp->isValid());
}

void TestQtFileSystem::cleanup()
{
    FTemp.reset();
}

void TestQtFileSystem::createFolder()
{
    // The name has Cyrillic letters, a space and a dot, and two parent levels that do not exist
    // yet, so this checks that parents are created and that such names pass through unchanged.
    FFs.CreateFolder(Path(QStringLiteral("a/b/Трасса 1.5")));
    QVERIFY(QFileInfo(Path(QStringLiteral("a/b/Трасса 1.5"))).isDir());
    // Existing already: fine.
    FFs.CreateFolder(Path(QStringLiteral("a/b")));
}

void TestQtFileSystem::moveFolder()
{
    WriteAll(Path(QStringLiteral("S/x.strc")), "x");
    WriteAll(Path(QStringLiteral("S/sub/y.txt")), "y");
    // The folder moves together with its subfolder; the check that S is gone shows it was moved,
    // not merely copied.
    FFs.MoveFolder(Path(QStringLiteral("S")), Path(QStringLiteral("T")));
    QVERIFY(!QFileInfo::exists(Path(QStringLiteral("S"))));
    QCOMPARE(Tree(Path(QStringLiteral("T"))),
             (QStringList{QStringLiteral("sub"), QStringLiteral("sub/y.txt"), QStringLiteral("x.strc")}));
}

void TestQtFileSystem::copyFolder()
{
    WriteAll(Path(QStringLiteral("S/x.strc")), "x");
    // A name starting with a dot is hidden on Unix-like systems, and the copy must still take it
    // along.
    WriteAll(Path(QStringLiteral("S/.strc")), "hidden");
    WriteAll(Path(QStringLiteral("S/sub/deeper/y.txt")), "y");
    // An empty folder must be recreated in the copy too, since Tree lists it.
    QVERIFY(QDir().mkpath(Path(QStringLiteral("S/empty"))));
    FFs.CopyFolder(Path(QStringLiteral("S")), Path(QStringLiteral("S_")));
    QCOMPARE(Tree(Path(QStringLiteral("S_"))), Tree(Path(QStringLiteral("S"))));
    // Six entries: x.strc, .strc, sub, sub/deeper, sub/deeper/y.txt and empty; the count guards
    // against both trees being equally empty or equally short.
    QCOMPARE(Tree(Path(QStringLiteral("S_"))).size(), 6);
    QCOMPARE(ReadAll(Path(QStringLiteral("S_/.strc"))), QByteArray("hidden"));
    QCOMPARE(ReadAll(Path(QStringLiteral("S_/sub/deeper/y.txt"))), QByteArray("y"));
    // The source stays.
    QCOMPARE(ReadAll(Path(QStringLiteral("S/x.strc"))), QByteArray("x"));
}

void TestQtFileSystem::deleteFolder()
{
    WriteAll(Path(QStringLiteral("S/x.strc")), "x");
    WriteAll(Path(QStringLiteral("S/sub/y.txt")), "y");
    WriteAll(Path(QStringLiteral("T/z.strc")), "z");
    // Only S and what lies under it may go; the sibling T shows that the deletion reaches no
    // further than the given folder.
    FFs.DeleteFolder(Path(QStringLiteral("S")));
    QVERIFY(!QFileInfo::exists(Path(QStringLiteral("S"))));
    QVERIFY(QFileInfo::exists(Path(QStringLiteral("T/z.strc"))));
    // Gone already: fine.
    FFs.DeleteFolder(Path(QStringLiteral("S")));
}

void TestQtFileSystem::deleteFile()
{
    WriteAll(Path(QStringLiteral("S/x.strc")), "x");
    WriteAll(Path(QStringLiteral("S/y.strc")), "y");
    FFs.DeleteFile(Path(QStringLiteral("S/x.strc")));
    QCOMPARE(Tree(Path(QStringLiteral("S"))), QStringList{QStringLiteral("y.strc")});
    // A second delete of the file that is now missing must not throw, just as DeleteFolder accepts
    // a folder that is already gone.
    FFs.DeleteFile(Path(QStringLiteral("S/x.strc")));
}

void TestQtFileSystem::renameFile()
{
    WriteAll(Path(QStringLiteral("S/test01.strc")), "t");
    // Only the letter case changes, so on a case-blind file system source and target name the same
    // file and the rename must still produce the new spelling.
    FFs.RenameFile(Path(QStringLiteral("S/test01.strc")), Path(QStringLiteral("S/TEST01.strc")));
    // Tree shows the name as stored, so this checks the new case and not merely that the file can
    // be found.
    QCOMPARE(Tree(Path(QStringLiteral("S"))), QStringList{QStringLiteral("TEST01.strc")});
    QCOMPARE(ReadAll(Path(QStringLiteral("S/TEST01.strc"))), QByteArray("t"));
}

void TestQtFileSystem::sameFile()
{
    WriteAll(Path(QStringLiteral("S/a.strc")), "a");
    WriteAll(Path(QStringLiteral("S/b.strc")), "b");
    // The two paths differ as text but resolve to one file, so the comparison has to go by the
    // file and not by the string.
    QVERIFY(FFs.SameFile(Path(QStringLiteral("S/a.strc")), Path(QStringLiteral("S/../S/a.strc"))));
    QVERIFY(!FFs.SameFile(Path(QStringLiteral("S/a.strc")), Path(QStringLiteral("S/b.strc"))));
    // A path to nothing is never the same file as an existing one.
    QVERIFY(!FFs.SameFile(Path(QStringLiteral("S/a.strc")), Path(QStringLiteral("S/missing.strc"))));
    // Letter case counts as far as this file system counts it.
    const bool caseBlind = QFileInfo::exists(Path(QStringLiteral("S/A.strc")));
    // On a case-blind file system S/A.strc finds a.strc, so SameFile must answer true there and
    // false where the two names are distinct files.
    QCOMPARE(FFs.SameFile(Path(QStringLiteral("S/a.strc")), Path(QStringLiteral("S/A.strc"))), caseBlind);
}

void TestQtFileSystem::failures_data()
{
    // Each row names an operation chosen in failures and the message its error must start with; %1
    // and %2 are filled with the paths there.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message");
    // Paths are relative to the temporary folder and filled in below.
    QTest::newRow("create under a file") << QStringLiteral("create") << QStringLiteral("Не удалось создать папку %1");
    QTest::newRow("move a missing folder") << QStringLiteral("move missing")
                                           << QStringLiteral("Не удалось переместить папку %1 в %2: папка не найдена");
    QTest::newRow("move onto an existing folder")
        << QStringLiteral("move onto") << QStringLiteral("Не удалось переместить папку %1 в %2: папка с таким именем уже существует");
    QTest::newRow("copy a missing folder") << QStringLiteral("copy missing")
                                           << QStringLiteral("Не удалось скопировать папку %1 в %2: папка не найдена");
    QTest::newRow("copy onto an existing folder")
        << QStringLiteral("copy onto") << QStringLiteral("Не удалось скопировать папку %1 в %2: папка с таким именем уже существует");
    QTest::newRow("delete a file as a folder") << QStringLiteral("delete folder")
                                               << QStringLiteral("Не удалось удалить папку %1: это не папка");
    QTest::newRow("delete a folder as a file") << QStringLiteral("delete file")
                                               << QStringLiteral("Не удалось удалить файл %1: это папка");
    // The target y.strc already exists in T, so the rename must refuse rather than overwrite it.
    QTest::newRow("rename onto an existing file") << QStringLiteral("rename") << QStringLiteral("Не удалось переименовать файл %1 в %2");
}

void TestQtFileSystem::failures()
{
    QFETCH(QString, operation);
    QFETCH(QString, message);
    // Every row starts from the same three entries, which the final Tree check expects back
    // unchanged.
    WriteAll(Path(QStringLiteral("file")), "f");
    WriteAll(Path(QStringLiteral("S/x.strc")), "x");
    WriteAll(Path(QStringLiteral("T/y.strc")), "y");
    const QString file = Path(QStringLiteral("file"));
    const QString s = Path(QStringLiteral("S"));
    const QString t = Path(QStringLiteral("T"));
    const QString missing = Path(QStringLiteral("missing"));
    QString expected;
    try {
        if (operation == QLatin1String("create")) {
            // expected is set before the call, because the call throws and nothing after it in
            // this branch runs.
            expected = message.arg(Shown(file + QStringLiteral("/sub")));
            // file is a plain file, so no folder can be made beneath it.
            FFs.CreateFolder(file + QStringLiteral("/sub"));
        } else if (operation == QLatin1String("move missing")) {
            expected = message.arg(Shown(missing), Shown(t));
            FFs.MoveFolder(missing, t);
        } else if (operation == QLatin1String("move onto")) {
            expected = message.arg(Shown(s), Shown(t));
            // T already exists and holds y.strc, so moving S onto it must fail instead of merging
            // into it or replacing it.
            FFs.MoveFolder(s, t);
        } else if (operation == QLatin1String("copy missing")) {
            expected = message.arg(Shown(missing), Shown(t));
            FFs.CopyFolder(missing, t);
        } else if (operation == QLatin1String("copy onto")) {
            expected = message.arg(Shown(s), Shown(t));
            FFs.CopyFolder(s, t);
        } else if (operation == QLatin1String("delete folder")) {
            expected = message.arg(Shown(file));
            FFs.DeleteFolder(file);
        } else if (operation == QLatin1String("delete file")) {
            expected = message.arg(Shown(s));
            // S is a folder, so DeleteFile must refuse it and leave S/x.strc in place.
            FFs.DeleteFile(s);
        } else {
            expected = message.arg(Shown(s + QStringLiteral("/x.strc")), Shown(t + QStringLiteral("/y.strc")));
            FFs.RenameFile(s + QStringLiteral("/x.strc"), t + QStringLiteral("/y.strc"));
        }
        // Reached only if the operation returned without throwing.
        QFAIL("no error");
    } catch (const EFileError &e) {
        // startsWith lets the message continue with further detail after the fixed part; on a
        // mismatch the actual message is printed.
        QVERIFY2(e.Message().startsWith(expected), qPrintable(e.Message()));
    }
    // Nothing was changed by the failed operation.
    QCOMPARE(Tree(FTemp->path()), (QStringList{QStringLiteral("S"), QStringLiteral("S/x.strc"), QStringLiteral("T"),
                                               QStringLiteral("T/y.strc"), QStringLiteral("file")}));
    // The bytes of T/y.strc are checked as well, since Tree compares only names.
    QCOMPARE(ReadAll(Path(QStringLiteral("T/y.strc"))), QByteArray("y"));
}

void TestQtFileSystem::copyFailureLeavesNoHalfCopy()
{
    WriteAll(Path(QStringLiteral("S/a.strc")), "a");
    WriteAll(Path(QStringLiteral("S/sub/b.strc")), "b");
    // A link to nothing cannot be copied.
    QVERIFY(QFile::link(Path(QStringLiteral("nowhere")), Path(QStringLiteral("S/z.strc"))));
    try {
        // The failure comes from one entry among files that can be copied, so this checks that a
        // copy stopping partway leaves nothing behind.
        FFs.CopyFolder(Path(QStringLiteral("S")), Path(QStringLiteral("S_")));
        QFAIL("no error");
    } catch (const EFileError &e) {
        QVERIFY2(e.Message().startsWith(QStringLiteral("Не удалось скопировать папку %1 в %2: ")
                                            .arg(Shown(Path(QStringLiteral("S"))), Shown(Path(QStringLiteral("S_"))))),
                 qPrintable(e.Message()));
        // Besides the two folders, the message names the entry that could not be copied.
        QVERIFY2(e.Message().contains(Shown(Path(QStringLiteral("S/z.strc")))), qPrintable(e.Message()));
    }
    // No partial S_ remains after the failure.
    QVERIFY(!QFileInfo::exists(Path(QStringLiteral("S_"))));
    // The source folder keeps its content.
    QCOMPARE(ReadAll(Path(QStringLiteral("S/sub/b.strc"))), QByteArray("b"));
}

void TestQtFileSystem::reasonsInWords_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message");
    // Each message is compared in full, so the text after the colon has to match exactly.
    QTest::newRow("create under a file") << QStringLiteral("create")
                                         << QStringLiteral("Не удалось создать папку %1: Часть пути — не папка");
    QTest::newRow("move into a missing folder")
        << QStringLiteral("move") << QStringLiteral("Не удалось переместить папку %1 в %2: Файл или папка не найдены");
    QTest::newRow("rename into a missing folder")
        << QStringLiteral("rename") << QStringLiteral("Не удалось переименовать файл %1 в %2: Файл или папка не найдены");
    // This row goes through ReadSmallFile rather than the file system class, and its message
    // quotes the path.
    QTest::newRow("read under a file") << QStringLiteral("read")
                                       << QStringLiteral("Не удалось прочитать файл \"%1\": Часть пути — не папка");
}

// The system's reason reaches the message in words, never in the system's
// English nor left out.
void TestQtFileSystem::reasonsInWords()
{
    QFETCH(QString, operation);
    QFETCH(QString, message);
    WriteAll(Path(QStringLiteral("file")), "f");
    WriteAll(Path(QStringLiteral("S/x.strc")), "x");
    const QString file = Path(QStringLiteral("file"));
    const QString s = Path(QStringLiteral("S"));
    const QString missing = Path(QStringLiteral("missing"));
    QString expected;
    try {
        if (operation == QLatin1String("create")) {
            expected = message.arg(Shown(file + QStringLiteral("/sub")));
            FFs.CreateFolder(file + QStringLiteral("/sub"));
        } else if (operation == QLatin1String("move")) {
            expected = message.arg(Shown(s), Shown(missing + QStringLiteral("/T")));
            // The target's parent folder does not exist, so the system's not-found reason is what
            // must be reported.
            FFs.MoveFolder(s, missing + QStringLiteral("/T"));
        } else if (operation == QLatin1String("rename")) {
            expected = message.arg(Shown(s + QStringLiteral("/x.strc")), Shown(missing + QStringLiteral("/y.strc")));
            FFs.RenameFile(s + QStringLiteral("/x.strc"), missing + QStringLiteral("/y.strc"));
        } else {
            expected = message.arg(Shown(file + QStringLiteral("/x.strc")));
            // The returned content is dropped; only the thrown error matters here.
            ReadSmallFile(file + QStringLiteral("/x.strc"));
        }
        QFAIL("no error");
    } catch (const EFileError &e) {
        // An exact comparison: nothing may follow the expected text.
        QCOMPARE(e.Message(), expected);
    }
}

// The macro needs only the class declaration, so the slots defined below it still run; it builds a
// main without a GUI application.
QTEST_GUILESS_MAIN(TestQtFileSystem)
// A pipe and a link to an endless device are not copied: reading them would
// wait for a writer or run for ever.
void TestQtFileSystem::copySkipsWhatIsNoFile()
{
    WriteAll(Path(QStringLiteral("S/x.strc")), "x");
    // mkfifo from sys/stat.h makes a named pipe readable and writable only by its owner, so this
    // slot needs a POSIX system.
    QCOMPARE(mkfifo(QFile::encodeName(Path(QStringLiteral("S/pipe.strc"))).constData(), 0600), 0);
    // Unlike the link in copyFailureLeavesNoHalfCopy, this one points at something that exists, so
    // it must be left out for what it points to, not for being broken.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), Path(QStringLiteral("S/zero.strc"))));
    FFs.CopyFolder(Path(QStringLiteral("S")), Path(QStringLiteral("S_")));
    // Only the regular file arrives, and the pipe and the link are left out without an error.
    QCOMPARE(Tree(Path(QStringLiteral("S_"))), QStringList{QStringLiteral("x.strc")});
}

// A folder that is a link: the link goes, the files of its target stay.
void TestQtFileSystem::deleteFolderLink()
{
    WriteAll(Path(QStringLiteral("T/z.strc")), "z");
    WriteAll(Path(QStringLiteral("T/sub/y.txt")), "y");
    // L is a symbolic link to the folder T.
    QVERIFY(QFile::link(Path(QStringLiteral("T")), Path(QStringLiteral("L"))));
    FFs.DeleteFolder(Path(QStringLiteral("L")));
    // exists follows the link and would be false for a dangling L left behind after T's files were
    // deleted, so isSymLink checks the link itself.
    QVERIFY(!QFileInfo(Path(QStringLiteral("L"))).isSymLink());
    QVERIFY(!QFileInfo::exists(Path(QStringLiteral("L"))));
    // T keeps every file, so the deletion did not pass through the link into its target.
    QCOMPARE(Tree(Path(QStringLiteral("T"))),
             (QStringList{QStringLiteral("sub"), QStringLiteral("sub/y.txt"), QStringLiteral("z.strc")}));
}

#include "tst_QtFileSystem.moc"
