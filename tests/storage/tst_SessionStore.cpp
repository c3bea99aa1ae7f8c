/*
 * Drives TSessionStore against a real temporary data folder, passing in a TFakeFileSystem. The
 * fake can be told to fail named operations through Failing and records its calls, which CallsOf
 * returns as "Op: from -> to" strings. `init` builds a fresh data folder, fake and store before
 * every test, and `cleanup` tears them down in reverse order. Tests prepare files directly,
 * through WriteAll or TLSResult::SaveToFile, then call the store and read the results back with
 * Key, FileNames and ReadAll. Together they cover listing, loading, name checks, session and
 * result operations, the hidden temporary folders and the removal of leftovers.
 */
#include "FakeFileSystem.h"
#include "LocaleGuard.h"

#include "base/AppError.h"
#include "storage/LSResult.h"
#include "storage/SessionStore.h"

#include "FileHelpers.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// Lines are split on CRLF, and the value after "AKey=" on the first matching line is returned. A
// missing key and an empty value both give an empty string.
QString Key(const QString &AFile, const QString &AKey)
{
    // The value of a key in a file this program wrote.
    const QString text = QString::fromUtf8(ReadAll(AFile));
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(AKey + QLatin1Char('=')))
            return line.mid(AKey.size() + 1);
    return QString();
}

QStringList FileNames(const QString &AFolder)
{
    // Only files are listed, hidden ones included, so a ".strc" file from an empty description
    // shows up. Subfolders are left out, and the result is sorted by name.
    QStringList names = QDir(AFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return names;
}

// Builds a two-reflector run whose first distance is 10 and first time is ATimeMs. FinalTimeMs is
// derived from these times, and loadSession expects 2500 for ATimeMs 2500.
std::unique_ptr<TLSResult> Record(const QString &ADescr, TAlphaColor AColor = 0xFFFF0000u, double ATimeMs = 1000)
{
    auto r = std::make_unique<TLSResult>();
    r->Descr = ADescr;
    r->ReflectorCount = 2;
    r->ReflectorDistances[0] = 10;
    r->ReflectorTimesMs[0] = ATimeMs;
    r->RecalcFinalTimeMs();
    r->Color = AColor;
    return r;
}

} // namespace

class TestSessionStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void paths();
    void listSessions();
    void listSessionsOfMissingFolder();
    void listResultFilesOrder_data();
    void listResultFilesOrder();
    void listResultFilesOnlyDirectlyInside();
    void loadSession();
    void loadSessionSkipsUnreadableFiles();
    void loadSessionOfMissingFolder();
    void sessionNameCheck_data();
    void sessionNameCheck();
    void createSession();
    void createSessionFails();
    void renameSession();
    void copySession();
    void deleteSession();
    void sessionOperationFailures_data();
    void sessionOperationFailures();
    void resultNameCheck_data();
    void resultNameCheck();
    void saveResult();
    void deleteResultFile();
    void replaceColourOnly();
    void replaceRename();
    void replaceCaseOnlyOnCaseBlindSystem();
    void replaceEmptyName();
    void replaceFailedWriteKeepsOldFile();
    void loadSessionSkipsWhatIsNoFile();
    void damagedRunIsNeverWritten();
    void upperCaseExtension();
    void saveIntoMissingSession();
    void copySessionThroughHiddenFolder();
    void deleteSessionThroughHiddenFolder();
    void deleteSessionLink();
    void removeStaleTemporaries();

private:
    std::unique_ptr<QTemporaryDir> FTemp;
    // The store keeps the fake file system it is given, so FFs must outlive FStore. This is why
    // cleanup resets the store first.
    std::unique_ptr<TFakeFileSystem> FFs;
    std::unique_ptr<TSessionStore> FStore;
    QString FDataPath;

    QString Folder(const QString &ASession) const { return FDataPath + QLatin1Char('/') + ASession; }
    // Writes straight to the store's file path, with none of SaveResult's checks. Tests use it on
    // sessions they never created with CreateSession.
    void Save(const QString &ASession, const TLSResult &R) { R.SaveToFile(FStore->ResultFile(ASession, R.Descr)); }
};

void TestSessionStore::init()
{
    FTemp = std::make_unique<QTemporaryDir>();
    QVERIFY(FTemp->isValid());
    FDataPath = FTemp->filePath(QStringLiteral("Gorvik.Quorvel02/Sessions"));
    QVERIFY(QDir().mkpath(FDataPath));
    FFs = std::make_unique<TFakeFileSystem>();
    // Each test gets its own store over an empty data folder, so no state carries over between
    // tests.
    FStore = std::make_unique<TSessionStore>(FDataPath, *FFs);
}

void TestSessionStore::cleanup()
{
    FStore.reset();
    FFs.reset();
    FTemp.reset();
}

void TestSessionStore::paths()
{
    QCOMPARE(FStore->DataPath(), FDataPath);
    QCOMPARE(FStore->SessionFolder(QStringLiteral("Трасса 1.5")), FDataPath + QStringLiteral("/Трасса 1.5"));
    QCOMPARE(FStore->ResultFile(QStringLiteral("S"), QStringLiteral("Изм_01")), FDataPath + QStringLiteral("/S/Изм_01.strc"));
    // An empty description still gets the ".strc" extension, which gives a hidden file on Unix.
    QCOMPARE(FStore->ResultFile(QStringLiteral("S"), QString()), FDataPath + QStringLiteral("/S/.strc"));
}

