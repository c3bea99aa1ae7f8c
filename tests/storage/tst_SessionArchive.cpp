/*
 * Tests TSessionArchive, which exports a session folder to a ZIP file and imports such a file into
 * a sessions folder as a new session. A round trip and outside unzip tools check what Export
 * writes. Archives built by hand through RawZip, with any path and entry type, check that Import
 * refuses them with a message naming the archive and the entry and writes nothing. Parse and
 * ProposedName are tested on their own to show how a new session's name comes from the archive's
 * folder or from its file name, stepping past names already taken.
 */
#include "FileHelpers.h"

#include "base/AppError.h"
#include "storage/SessionArchive.h"
#include "storage/SmallFile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

// One entry of a hand-made archive: any path, any type, as a hostile
// archive may have.
struct TRawEntry
{
    // Type defaults to a regular file and LinkTarget to none, so most rows give only a path and
    // the data.
    TRawEntry(const QByteArray &APath, const QByteArray &AData, int AType = AE_IFREG,
              const QByteArray &ALinkTarget = QByteArray())
        : Path(APath), Data(AData), Type(AType), LinkTarget(ALinkTarget)
    {
    }
    QByteArray Path;
    QByteArray Data;
    // A libarchive file type constant such as AE_IFREG or AE_IFLNK.
    int Type;
    // Set on the entry only when not empty.
    QByteArray LinkTarget;
};

// The libarchive write callback: each block is appended to the QByteArray passed as client data,
// and the whole length is reported as written.
la_ssize_t Append(archive *, void *AOut, const void *ABuffer, size_t ALength)
{
    static_cast<QByteArray *>(AOut)->append(static_cast<const char *>(ABuffer), qsizetype(ALength));
    return la_ssize_t(ALength);
}

