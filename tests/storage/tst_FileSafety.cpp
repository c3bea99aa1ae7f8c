#include "FileHelpers.h"

#include "base/AppError.h"
#include "storage/AtomicFile.h"
#include "storage/IniDocument.h"
#include "storage/LSResult.h"
#include "storage/LSUtils.h"
#include "storage/SessionConditions.h"
#include "storage/SmallFile.h"

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One kind of file the program reads and writes, by its own routines.
struct TFileKind
{
    std::function<void(const QString &AFileName)> Load;
    std::function<void(const QString &AFileName)> Save;
};

TFileKind Measurement()
{
    TFileKind k;
    k.Load = [](const QString &AFileName) {
        TLSResult r;
        r.LoadFromFile(AFileName);
    };
    k.Save = [](const QString &AFileName) {
        TLSResult r;
        r.Descr = QStringLiteral("Изм_01");
        r.ReflectorCount = 3;
        r.ReflectorDistances[0] = r.ReflectorDistances[1] = 5.0;
        r.ReflectorTimesMs[0] = r.ReflectorTimesMs[1] = 1000.0;
        r.SaveToFile(AFileName);
    };
    return k;
}

TFileKind Settings()
{
    TFileKind k;
    k.Load = [](const QString &AFileName) { TLSSettings(AFileName).Load(); };
    k.Save = [](const QString &AFileName) { TLSSettings(AFileName).Save(); };
    return k;
}

TFileKind Conditions()
{
    TFileKind k;
    k.Load = [](const QString &AFileName) { (void)TSessionConditions::Load(AFileName); };
    k.Save = [](const QString &AFileName) {
        TSessionConditions c;
        c.Track = QStringLiteral("Северная");
        c.Save(AFileName);
    };
    return k;
}

// The message of the EFileError the action raises; empty when it raises none.
QString FileErrorOf(const std::function<void()> &AAction)
{
    try {
        AAction();
    } catch (const EFileError &e) {
        return e.Message().isEmpty() ? QStringLiteral("?") : e.Message();
    }
    return QString();
}

bool IsLink(const QString &APath)
{
    struct stat st = {};
    return lstat(QFile::encodeName(APath).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The short lines of a file of AKeys keys, each line "kN=N".
QByteArray ShortLines(int AKeys, const char *AEol)
{
    QByteArray text("[Main]");
    text += AEol;
    for (int i = 0; i < AKeys; ++i)
        text += "k" + QByteArray::number(i) + "=" + QByteArray::number(i) + AEol;
    return text;
}

} // namespace

Q_DECLARE_METATYPE(TFileKind)

class TestFileSafety : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedRenameKeepsOldFile();
    void failedReplaceKeepsOldFile();
    void folderAtPathIsFileError_data();
    void folderAtPathIsFileError();
    void linkIsNotWrittenThrough_data();
    void linkIsNotWrittenThrough();
    void notRegularFilesAreRefused_data();
    void notRegularFilesAreRefused();
    void sizeCap();
    void megabyteOfShortLines_data();
    void megabyteOfShortLines();
    void temporaryNames_data();
    void temporaryNames();
    void removeStaleTemporaries();
};

// The rename that puts the new file in place fails (a folder holds the
// name): the error is raised, what held the name stays, and the new file
// does not remain under its temporary name.
void TestFileSafety::failedRenameKeepsOldFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Изм_01.strc"));
    QVERIFY(QDir().mkdir(name));
    const QString message = FileErrorOf([&] { WriteFileAtomically(name, "[Header]\r\n"); });
    QVERIFY2(message.startsWith(QStringLiteral("Не удалось записать файл \"%1\"").arg(QDir::toNativeSeparators(name))),
             qPrintable(message));
    QVERIFY(QFileInfo(name).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Изм_01.strc")});
}