void TestSessionStore::listSessions()
{
    const QStringList names{QStringLiteral("Трасса 1.5"), QStringLiteral("b"), QStringLiteral("A"),
                            QStringLiteral(".точка"), QStringLiteral("2024_03_07")};
    for (const QString &n : names)
        QVERIFY(QDir().mkpath(Folder(n)));
    // A file beside the folders is no session.
    WriteAll(FDataPath + QStringLiteral("/file.strc"), "x");
    QStringList listed = FStore->ListSessions();
    // The order is the file system's; only the set is fixed.
    QStringList sorted = listed;
    sorted.sort();
    QStringList expected = names;
    expected.sort();
    QCOMPARE(sorted, expected);
    QVERIFY(FStore->SessionExists(QStringLiteral("Трасса 1.5")));
    // SessionExists matches the whole name, not a prefix.
    QVERIFY(!FStore->SessionExists(QStringLiteral("Трасса")));
}

void TestSessionStore::listSessionsOfMissingFolder()
{
    TSessionStore store(FTemp->filePath(QStringLiteral("missing")), *FFs);
    // A missing data folder gives an empty list instead of an error.
    QVERIFY(store.ListSessions().isEmpty());
}

void TestSessionStore::listResultFilesOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("order");
    // Case never decides; the locale puts its own script first.
    QTest::newRow("ru_RU") << QStringLiteral("ru_RU")
                           << QStringList{QStringLiteral(".strc"), QStringLiteral("Изм_01.strc"), QStringLiteral("изм_02.strc"),
                                          QStringLiteral("Изм_10.strc"), QStringLiteral("Я.strc"), QStringLiteral("A.strc"),
                                          QStringLiteral("b.strc")};
    QTest::newRow("en_US") << QStringLiteral("en_US")
                           << QStringList{QStringLiteral(".strc"), QStringLiteral("A.strc"), QStringLiteral("b.strc"),
                                          QStringLiteral("Изм_01.strc"), QStringLiteral("изм_02.strc"),
                                          QStringLiteral("Изм_10.strc"), QStringLiteral("Я.strc")};
}

void TestSessionStore::listResultFilesOrder()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, order);
    TLocaleGuard guard(locale);
    const QString s = QStringLiteral("S");
    // The empty name yields ".strc", which comes first under both locales. The rest are saved out
    // of order, so the listing must sort them itself.
    for (const char *name : {"Изм_10", "изм_02", "Изм_01", "b", "A", "", "Я"})
        Save(s, *Record(QString::fromUtf8(name)));
    // Neither file ends in the run extension, so neither appears. "Изм_01.strc.bak" shows that
    // only the last suffix counts.
    WriteAll(Folder(s) + QStringLiteral("/notes.txt"), "x");
    WriteAll(Folder(s) + QStringLiteral("/Изм_01.strc.bak"), "x");
    QStringList names;
    for (const QString &p : FStore->ListResultFiles(s)) {
        // Entries are full paths directly inside the session folder.
        QCOMPARE(QFileInfo(p).absolutePath(), Folder(s));
        names.append(QFileInfo(p).fileName());
    }
    QCOMPARE(names, order);
}

void TestSessionStore::listResultFilesOnlyDirectlyInside()
{
    const QString s = QStringLiteral("S");
    Save(s, *Record(QStringLiteral("top")));
    // A run file one level down in "sub" and a folder named "folder.strc" are both ignored,
    // leaving only "top".
    WriteAll(Folder(s) + QStringLiteral("/sub/deep.strc"), ReadAll(FStore->ResultFile(s, QStringLiteral("top"))));
    QVERIFY(QDir().mkpath(Folder(s) + QStringLiteral("/folder.strc")));
    QCOMPARE(FStore->ListResultFiles(s), QStringList{FStore->ResultFile(s, QStringLiteral("top"))});
}

void TestSessionStore::loadSession()
{
    TLocaleGuard locale(QStringLiteral("ru_RU"));
    const QString s = QStringLiteral("Трасса 1.5");
    for (const char *name : {"Изм_10", "изм_02", "Изм_01"})
        Save(s, *Record(QString::fromUtf8(name)));
    // The file name wins over what the file says.
    auto other = Record(QStringLiteral("Что-то другое"), 0xFF0000FFu, 2500);
    // The file is named "Файл" but its header says "Что-то другое". After loading, the description
    // follows the file name, while the colour and times come from the contents.
    other->SaveToFile(FStore->ResultFile(s, QStringLiteral("Файл")));

    int made = 0;
    const TSessionLoad load = FStore->LoadSession(s, [&made] {
        ++made;
        auto r = std::make_unique<TLSResult>();
        r->ReflectorCount = 5;
        return r;
    });
    // The factory is called once per file, four times here. Each made result is then filled from
    // its file.
    QCOMPARE(made, 4);
    QVERIFY(load.SkippedFiles.isEmpty());
    QVERIFY(load.SkippedMessage().isEmpty());
    QStringList descrs;
    for (const auto &r : load.Results)
        descrs.append(r->Descr);
    QCOMPARE(descrs, (QStringList{QStringLiteral("Изм_01"), QStringLiteral("изм_02"), QStringLiteral("Изм_10"),
                                  QStringLiteral("Файл")}));
    const TLSResult &f = *load.Results[3];
    QCOMPARE(f.Color, 0xFF0000FFu);
    QCOMPARE(f.FinalTimeMs, 2500.0);
    // The factory's ReflectorCount of 5 is replaced by the file's 2.
    QCOMPARE(f.ReflectorCount, 2);
}