// A ZIP archive of exactly these entries, written without any check.
QByteArray RawZip(const QList<TRawEntry> &AEntries)
{
    QByteArray out;
    // The deleter frees the writer on every way out of the function.
    std::unique_ptr<archive, int (*)(archive *)> a(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(a.get());
    // A block size of 0 writes the output unpadded, so the bytes end where the ZIP ends.
    archive_write_set_bytes_per_block(a.get(), 0);
    // No open or close callbacks are needed; out collects everything through Append.
    archive_write_open(a.get(), &out, nullptr, Append, nullptr);
    // Entries go in exactly as given, in order, with nothing checked, normalised or merged, so
    // rows can hold absolute paths, .. parts, links and repeated names.
    for (const TRawEntry &r : AEntries) {
        std::unique_ptr<archive_entry, void (*)(archive_entry *)> e(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(e.get(), r.Path.constData());
        archive_entry_set_filetype(e.get(), unsigned(r.Type));
        archive_entry_set_perm(e.get(), 0644);
        if (!r.LinkTarget.isEmpty())
            archive_entry_set_symlink(e.get(), r.LinkTarget.constData());
        // The size is set even for empty data, so a link entry gets size 0.
        archive_entry_set_size(e.get(), r.Data.size());
        archive_write_header(a.get(), e.get());
        // Empty data is skipped, so no zero-length write is made.
        if (!r.Data.isEmpty())
            archive_write_data(a.get(), r.Data.constData(), size_t(r.Data.size()));
    }
    // Closing writes the rest of the ZIP, so out is complete only after this.
    archive_write_close(a.get());
    return out;
}

// The names in a folder, hidden ones too.
QStringList Listing(const QString &AFolder)
{
    // System is added so special entries such as pipes or broken links show too; sorting by name
    // lets lists compare directly.
    return QDir(AFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

// The Cyrillic name in Descr checks that UTF-8 bytes survive the round trip.
const QByteArray kRun1 = "[Main]\r\nDescr=Вектор01\r\nFinalTime=9945\r\n";
// The 3000 filler bytes give one run a far longer body than the other files.
const QByteArray kRun2 = QByteArray("[Main]\r\nDescr=B02\r\n") + QByteArray(3000, 'x');
const QByteArray kIni = "[Conditions]\r\nAirTemp=-7,5\r\n";

} // namespace

class TestSessionArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsEveryByte();
    void otherToolsReadTheArchive();
    void hostileArchiveRefused_data();
    void hostileArchiveRefused();
    void existingSessionNeverReplaced();
    void proposedName_data();
    void proposedName();
};

// The runs and session.ini come back byte for byte, with their times; what
// is no file of a session stays behind.
void TestSessionArchive::roundTripKeepsEveryByte()
{
    QTemporaryDir home1;
    QTemporaryDir home2;
    const QString session = home1.filePath(QStringLiteral("Сессия 1"));
    WriteAll(session + QStringLiteral("/Вектор01.strc"), kRun1);
    // The upper-case .STRC extension must still count as a run file.
    WriteAll(session + QStringLiteral("/B02.STRC"), kRun2);
    WriteAll(session + QStringLiteral("/session.ini"), kIni);
    // Neither this file nor the leftover with a suffix after .strc may reach the archive, as the
    // listing of the copy shows.
    WriteAll(session + QStringLiteral("/notes.txt"), "not a session file");
    WriteAll(session + QStringLiteral("/Вектор01.strc.a1B2c3"), "a cut-off save");
    // A fixed old time, so a restored modification time cannot match by having been written just
    // now.
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1700000000);
    {
        QFile f(session + QStringLiteral("/Вектор01.strc"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QString zip = home1.filePath(QStringLiteral("Сессия 1.zip"));
    TSessionArchive::Export(session, QStringLiteral("Сессия 1"), zip);

    const QString data2 = home2.filePath(QStringLiteral("sessions"));
    // The sessions folder of home2 does not exist yet, and Import must create it.
    TSessionArchive::Import(zip, data2, QStringLiteral("Сессия 1"));
    const QString copy = data2 + QStringLiteral("/Сессия 1");
    QCOMPARE(Listing(data2), QStringList{QStringLiteral("Сессия 1")});
    QCOMPARE(Listing(copy), (QStringList{QStringLiteral("B02.STRC"), QStringLiteral("session.ini"),
                                         QStringLiteral("Вектор01.strc")}));
    QCOMPARE(ReadAll(copy + QStringLiteral("/Вектор01.strc")), kRun1);
    QCOMPARE(ReadAll(copy + QStringLiteral("/B02.STRC")), kRun2);
    QCOMPARE(ReadAll(copy + QStringLiteral("/session.ini")), kIni);
    // The modification time comes back through the archive.
    QCOMPARE(QFileInfo(copy + QStringLiteral("/Вектор01.strc")).lastModified(), old);
    // The new session folder gets the same permissions as the sessions folder it lies in.
    QCOMPARE(QFileInfo(copy).permissions(), QFileInfo(data2).permissions());
}

// Any unzip tool lists the files under their Unicode names and finds their
// checksums right.
void TestSessionArchive::otherToolsReadTheArchive()
{
    QTemporaryDir home;
    const QString session = home.filePath(QStringLiteral("Трасса"));
    WriteAll(session + QStringLiteral("/Вектор01.strc"), kRun1);
    WriteAll(session + QStringLiteral("/session.ini"), kIni);
    const QString zip = home.filePath(QStringLiteral("t.zip"));
    TSessionArchive::Export(session, QStringLiteral("Трасса"), zip);

    // Info-ZIP's unzip tests every entry's checksum.
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // unzip is optional: without it only the Python check runs.
    if (!unzip.isEmpty()) {
        QProcess u;
        u.start(unzip, {QStringLiteral("-tq"), zip});
        QVERIFY(u.waitForFinished(60000));
        QCOMPARE(u.exitCode(), 0);
    }
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Python is needed for the listing of names and sizes, so without it the rest of the test is
    // skipped.
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    QProcess p;
    // The script asserts that every checksum is right, prints each entry as name=size in UTF-8,
    // then prints the bytes of one run read by its Cyrillic name.
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import sys, zipfile\n"
                                    "z = zipfile.ZipFile(sys.argv[1])\n"
                                    "assert z.testzip() is None\n"
                                    "for i in z.infolist():\n"
                                    "    sys.stdout.buffer.write((i.filename + '=' + str(i.file_size) + '\\n')"
                                    ".encode('utf-8'))\n"
                                    "sys.stdout.buffer.write(z.read('Трасса/Вектор01.strc'))\n"),
                     zip});
    QVERIFY(p.waitForFinished(60000));
    // An empty error stream means the script raised no assertion or decoding error.
    QCOMPARE(p.readAllStandardError(), QByteArray());
    QCOMPARE(p.exitCode(), 0);
    // The folder itself is listed first as an entry of size 0, then the files in archive order,
    // session.ini before Вектор01.strc.
    const QByteArray expected = "Трасса/=0\nТрасса/session.ini=" + QByteArray::number(kIni.size())
                                + "\nТрасса/Вектор01.strc=" + QByteArray::number(kRun1.size()) + "\n" + kRun1;
    QCOMPARE(p.readAllStandardOutput(), expected);
}

void TestSessionArchive::hostileArchiveRefused_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("reason");

    // Each reason is the text after the colon of the full message built in hostileArchiveRefused.
    QTest::newRow("absolute path") << RawZip({{"/tmp/a.strc", "x"}}) << "запись \"/tmp/a.strc\" — абсолютный путь";
    QTest::newRow("dot dot") << RawZip({{"s/../../a.strc", "x"}})
                             << "запись \"s/../../a.strc\" ведёт за пределы папки сессии (\"..\")";
    QTest::newRow("symbolic link") << RawZip({{"s/a.strc", "", AE_IFLNK, "/etc/passwd"}})
                                   << "запись \"s/a.strc\" — ссылка";
    // One byte over MaxSmallFileSize.
    QTest::newRow("oversize entry") << RawZip({{"s/a.strc", QByteArray(MaxSmallFileSize + 1, '0')}})
                                    << "запись \"s/a.strc\" больше 1024 КиБ";
    QList<TRawEntry> many;
    // The loop runs MaxEntries + 1 times, so the archive holds one entry more than allowed.
    for (int i = 0; i <= TSessionArchive::MaxEntries; ++i)
        many.append({"s/r" + QByteArray::number(i) + ".strc", "x"});
    QTest::newRow("too many entries") << RawZip(many) << "в архиве больше 1000 записей";
    // The first entry is acceptable and the refusal comes from the second, so every entry is
    // checked, not only the first.
    QTest::newRow("no run file") << RawZip({{"s/a.strc", "x"}, {"s/run.sh", "rm -rf ~"}})
                                 << "запись \"s/run.sh\" — не файл заезда (*.strc) и не session.ini";
    QTest::newRow("invalid run name") << RawZip({{"s/a?.strc", "x"}})
                                      << "запись \"s/a?.strc\" — не файл заезда (*.strc) и не session.ini";
    QTest::newRow("hidden name") << RawZip({{"s/.a.strc", "x"}})
                                 << "запись \"s/.a.strc\" — не файл заезда (*.strc) и не session.ini";
    QTest::newRow("nested folder") << RawZip({{"s/t/a.strc", "x"}}) << "запись \"s/t/a.strc\" лежит во вложенной папке";
    QTest::newRow("two folders") << RawZip({{"s/a.strc", "x"}, {"t/b.strc", "x"}}) << "записи лежат в разных папках";
    // The two names differ only in letter case, yet they count as the same name.
    QTest::newRow("same name twice") << RawZip({{"s/a.strc", "x"}, {"s/A.strc", "y"}})
                                     << "запись \"s/A.strc\" повторяется";
    // An archive with no entries at all.
    QTest::newRow("empty") << RawZip({}) << "в архиве нет ни заездов, ни session.ini";
    // Both a cut-off file and 1024 zero bytes must be reported as not a ZIP or damaged.
    QTest::newRow("not a zip") << QByteArray("PK\x03\x04 but nothing more") << "это не ZIP-архив или он повреждён";
    QTest::newRow("tar") << QByteArray(1024, '\0') << "это не ZIP-архив или он повреждён";
}