void TestFileSafety::failedReplaceKeepsOldFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("отчёт.png"));
    WriteAll(name, "old");
    const QString message = FileErrorOf([&] { ReplaceFileWith(name, dir.filePath(QStringLiteral(".abcdef.png"))); });
    QVERIFY2(message.startsWith(QStringLiteral("Не удалось записать файл \"%1\"").arg(QDir::toNativeSeparators(name))),
             qPrintable(message));
    QCOMPARE(ReadAll(name), QByteArray("old"));
}

void TestFileSafety::folderAtPathIsFileError_data()
{
    QTest::addColumn<TFileKind>("kind");
    QTest::newRow("measurement") << Measurement();
    QTest::newRow("settings") << Settings();
    QTest::newRow("conditions") << Conditions();
}

// A name that exists but cannot be read as a file is an error, not an empty
// file: the session loader then skips it instead of listing an empty run.
void TestFileSafety::folderAtPathIsFileError()
{
    QFETCH(TFileKind, kind);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Изм_01.strc"));
    QVERIFY(QDir().mkdir(name));
    const QString message = FileErrorOf([&] { kind.Load(name); });
    QVERIFY2(message.contains(QDir::toNativeSeparators(name)), qPrintable(message));
    QVERIFY(FileErrorOf([&] { (void)TIniDocument::LoadFromFile(name); }).contains(QStringLiteral("папка")));
}

void TestFileSafety::linkIsNotWrittenThrough_data()
{
    folderAtPathIsFileError_data();
}

// A link in place of one of the program's files, to another file or to
// nowhere: the save refuses it, and neither the link nor what it leads to
// changes.
void TestFileSafety::linkIsNotWrittenThrough()
{
    QFETCH(TFileKind, kind);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("чужой.txt"));
    const QByteArray foreign("[Header]\r\nforeign=1\r\n");
    WriteAll(target, foreign);
    const QString link = dir.filePath(QStringLiteral("file.ini"));
    QVERIFY(QFile::link(target, link));

    QString message = FileErrorOf([&] { kind.Save(link); });
    QVERIFY2(message.startsWith(QStringLiteral("Не удалось записать файл \"%1\"").arg(QDir::toNativeSeparators(link))),
             qPrintable(message));
    QVERIFY(IsLink(link));
    QCOMPARE(ReadAll(target), foreign);

    const QString dangling = dir.filePath(QStringLiteral("dangling.ini"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("новый.txt")), dangling));
    message = FileErrorOf([&] { kind.Save(dangling); });
    QVERIFY2(!message.isEmpty(), "a save through a link to nowhere went through");
    QVERIFY(IsLink(dangling));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("новый.txt"))));
}

void TestFileSafety::notRegularFilesAreRefused_data()
{
    QTest::addColumn<TFileKind>("kind");
    QTest::addColumn<QString>("what");
    for (const QString &what : {QStringLiteral("fifo"), QStringLiteral("dev-zero")}) {
        QTest::newRow(qPrintable(QStringLiteral("measurement ") + what)) << Measurement() << what;
        QTest::newRow(qPrintable(QStringLiteral("settings ") + what)) << Settings() << what;
        QTest::newRow(qPrintable(QStringLiteral("conditions ") + what)) << Conditions() << what;
    }
}

// A pipe without a writer and an endless device: refused at once, with a
// message naming the file, instead of waiting or reading for ever.
void TestFileSafety::notRegularFilesAreRefused()
{
    QFETCH(TFileKind, kind);
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Изм_01.strc"));
    if (what == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), name));
    const QString message = FileErrorOf([&] { kind.Load(name); });
    QVERIFY2(message.startsWith(QStringLiteral("Не удалось прочитать файл \"%1\"").arg(QDir::toNativeSeparators(name))),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("не обычный файл")), qPrintable(message));
}

void TestFileSafety::sizeCap()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("big.strc"));
    QByteArray text = ShortLines(1, "\r\n");
    text.append(MaxSmallFileSize - text.size(), ';');
    WriteAll(name, text);
    QCOMPARE(ReadSmallFile(name).value_or(QByteArray()).size(), MaxSmallFileSize);
    WriteAll(name, text + ";");
    const QString message = FileErrorOf([&] { Measurement().Load(name); });
    QVERIFY2(message.startsWith(QStringLiteral("Не удалось прочитать файл \"%1\"").arg(QDir::toNativeSeparators(name))),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("1024 КиБ")), qPrintable(message));
    QVERIFY(!ReadSmallFile(dir.filePath(QStringLiteral("none.strc"))).has_value());
}