void TestSessionStore::loadSessionSkipsUnreadableFiles()
{
    const QString s = QStringLiteral("S");
    Save(s, *Record(QStringLiteral("a")));
    Save(s, *Record(QStringLiteral("d")));
    // "b" holds a colour that cannot be read, and "c" claims 500 reflectors. Both are skipped,
    // while "a" and "d" still load in order.
    WriteAll(FStore->ResultFile(s, QStringLiteral("b")), "[Header]\r\nColor=не цвет\r\n");
    WriteAll(FStore->ResultFile(s, QStringLiteral("c")), "[Header]\r\nReflectorCount=500\r\n");
    const TSessionLoad load = FStore->LoadSession(s, [] { return std::make_unique<TLSResult>(); });
    QCOMPARE(load.Results.size(), std::size_t(2));
    QCOMPARE(load.Results[0]->Descr, QStringLiteral("a"));
    QCOMPARE(load.Results[1]->Descr, QStringLiteral("d"));
    QCOMPARE(load.SkippedFiles, (QStringList{QStringLiteral("b.strc"), QStringLiteral("c.strc")}));
    QCOMPARE(load.SkippedErrors.size(), 2);
    QVERIFY(load.SkippedErrors[0].contains(QStringLiteral("b.strc")));
    // The message is a heading followed by the skipped file names, each on its own line, joined
    // with CRLF.
    QCOMPARE(load.SkippedMessage(),
             QStringLiteral("Не удалось прочитать файлы измерений, они пропущены:\r\nb.strc\r\nc.strc"));
    // Nothing is written while loading.
    QCOMPARE(ReadAll(FStore->ResultFile(s, QStringLiteral("b"))), QByteArray("[Header]\r\nColor=не цвет\r\n"));
}

void TestSessionStore::loadSessionOfMissingFolder()
{
    // Loading a session folder that is not there gives no results and no skipped files, and raises
    // no error.
    const TSessionLoad load = FStore->LoadSession(QStringLiteral("нет"), [] { return std::make_unique<TLSResult>(); });
    QVERIFY(load.Results.empty());
    QVERIFY(load.SkippedFiles.isEmpty());
}

void TestSessionStore::sessionNameCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("check");
    QTest::newRow("free") << QStringLiteral("Трасса 1.5") << int(TNameCheck::ncFree);
    // Per these rows, the empty name and "." both name the existing sessions folder, so they count
    // as taken. A slash makes a name invalid even when the path it names exists, as "S/sub" does.
    QTest::newRow("empty names the sessions folder") << QString() << int(TNameCheck::ncTaken);
    QTest::newRow("taken") << QStringLiteral("S") << int(TNameCheck::ncTaken);
    QTest::newRow("slash") << QStringLiteral("a/b") << int(TNameCheck::ncInvalid);
    QTest::newRow("slash alone") << QStringLiteral("/") << int(TNameCheck::ncInvalid);
    QTest::newRow("slash into an existing folder") << QStringLiteral("S/sub") << int(TNameCheck::ncInvalid);
    QTest::newRow("colon") << QStringLiteral("C:") << int(TNameCheck::ncInvalid);
    QTest::newRow("blanks and points") << QStringLiteral(" . ... ") << int(TNameCheck::ncFree);
    QTest::newRow("point names the sessions folder") << QStringLiteral(".") << int(TNameCheck::ncTaken);
}

void TestSessionStore::sessionNameCheck()
{
    QFETCH(QString, name);
    QFETCH(int, check);
    // "S" and "S/sub" are created for every row, so "S" is taken and "S/sub" is an existing path.
    QVERIFY(QDir().mkpath(Folder(QStringLiteral("S/sub"))));
    QCOMPARE(int(FStore->CheckNewSessionName(name)), check);
}

void TestSessionStore::createSession()
{
    FStore->CreateSession(QStringLiteral("2024_03_07"));
    QVERIFY(QFileInfo(Folder(QStringLiteral("2024_03_07"))).isDir());
    QCOMPARE(FStore->ListSessions(), QStringList{QStringLiteral("2024_03_07")});

    // Missing parents are created too.
    TSessionStore deep(FTemp->filePath(QStringLiteral("a/b/c")), *FFs);
    // The data path "a/b/c" does not exist yet, and the store creates it along with the session.
    deep.CreateSession(QStringLiteral("S"));
    QVERIFY(QFileInfo(FTemp->filePath(QStringLiteral("a/b/c/S"))).isDir());
}