// Refused with a message that names the archive and the entry, and nothing
// is written: no session, no temporary folder.
void TestSessionArchive::hostileArchiveRefused()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, reason);
    QTemporaryDir home;
    const QString zip = home.filePath(QStringLiteral("in.zip"));
    // The archive is written to disk, since Import takes a path.
    WriteAll(zip, archive);
    const QString data = home.filePath(QStringLiteral("sessions"));
    // The sessions folder exists and is empty, so anything left by a refused import would show in
    // Listing.
    QVERIFY(QDir().mkpath(data));

    QString message;
    try {
        TSessionArchive::Import(zip, data, QStringLiteral("Новая"));
    } catch (const EFileError &e) {
        message = e.Message();
    }
    // The full message, with the archive path and the reason, must match exactly.
    QCOMPARE(message, QStringLiteral("Архив \"%1\" не принят: %2").arg(zip, reason));
    QCOMPARE(Listing(data), QStringList());
    // home is listed too, so nothing may be written beside the sessions folder either.
    QCOMPARE(Listing(home.path()), QStringList({QStringLiteral("in.zip"), QStringLiteral("sessions")}));
}

// An existing folder of the name, even an empty one, stays as it was.
void TestSessionArchive::existingSessionNeverReplaced()
{
    QTemporaryDir home;
    const QString zip = home.filePath(QStringLiteral("s.zip"));
    WriteAll(zip, RawZip({{"s/a.strc", "new"}}));
    const QString data = home.filePath(QStringLiteral("sessions"));
    // An empty folder named s is enough to block the import.
    QVERIFY(QDir().mkpath(data + QStringLiteral("/s")));

    QString message;
    try {
        TSessionArchive::Import(zip, data, QStringLiteral("s"));
    } catch (const EFileError &e) {
        message = e.Message();
    }
    // This message names the target folder, not the archive.
    QCOMPARE(message, QStringLiteral("Не удалось импортировать сессию в папку \"%1/s\": сессия с таким именем уже есть")
                          .arg(data));
    QCOMPARE(Listing(data), QStringList{QStringLiteral("s")});
    // s stays empty: nothing of the archive's a.strc was written into it.
    QCOMPARE(Listing(data + QStringLiteral("/s")), QStringList());
}