void TestFileSafety::megabyteOfShortLines_data()
{
    QTest::addColumn<QByteArray>("eol");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

// Close to the largest file read, in lines of a few characters: every key
// is read, whatever ends the lines.
void TestFileSafety::megabyteOfShortLines()
{
    QFETCH(QByteArray, eol);
    // Lines of about 13 characters: 70 000 keys fill most of 1 MiB.
    const int keys = 70000;
    const QByteArray text = ShortLines(keys, eol.constData());
    QVERIFY(text.size() > MaxSmallFileSize * 3 / 4 && text.size() <= MaxSmallFileSize);
    const TIniDocument doc = TIniDocument::FromUtf8(text);
    QCOMPARE(doc.KeyNames(QStringLiteral("Main")).size(), keys);
    QCOMPARE(doc.ReadString(QStringLiteral("Main"), QStringLiteral("k%1").arg(keys - 1)), QString::number(keys - 1));
}

void TestFileSafety::temporaryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("temporary");
    QTest::newRow("measurement save") << QStringLiteral("Изм_01.strc.aZ09xQ") << true;
    QTest::newRow("empty measurement name") << QStringLiteral(".strc.abcdef") << true;
    QTest::newRow("conditions save") << QStringLiteral("session.ini.Qw3rty") << true;
    QTest::newRow("csv export") << QStringLiteral("Сессия.csv.abc123") << true;
    QTest::newRow("png export") << QStringLiteral(".Ab12cd.png") << true;
    QTest::newRow("measurement") << QStringLiteral("Изм_01.strc") << false;
    QTest::newRow("five characters") << QStringLiteral("Изм_01.strc.abcde") << false;
    QTest::newRow("seven characters") << QStringLiteral("Изм_01.strc.abcdefg") << false;
    QTest::newRow("other extension") << QStringLiteral("photo.jpg.abcdef") << false;
    QTest::newRow("not a letter") << QStringLiteral("Изм_01.strc.abc-ef") << false;
    QTest::newRow("hidden png") << QStringLiteral(".chart.png") << false;
}

void TestFileSafety::temporaryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, temporary);
    QCOMPARE(IsStaleTemporaryName(name), temporary);
}

// What saves and exports left behind goes; the user's files, links and
// folders stay, whatever their names.
void TestFileSafety::removeStaleTemporaries()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("elsewhere/keep.strc.abcdef"));
    WriteAll(target, "target");
    for (const char *name : {"Изм_01.strc.aZ09xQ", "session.ini.Qw3rty", ".Ab12cd.png", "Изм_01.strc", "notes.txt"})
        WriteAll(dir.filePath(QString::fromUtf8(name)), "x");
    QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("link.strc.zzzzzz"))));
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("folder.strc.yyyyyy"))));
    // The names Qt gives an export's probe file are taken too.
    QTemporaryFile probe(dir.filePath(QStringLiteral(".XXXXXX.png")));
    QVERIFY(probe.open());
    probe.setAutoRemove(false);
    const QString probeName = QFileInfo(probe.fileName()).fileName();
    probe.close();
    QVERIFY2(IsStaleTemporaryName(probeName), qPrintable(probeName));

    QCOMPARE(RemoveStaleTemporaries(dir.path()), 4);
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, (QStringList{QStringLiteral("elsewhere"), QStringLiteral("folder.strc.yyyyyy"),
                                QStringLiteral("link.strc.zzzzzz"), QStringLiteral("notes.txt"),
                                QStringLiteral("Изм_01.strc")}));
    QCOMPARE(ReadAll(target), QByteArray("target"));
}

QTEST_GUILESS_MAIN(TestFileSafety)
#include "tst_FileSafety.moc"