void TestSessionStore::createSessionFails()
{
    // A file where the sessions folder should be.
    const QString blocked = FTemp->filePath(QStringLiteral("blocked"));
    // A plain file sits at the data path, so the session folder cannot be made under it.
    WriteAll(blocked, "x");
    TSessionStore store(blocked, *FFs);
    try {
        store.CreateSession(QStringLiteral("S"));
        QFAIL("no error");
    } catch (const EFileError &e) {
        // The message names the folder that could not be made, in native separators.
        QCOMPARE(e.Message(), QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(blocked + QStringLiteral("/S"))));
    }
}

void TestSessionStore::renameSession()
{
    Save(QStringLiteral("abc"), *Record(QStringLiteral("Изм_01")));
    FStore->RenameSession(QStringLiteral("abc"), QStringLiteral("Трасса"));
    QVERIFY(!QFileInfo::exists(Folder(QStringLiteral("abc"))));
    QCOMPARE(FileNames(Folder(QStringLiteral("Трасса"))), QStringList{QStringLiteral("Изм_01.strc")});
}

void TestSessionStore::copySession()
{
    Save(QStringLiteral("S"), *Record(QStringLiteral("Изм_01")));
    Save(QStringLiteral("S"), *Record(QString()));
    WriteAll(Folder(QStringLiteral("S")) + QStringLiteral("/sub/note.txt"), "note");
    // The copy includes hidden files like ".strc" and subfolders, and the source keeps all its
    // files.
    FStore->CopySession(QStringLiteral("S"), QStringLiteral("S_"));
    for (const QString &s : {QStringLiteral("S"), QStringLiteral("S_")})
        QCOMPARE(FileNames(Folder(s)), (QStringList{QStringLiteral(".strc"), QStringLiteral("Изм_01.strc")}));
    QCOMPARE(ReadAll(Folder(QStringLiteral("S_")) + QStringLiteral("/Изм_01.strc")),
             ReadAll(Folder(QStringLiteral("S")) + QStringLiteral("/Изм_01.strc")));
    QCOMPARE(ReadAll(Folder(QStringLiteral("S_")) + QStringLiteral("/sub/note.txt")), QByteArray("note"));
}

void TestSessionStore::deleteSession()
{
    Save(QStringLiteral("S"), *Record(QStringLiteral("Изм_01")));
    WriteAll(Folder(QStringLiteral("S")) + QStringLiteral("/sub/note.txt"), "note");
    Save(QStringLiteral("T"), *Record(QStringLiteral("Изм_01")));
    FStore->DeleteSession(QStringLiteral("S"));
    QCOMPARE(FStore->ListSessions(), QStringList{QStringLiteral("T")});
    // The empty name would be the sessions folder itself.
    FStore->DeleteSession(QString());
    QVERIFY(QFileInfo(FDataPath).isDir());
    QCOMPARE(FStore->ListSessions(), QStringList{QStringLiteral("T")});
}

void TestSessionStore::sessionOperationFailures_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("move") << QStringLiteral("MoveFolder");
    QTest::newRow("copy") << QStringLiteral("CopyFolder");
    QTest::newRow("delete") << QStringLiteral("DeleteFolder");
}

void TestSessionStore::sessionOperationFailures()
{
    QFETCH(QString, operation);
    Save(QStringLiteral("S"), *Record(QStringLiteral("Изм_01")));
    // The fake fails the one operation named in the row. Its message "Сбой <operation>" comes
    // through the store unchanged, and "S" is still the only session afterwards.
    FFs->Failing.insert(operation);
    try {
        if (operation == QLatin1String("MoveFolder"))
            FStore->RenameSession(QStringLiteral("S"), QStringLiteral("T"));
        else if (operation == QLatin1String("CopyFolder"))
            FStore->CopySession(QStringLiteral("S"), QStringLiteral("T"));
        else
            FStore->DeleteSession(QStringLiteral("S"));
        QFAIL("no error");
    } catch (const EFileError &e) {
        QCOMPARE(e.Message(), QStringLiteral("Сбой %1").arg(operation));
    }
    QCOMPARE(FStore->ListSessions(), QStringList{QStringLiteral("S")});
}

void TestSessionStore::resultNameCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("check");
    QTest::newRow("free") << QStringLiteral("Изм_03") << int(TNameCheck::ncFree);
    QTest::newRow("taken") << QStringLiteral("Изм_02") << int(TNameCheck::ncTaken);
    QTest::newRow("taken, latin case") << QStringLiteral("TEST01") << int(TNameCheck::ncTaken);
    QTest::newRow("cyrillic case is another name") << QStringLiteral("ИЗМ_02") << int(TNameCheck::ncFree);
    // "Битый" is on disk but not in the list, as a run that failed to load would be. The check
    // must still report it taken, so that file is not overwritten.
    QTest::newRow("file not in the list") << QStringLiteral("Битый") << int(TNameCheck::ncTaken);
    QTest::newRow("empty") << QString() << int(TNameCheck::ncFree);
    QTest::newRow("slash") << QStringLiteral("A/B") << int(TNameCheck::ncInvalid);
    QTest::newRow("colon") << QStringLiteral("a:b") << int(TNameCheck::ncInvalid);
}