void TestSessionArchive::proposedName_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");

    // The archive's folder name wins over the file name.
    QTest::newRow("folder") << RawZip({{"Трасса/a.strc", "x"}}) << "/x/other.zip" << QStringList() << "Трасса";
    // Taken names are stepped past by a counting suffix, first _1 and then _2.
    QTest::newRow("folder taken") << RawZip({{"Трасса/a.strc", "x"}}) << "/x/other.zip"
                                  << QStringList{"Трасса", "Трасса_1"} << "Трасса_2";
    // Entries at the root give no folder, so the file name without its extension is used, whatever
    // the extension's case.
    QTest::newRow("root files") << RawZip({{"a.strc", "x"}}) << "/x/Утро.ZIP" << QStringList() << "Утро";
    // A hidden folder name is not proposed, so the file name is used instead.
    QTest::newRow("hidden folder") << RawZip({{".s/a.strc", "x"}}) << "/x/day.zip" << QStringList() << "day";
}

void TestSessionArchive::proposedName()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, fileName);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    // The archive is parsed from bytes in memory; the file name need not exist, as the /x paths of
    // these rows show.
    const TSessionArchive::TContent content = TSessionArchive::Parse(archive, fileName);
    // The callback tells ProposedName whether a name is taken, here by looking it up in the row's
    // list.
    QCOMPARE(TSessionArchive::ProposedName(content, fileName, [&](const QString &AName) { return taken.contains(AName); }),
             expected);
}

QTEST_GUILESS_MAIN(TestSessionArchive)
#include "tst_SessionArchive.moc"