void TestSessionStore::resultNameCheck()
{
    QFETCH(QString, name);
    QFETCH(int, check);
    const QString s = QStringLiteral("S");
    TResultList list;
    for (const char *n : {"Изм_01", "Изм_02", "test01"}) {
        list.push_back(Record(QString::fromUtf8(n)));
        Save(s, *list.back());
    }
    // A file that did not load is not in the list but must not be overwritten.
    WriteAll(FStore->ResultFile(s, QStringLiteral("Битый")), "[Header]\r\nColor=?\r\n");
    QCOMPARE(int(FStore->CheckNewResultName(list, s, name)), check);
    // ResultNameTaken is true exactly when CheckNewResultName reports ncTaken, and false for both
    // free and invalid names.
    QCOMPARE(FStore->ResultNameTaken(list, s, name), check == int(TNameCheck::ncTaken));
}

void TestSessionStore::saveResult()
{
    auto r = Record(QStringLiteral("Изм_01"), 0xFF008000u);
    QVERIFY(QDir().mkpath(Folder(QStringLiteral("Трасса 1.5"))));
    FStore->SaveResult(QStringLiteral("Трасса 1.5"), *r);
    const QString file = Folder(QStringLiteral("Трасса 1.5")) + QStringLiteral("/Изм_01.strc");
    QCOMPARE(Key(file, QStringLiteral("Descr")), QStringLiteral("Изм_01"));
    // The colour is stored as a name: 0xFF008000 is written as "Green".
    QCOMPARE(Key(file, QStringLiteral("Color")), QStringLiteral("Green"));
    QVERIFY(FStore->ResultFileExists(QStringLiteral("Трасса 1.5"), QStringLiteral("Изм_01")));
}

void TestSessionStore::deleteResultFile()
{
    const QString s = QStringLiteral("S");
    Save(s, *Record(QStringLiteral("a")));
    // The second call finds no file and does nothing. A failed delete throws and leaves "b.strc"
    // in place, so a caller that catches the error still has the run.
    FStore->DeleteResultFile(s, QStringLiteral("a"));
    QVERIFY(FileNames(Folder(s)).isEmpty());
    // Gone already: nothing to do.
    FStore->DeleteResultFile(s, QStringLiteral("a"));
    // A failure (a read-only session) is raised: the run must stay listed.
    Save(s, *Record(QStringLiteral("b")));
    FFs->Failing.insert(QStringLiteral("DeleteFile"));
    QVERIFY_THROWS_EXCEPTION(EFileError, FStore->DeleteResultFile(s, QStringLiteral("b")));
    QCOMPARE(FileNames(Folder(s)), QStringList{QStringLiteral("b.strc")});
}

void TestSessionStore::replaceColourOnly()
{
    const QString s = QStringLiteral("S");
    auto old = Record(QStringLiteral("Изм_01"), 0xFFFF0000u);
    Save(s, *old);
    auto edited = Record(QStringLiteral("Изм_01"), 0xFF0000FFu);
    // The name is the same, so the one file is rewritten in place with the new colour and
    // DeleteFile is never called.
    FStore->ReplaceResult(s, old->Descr, *edited);
    QCOMPARE(FileNames(Folder(s)), QStringList{QStringLiteral("Изм_01.strc")});
    QCOMPARE(Key(FStore->ResultFile(s, QStringLiteral("Изм_01")), QStringLiteral("Color")), QStringLiteral("Blue"));
    QVERIFY(FFs->CallsOf(QStringLiteral("DeleteFile")).isEmpty());
}

void TestSessionStore::replaceRename()
{
    const QString s = QStringLiteral("S");
    auto old = Record(QStringLiteral("test01"), 0xFFFF0000u, 1234);
    Save(s, *old);
    Save(s, *Record(QStringLiteral("other")));
    auto edited = Record(QStringLiteral("TEST01"), 0xFFFF0000u, 1234);
    // On a case-sensitive file system, "TEST01" is a new file, so the new file is written first
    // and then exactly one DeleteFile removes "test01.strc". The times come back with three
    // decimals, as "1234.000".
    FStore->ReplaceResult(s, old->Descr, *edited);
    QCOMPARE(FileNames(Folder(s)), (QStringList{QStringLiteral("TEST01.strc"), QStringLiteral("other.strc")}));
    const QString file = FStore->ResultFile(s, QStringLiteral("TEST01"));
    QCOMPARE(Key(file, QStringLiteral("Descr")), QStringLiteral("TEST01"));
    QCOMPARE(Key(file, QStringLiteral("t0")), QStringLiteral("1234.000"));
    // The old file went only after the new one was there.
    QCOMPARE(FFs->CallsOf(QStringLiteral("DeleteFile")), QStringList{QStringLiteral("DeleteFile: ") + FStore->ResultFile(s, QStringLiteral("test01"))});
}

void TestSessionStore::replaceCaseOnlyOnCaseBlindSystem()
{
    const QString s = QStringLiteral("S");
    // On a case-blind file system the old and new names are the same file, so deleting the old one
    // would delete the new. Instead the store does one RenameFile and no delete.
    FFs->CaseInsensitive = true;
    auto old = Record(QStringLiteral("test01"), 0xFFFF0000u);
    Save(s, *old);
    auto edited = Record(QStringLiteral("TEST01"), 0xFF0000FFu);
    FStore->ReplaceResult(s, old->Descr, *edited);
    // The one file was rewritten and renamed, never deleted.
    QVERIFY(FFs->CallsOf(QStringLiteral("DeleteFile")).isEmpty());
    QCOMPARE(FFs->CallsOf(QStringLiteral("RenameFile")).size(), 1);
    QCOMPARE(FileNames(Folder(s)), QStringList{QStringLiteral("TEST01.strc")});
    const QString file = FStore->ResultFile(s, QStringLiteral("TEST01"));
    QCOMPARE(Key(file, QStringLiteral("Descr")), QStringLiteral("TEST01"));
    QCOMPARE(Key(file, QStringLiteral("Color")), QStringLiteral("Blue"));
}

void TestSessionStore::replaceEmptyName()
{
    const QString s = QStringLiteral("S");
    auto old = Record(QStringLiteral("Изм_01"));
    Save(s, *old);
    auto edited = Record(QString());
    // Renaming to the empty name leaves only ".strc", which loads back with an empty description.
    FStore->ReplaceResult(s, old->Descr, *edited);
    QCOMPARE(FileNames(Folder(s)), QStringList{QStringLiteral(".strc")});
    const TSessionLoad load = FStore->LoadSession(s, [] { return std::make_unique<TLSResult>(); });
    QCOMPARE(load.Results.size(), std::size_t(1));
    QCOMPARE(load.Results[0]->Descr, QString());
}

void TestSessionStore::replaceFailedWriteKeepsOldFile()
{
    const QString s = QStringLiteral("S");
    auto old = Record(QStringLiteral("Изм_01"), 0xFFFF0000u);
    Save(s, *old);
    const QByteArray before = ReadAll(FStore->ResultFile(s, old->Descr));
    // A folder where the new file should go: the write fails.
    QVERIFY(QDir().mkpath(FStore->ResultFile(s, QStringLiteral("Новое"))));
    auto edited = Record(QStringLiteral("Новое"), 0xFF0000FFu);
    QVERIFY_THROWS_EXCEPTION(EFileError, FStore->ReplaceResult(s, old->Descr, *edited));
    QCOMPARE(ReadAll(FStore->ResultFile(s, old->Descr)), before);
    QVERIFY(FFs->CallsOf(QStringLiteral("DeleteFile")).isEmpty());
}

// A pipe, an endless device and an oversized file are skipped and
// reported, without waiting; the other runs load, a ".STRC" one under its
// real file name.
void TestSessionStore::loadSessionSkipsWhatIsNoFile()
{
    const QString s = QStringLiteral("S");
    Save(s, *Record(QStringLiteral("d")));
    QVERIFY(QFile::copy(FStore->ResultFile(s, QStringLiteral("d")), Folder(s) + QStringLiteral("/E.STRC")));
    // mkfifo makes "a.strc" a named pipe. Opening a pipe for reading can block until a writer
    // appears, so the loader must skip it without waiting.
    QCOMPARE(mkfifo(QFile::encodeName(FStore->ResultFile(s, QStringLiteral("a"))).constData(), 0600), 0);
    // "b.strc" is a link to an endless device, and "c.strc" is 2 MiB of ';'. Both are reported in
    // file-name order after "a.strc".
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), FStore->ResultFile(s, QStringLiteral("b"))));
    WriteAll(FStore->ResultFile(s, QStringLiteral("c")), QByteArray(2 * 1024 * 1024, ';'));
    const TSessionLoad load = FStore->LoadSession(s, [] { return std::make_unique<TLSResult>(); });
    QCOMPARE(load.SkippedFiles, (QStringList{QStringLiteral("a.strc"), QStringLiteral("b.strc"), QStringLiteral("c.strc")}));
    QCOMPARE(int(load.Results.size()), 2);
    QCOMPARE(load.Results[0]->Descr, QStringLiteral("d"));
    QCOMPARE(load.Results[0]->FileName, QStringLiteral("d.strc"));
    QCOMPARE(load.Results[1]->Descr, QStringLiteral("E"));
    // The copy under "E.STRC" loads with its description taken from the name, and FileName keeps
    // the upper-case extension as found.
    QCOMPARE(load.Results[1]->FileName, QStringLiteral("E.STRC"));
}

void TestSessionStore::damagedRunIsNeverWritten()
{
    const QString s = QStringLiteral("S");
    const QString file = FStore->ResultFile(s, QStringLiteral("Битый"));
    // The file stops after the first reflector time, so the run loads with Damaged set instead of
    // being skipped.
    const QByteArray cut = "[Header]\r\nReflectorCount=3\r\n[ReflectorDistances]\r\nd0=5\r\nd1=5\r\n"
                           "[ReflectorTimes]\r\nt0=1500\r\n";
    WriteAll(file, cut);
    TSessionLoad load = FStore->LoadSession(s, [] { return std::make_unique<TLSResult>(); });
    QCOMPARE(int(load.Results.size()), 1);
    TLSResult &damaged = *load.Results[0];
    QVERIFY(damaged.Damaged);
    damaged.Color = 0xFF0000FFu;
    // Neither saving nor replacing a damaged run writes anything. Both throw EFileError, whatever
    // was edited in memory.
    QVERIFY_THROWS_EXCEPTION(EFileError, FStore->SaveResult(s, damaged));
    auto edited = Record(QStringLiteral("Новое"));
    QVERIFY_THROWS_EXCEPTION(EFileError, FStore->ReplaceResult(s, damaged, *edited));
    // A copy of its values is no result either.
    auto copy = Record(QStringLiteral("Копия"));
    // AssignFrom carries the Damaged flag along, so a copy under a new name cannot be saved
    // either.
    copy->AssignFrom(damaged);
    copy->Descr = QStringLiteral("Копия");
    QVERIFY(copy->Damaged);
    QVERIFY_THROWS_EXCEPTION(EFileError, FStore->SaveResult(s, *copy));
    QCOMPARE(FileNames(Folder(s)), QStringList{QStringLiteral("Битый.strc")});
    // The damaged file is left byte for byte as it was, and no other file was written.
    QCOMPARE(ReadAll(file), cut);
    // The user can still delete it.
    FStore->DeleteResult(s, damaged);
    QVERIFY(FileNames(Folder(s)).isEmpty());
}

// A run in a file with an upper-case extension is saved, renamed and
// deleted under its real file name, never duplicated as "*.strc".
void TestSessionStore::upperCaseExtension()
{
    const QString s = QStringLiteral("S");
    auto original = Record(QStringLiteral("X"), 0xFFFF0000u);
    original->SaveToFile(Folder(s) + QStringLiteral("/X.STRC"));
    original->SaveToFile(Folder(s) + QStringLiteral("/Z.STRC"));
    TSessionLoad load = FStore->LoadSession(s, [] { return std::make_unique<TLSResult>(); });
    QCOMPARE(int(load.Results.size()), 2);
    TLSResult &x = *load.Results[0];
    TLSResult &z = *load.Results[1];

    x.Color = 0xFF0000FFu;
    // Saving a run loaded from "X.STRC" rewrites that file. No "X.strc" appears beside it.
    FStore->SaveResult(s, x);
    QCOMPARE(FileNames(Folder(s)), (QStringList{QStringLiteral("X.STRC"), QStringLiteral("Z.STRC")}));
    QCOMPARE(Key(Folder(s) + QStringLiteral("/X.STRC"), QStringLiteral("Color")), QStringLiteral("Blue"));

    auto renamed = Record(QStringLiteral("Y"));
    renamed->AssignFrom(x);
    renamed->Descr = QStringLiteral("Y");
    // The new name gets the ".strc" extension, and the old "X.STRC" file is removed.
    FStore->ReplaceResult(s, x, *renamed);
    QCOMPARE(FileNames(Folder(s)), (QStringList{QStringLiteral("Y.strc"), QStringLiteral("Z.STRC")}));

    // DeleteResult removes the file the run came from, "Z.STRC", not a path built from its
    // description.
    FStore->DeleteResult(s, z);
    QCOMPARE(FileNames(Folder(s)), QStringList{QStringLiteral("Y.strc")});
}

// A session deleted or renamed meanwhile (another window, the file
// manager) is not made again by a save.
void TestSessionStore::saveIntoMissingSession()
{
    const QString s = QStringLiteral("Ушла");
    auto r = Record(QStringLiteral("Изм_01"));
    try {
        // The session folder does not exist. SaveResult throws instead of creating it, and its
        // message starts with the session's name.
        FStore->SaveResult(s, *r);
        QFAIL("no error");
    } catch (const EFileError &e) {
        QVERIFY2(e.Message().startsWith(QStringLiteral("Сессии \"Ушла\" больше нет")), qPrintable(e.Message()));
    }
    // ReplaceResult also refuses, and afterwards the data folder holds no sessions.
    QVERIFY_THROWS_EXCEPTION(EFileError, FStore->ReplaceResult(s, QStringLiteral("Изм_00"), *r));
    QVERIFY(!QFileInfo::exists(Folder(s)));
    QVERIFY(FStore->ListSessions().isEmpty());
}

void TestSessionStore::copySessionThroughHiddenFolder()
{
    Save(QStringLiteral("S"), *Record(QStringLiteral("Изм_01")));
    FStore->CopySession(QStringLiteral("S"), QStringLiteral("S_"));
    const QStringList copies = FFs->CallsOf(QStringLiteral("CopyFolder"));
    const QStringList moves = FFs->CallsOf(QStringLiteral("MoveFolder"));
    QCOMPARE(copies.size(), 1);
    QCOMPARE(moves.size(), 1);
    // A copy goes into a temporary folder inside the data folder first. One MoveFolder then gives
    // it the final name, so a copy cut off midway never shows as a session.
    const QString temp = copies[0].section(QStringLiteral(" -> "), 1);
    QVERIFY2(TSessionStore::IsTemporarySessionFolder(QFileInfo(temp).fileName()), qPrintable(temp));
    QCOMPARE(QFileInfo(temp).absolutePath(), FDataPath);
    QCOMPARE(moves[0], QStringLiteral("MoveFolder: %1 -> %2").arg(temp, Folder(QStringLiteral("S_"))));

    // A copy cut off midway stays hidden; a session whose name begins with
    // a point is still listed.
    QVERIFY(QDir().mkpath(Folder(QStringLiteral(".~quorvel-Ab12cd"))));
    QVERIFY(QDir().mkpath(Folder(QStringLiteral(".~quorvel-Ab12cd-мой"))));
    QStringList listed = FStore->ListSessions();
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral(".~quorvel-Ab12cd-мой"), QStringLiteral("S"), QStringLiteral("S_")}));

    // A copy onto an existing name fails and leaves no hidden folder.
    QVERIFY_THROWS_EXCEPTION(EFileError, FStore->CopySession(QStringLiteral("S"), QStringLiteral("S_")));
    // The four folders left are S, S_ and the two made above. The failed copy left no temporary
    // folder behind.
    QCOMPARE(QDir(FDataPath).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);
}

void TestSessionStore::deleteSessionThroughHiddenFolder()
{
    Save(QStringLiteral("S"), *Record(QStringLiteral("Изм_01")));
    // Deleting first moves the session under a temporary name and then removes that folder.
    // Afterwards the data folder is empty.
    FStore->DeleteSession(QStringLiteral("S"));
    const QStringList moves = FFs->CallsOf(QStringLiteral("MoveFolder"));
    QCOMPARE(moves.size(), 1);
    const QString temp = moves[0].section(QStringLiteral(" -> "), 1);
    QVERIFY2(TSessionStore::IsTemporarySessionFolder(QFileInfo(temp).fileName()), qPrintable(temp));
    QCOMPARE(FFs->CallsOf(QStringLiteral("DeleteFolder")), QStringList{QStringLiteral("DeleteFolder: ") + temp});
    QVERIFY(QDir(FDataPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A session folder that is a link: the link goes, the files it led to stay.
void TestSessionStore::deleteSessionLink()
{
    const QString outside = FTemp->filePath(QStringLiteral("outside"));
    WriteAll(outside + QStringLiteral("/Изм_01.strc"), "keep");
    WriteAll(outside + QStringLiteral("/sub/note.txt"), "keep");
    // The session "L" is a link to a folder outside the data folder.
    QVERIFY(QFile::link(outside, Folder(QStringLiteral("L"))));
    QCOMPARE(FStore->ListSessions(), QStringList{QStringLiteral("L")});
    // Only the link is removed; the two files behind it keep their contents.
    FStore->DeleteSession(QStringLiteral("L"));
    QVERIFY(FStore->ListSessions().isEmpty());
    QCOMPARE(ReadAll(outside + QStringLiteral("/Изм_01.strc")), QByteArray("keep"));
    QCOMPARE(ReadAll(outside + QStringLiteral("/sub/note.txt")), QByteArray("keep"));
}

void TestSessionStore::removeStaleTemporaries()
{
    Save(QStringLiteral("S"), *Record(QStringLiteral("Изм_01")));
    // Of these entries, "Изм_02.strc.k3Jq9Z", "session.ini.aaaaaa", ".Zz09Aa.png" and the
    // temporary session folder are removed. "Изм_01.strc" and "заметки.txt" are kept.
    WriteAll(Folder(QStringLiteral("S")) + QStringLiteral("/Изм_02.strc.k3Jq9Z"), "cut");
    WriteAll(Folder(QStringLiteral("S")) + QStringLiteral("/session.ini.aaaaaa"), "cut");
    WriteAll(Folder(QStringLiteral("S")) + QStringLiteral("/заметки.txt"), "mine");
    WriteAll(FDataPath + QStringLiteral("/.Zz09Aa.png"), "cut");
    WriteAll(Folder(QStringLiteral(".~quorvel-Ab12cd")) + QStringLiteral("/Изм_01.strc"), "half copy");
    // A session that is a link leads elsewhere: nothing there is touched.
    const QString outside = FTemp->filePath(QStringLiteral("outside"));
    WriteAll(outside + QStringLiteral("/a.strc.bbbbbb"), "not ours");
    // The link "L" leads to "outside", whose file must survive although its name looks like a
    // leftover.
    QVERIFY(QFile::link(outside, Folder(QStringLiteral("L"))));

    // The return value counts the four removed leftovers. Entries found behind the link are
    // neither removed nor counted.
    QCOMPARE(FStore->RemoveStaleTemporaries(), 4);
    QCOMPARE(FileNames(Folder(QStringLiteral("S"))), (QStringList{QStringLiteral("Изм_01.strc"), QStringLiteral("заметки.txt")}));
    QStringList left = QDir(FDataPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, (QStringList{QStringLiteral("L"), QStringLiteral("S")}));
    QCOMPARE(ReadAll(outside + QStringLiteral("/a.strc.bbbbbb")), QByteArray("not ours"));
}

QTEST_GUILESS_MAIN(TestSessionStore)
#include "tst_SessionStore.moc"
