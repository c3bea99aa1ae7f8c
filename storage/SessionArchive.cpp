/*
 * Packs a session folder into a ZIP archive and unpacks one into a new session folder, using
 * libarchive. Export gathers the session's run files and conditions file, Build writes them under
 * one folder entry into a byte array, and the result is written atomically. Parse checks an
 * archive in memory, entry by entry, against size, count, path and name limits; each refusal
 * becomes one EFileError naming the archive. Import writes the accepted files into a private
 * temporary folder beside the sessions, then renames it to the target without replacing anything.
 */
#include "storage/SessionArchive.h"

#include "base/AppError.h"
#include "base/OsErrorText.h"
#include "storage/AtomicFile.h"
#include "storage/SessionConditions.h"
#include "storage/SessionNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <set>

#include <fcntl.h>

namespace {

QString Tr(const char *AText)
{
    return QCoreApplication::translate("SessionArchive", AText);
}

QString Shown(const QString &APath)
{
    return QDir::toNativeSeparators(APath);
}

const QString kRunExtension = QStringLiteral(".strc");
const QString kArchiveExtension = QStringLiteral(".zip");

// A run file as the program names it: "<run>.strc" with a valid, visible
// run name; the letter case of the extension as the store lists it.
bool IsRunFileName(const QString &AName)
{
    if (!AName.endsWith(kRunExtension, Qt::CaseInsensitive))
        return false;
    const QString descr = AName.left(AName.size() - kRunExtension.size());
    return !descr.isEmpty() && !descr.startsWith(QLatin1Char('.')) && SessionNames::IsValidName(descr);
}

bool IsSessionFileName(const QString &AName)
{
    // The conditions file is matched by its exact name; run files match with their extension in
    // any letter case.
    return AName == TSessionConditions::FileName || IsRunFileName(AName);
}

// Why the archive is refused; caught and turned into the message that
// names the archive.
struct TRefusal
{
    QString Reason;
};

// Refusals use a private type so that Parse alone wraps them in a message; anything else thrown
// passes through Parse unchanged.
[[noreturn]] void Refuse(const QString &AReason)
{
    throw TRefusal{AReason};
}

// AReason is a source text marked with QT_TRANSLATE_NOOP at the call; it is translated here before
// the entry name fills %1.
[[noreturn]] void RefuseEntry(const char *AReason, const QString &AEntry)
{
    Refuse(Tr(AReason).arg(AEntry));
}

using TArchivePtr = std::unique_ptr<archive, int (*)(archive *)>;
using TEntryPtr = std::unique_ptr<archive_entry, void (*)(archive_entry *)>;

// Write callback for libarchive: appends each block to the QByteArray given as client data and
// reports every byte as taken.
la_ssize_t AppendToBuffer(archive *, void *AClientData, const void *ABuffer, size_t ALength)
{
    static_cast<QByteArray *>(AClientData)->append(static_cast<const char *>(ABuffer), qsizetype(ALength));
    return la_ssize_t(ALength);
}

// The name of one entry, split: the folder (empty in the root) and the
// file name. Refuses every path that could lead outside one new folder.
struct TEntryPath
{
    QString Folder;
    QString Name;
    bool IsFolder = false;
};

TEntryPath SplitEntryPath(const QString &APath)
{
    if (APath.isEmpty())
        Refuse(QCoreApplication::translate("SessionArchive", "запись без имени"));
    // Absolute forms include a leading slash or backslash and drive forms whose second character
    // is a colon, such as "C:x".
    if (APath.startsWith(QLatin1Char('/')) || APath.startsWith(QLatin1Char('\\'))
        || (APath.size() >= 2 && APath.at(1) == QLatin1Char(':')))
        RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "запись \"%1\" — абсолютный путь"), APath);
    TEntryPath p;
    QString path = APath;
    // A trailing slash marks a folder entry. It is dropped before splitting, so "S/" yields the
    // single part "S".
    if (path.endsWith(QLatin1Char('/'))) {
        p.IsFolder = true;
        path.chop(1);
    }
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "запись \"%1\" ведёт за пределы папки сессии (\"..\")"), APath);
        // Empty parts come from doubled slashes such as "S//a.strc"; "." parts are refused as
        // well.
        if (part.isEmpty() || part == QLatin1String("."))
            RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "запись \"%1\" — недопустимый путь"), APath);
    }
    // At most one level is allowed. A folder entry has one part; a file has two ("S/a.strc") or
    // one in the root ("a.strc"). "S/T/a.strc" has three and is refused.
    if (parts.size() > (p.IsFolder ? 1 : 2))
        RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "запись \"%1\" лежит во вложенной папке"), APath);
    if (p.IsFolder) {
        p.Folder = parts.front();
    } else {
        p.Name = parts.back();
        if (parts.size() == 2)
            p.Folder = parts.front();
    }
    // The folder may later name the session through ProposedName, so it must pass the name check
    // here too.
    if (!p.Folder.isEmpty() && !SessionNames::IsValidName(p.Folder))
        RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "запись \"%1\": недопустимое имя папки"), APath);
    return p;
}

// The entry's data, read up to one byte beyond the limit whatever its
// header says: the header of a hostile archive may lie.
QByteArray ReadEntryData(archive *AArchive, const QString &AEntry, qint64 &ATotal)
{
    QByteArray data;
    char buffer[16384];
    for (;;) {
        const la_ssize_t got = archive_read_data(AArchive, buffer, sizeof buffer);
        if (got < 0)
            RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "запись \"%1\" повреждена"), AEntry);
        if (got == 0)
            break;
        data.append(buffer, qsizetype(got));
        ATotal += got;
        // Each chunk adds to both this entry's size and ATotal, the running total over all
        // entries, and both limits are checked after every chunk.
        if (data.size() > MaxSmallFileSize)
            Refuse(QCoreApplication::translate("SessionArchive", "запись \"%1\" больше %2 КиБ").arg(AEntry).arg(MaxSmallFileSize / 1024));
        if (ATotal > TSessionArchive::MaxTotalSize)
            Refuse(QCoreApplication::translate("SessionArchive", "распакованные записи больше %1 МиБ").arg(TSessionArchive::MaxTotalSize / (1024 * 1024)));
    }
    return data;
}

TSessionArchive::TContent ParseArchive(const QByteArray &AData)
{
    if (AData.size() > TSessionArchive::MaxArchiveSize)
        Refuse(QCoreApplication::translate("SessionArchive", "архив больше %1 МиБ").arg(TSessionArchive::MaxArchiveSize / (1024 * 1024)));
    TArchivePtr a(archive_read_new(), archive_read_free);
    if (!a)
        Refuse(OsErrorReason(ENOMEM));
    // Only ZIP: the format the program writes and every system opens.
    archive_read_support_format_zip(a.get());
    if (archive_read_open_memory(a.get(), AData.constData(), size_t(AData.size())) != ARCHIVE_OK)
        Refuse(QCoreApplication::translate("SessionArchive", "это не ZIP-архив или он повреждён"));

    TSessionArchive::TContent content;
    bool folderSeen = false;
    bool rootSeen = false;
    std::set<QString> names; // ASCII case ignored, as the store compares run names
    qint64 total = 0;
    int entries = 0;
    for (;;) {
        archive_entry *e = nullptr;
        const int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF)
            break;
        // ARCHIVE_WARN still yields a usable header, so only worse results are refused.
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            Refuse(QCoreApplication::translate("SessionArchive", "это не ZIP-архив или он повреждён"));
        if (++entries > TSessionArchive::MaxEntries)
            Refuse(QCoreApplication::translate("SessionArchive", "в архиве больше %1 записей").arg(TSessionArchive::MaxEntries));
        const char *utf8 = archive_entry_pathname_utf8(e);
        if (!utf8)
            Refuse(QCoreApplication::translate("SessionArchive", "имя записи не читается"));
        const QString path = QString::fromUtf8(utf8);
        // QString::fromUtf8 puts U+FFFD in place of invalid byte sequences, so its presence marks
        // a name that is not clean UTF-8 or that contains that character itself.
        if (path.contains(QChar::ReplacementCharacter))
            RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "имя записи \"%1\" не читается"), path);
        const TEntryPath p = SplitEntryPath(path);

        const auto type = archive_entry_filetype(e);
        // Links are refused whether the file type or a link target marks them, so no written entry
        // can point anywhere else.
        if (type == AE_IFLNK || archive_entry_symlink(e) || archive_entry_hardlink(e))
            RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "запись \"%1\" — ссылка"), path);
        if (archive_entry_is_encrypted(e))
            RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "запись \"%1\" зашифрована"), path);
        // The trailing slash and the directory type must agree: "S" typed as a folder, or "S/"
        // typed as a file, is refused.
        if (p.IsFolder != (type == AE_IFDIR))
            RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "запись \"%1\" — не обычный файл"), path);

        // Every entry that names a folder must name the same one; the first one seen sets
        // content.Folder.
        if (!p.Folder.isEmpty()) {
            if (folderSeen && p.Folder != content.Folder)
                Refuse(QCoreApplication::translate("SessionArchive", "записи лежат в разных папках"));
            folderSeen = true;
            content.Folder = p.Folder;
        }
        // Folder entries add no file. A folder entry with a size above zero is refused.
        if (p.IsFolder) {
            if (archive_entry_size_is_set(e) && archive_entry_size(e) > 0)
                RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "запись \"%1\" — не обычный файл"), path);
            continue;
        }
        // Root files and files under a folder may not mix. A folder-only entry also sets
        // folderSeen, so "S/" followed by "a.strc" is refused.
        if (p.Folder.isEmpty())
            rootSeen = true;
        if (folderSeen && rootSeen)
            Refuse(QCoreApplication::translate("SessionArchive", "записи лежат в разных папках"));
        if (type != AE_IFREG)
            RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "запись \"%1\" — не обычный файл"), path);
        if (!IsSessionFileName(p.Name))
            RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "запись \"%1\" — не файл заезда (*.strc) и не session.ini"), path);
        // Names are compared in ASCII lower case, so "a.strc" and "A.STRC" count as the same file.
        if (!names.insert(SessionNames::AsciiLower(p.Name)).second)
            RefuseEntry(QT_TRANSLATE_NOOP("SessionArchive", "запись \"%1\" повторяется"), path);
        // The header size gives only an early refusal; ReadEntryData enforces the limit on the
        // bytes actually read.
        if (archive_entry_size_is_set(e) && archive_entry_size(e) > MaxSmallFileSize)
            Refuse(QCoreApplication::translate("SessionArchive", "запись \"%1\" больше %2 КиБ").arg(path).arg(MaxSmallFileSize / 1024));

        TSessionArchive::TFile f;
        f.Name = p.Name;
        f.Data = ReadEntryData(a.get(), path, total);
        // Without a stored time, f.Modified stays invalid, and WriteNewFile then leaves the time
        // the write itself gives.
        if (archive_entry_mtime_is_set(e))
            f.Modified = QDateTime::fromSecsSinceEpoch(archive_entry_mtime(e));
        content.Files.push_back(std::move(f));
    }
    if (content.Files.empty())
        Refuse(QCoreApplication::translate("SessionArchive", "в архиве нет ни заездов, ни session.ini"));
    return content;
}

// Writes one new file of the session; never replaces one.
void WriteNewFile(const QString &APath, const TSessionArchive::TFile &AFile)
{
    QFile f(APath);
    const auto fail = [&](int AErrno) {
        throw EFileError(QCoreApplication::translate("SessionArchive", "Не удалось записать файл \"%1\": %2")
                             .arg(Shown(APath), FileErrorReason(f.error(), AErrno)));
    };
    // errno is cleared before each step, so fail reports that step's errno, or 0 when the step set
    // none.
    errno = 0;
    // NewOnly makes open fail when the file exists, so no file is ever replaced.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail(errno);
    errno = 0;
    if (f.write(AFile.Data) != AFile.Data.size() || !f.flush())
        fail(errno);
    // A run without a finish time shows its file's time: it stays the one
    // the file had in the exported session.
    if (AFile.Modified.isValid())
        f.setFileTime(AFile.Modified, QFileDevice::FileModificationTime);
    // close writes out any remaining buffered data, so its error is checked as well.
    f.close();
    if (f.error() != QFileDevice::NoError)
        fail(errno);
}

} // namespace

QByteArray TSessionArchive::Build(const QString &ASessionName, const std::vector<TFile> &AFiles)
{
    QByteArray out;
    TArchivePtr a(archive_write_new(), archive_write_free);
    if (!a)
        throw EFileError(OsErrorReason(ENOMEM));
    // Any libarchive result other than ARCHIVE_OK throws with libarchive's own message; the writer
    // is freed by its owning pointer.
    const auto check = [&](int AResult) {
        if (AResult != ARCHIVE_OK)
            throw EFileError(QCoreApplication::translate("SessionArchive", "Не удалось собрать архив: %1")
                                 .arg(QString::fromLocal8Bit(archive_error_string(a.get()))));
    };
    check(archive_write_set_format_zip(a.get()));
    // Names in UTF-8 with the flag that says so, for every unzip tool.
    check(archive_write_set_format_option(a.get(), "zip", "hdrcharset", "UTF-8"));
    check(archive_write_zip_set_compression_deflate(a.get()));
    // No padding to a block size after the archive's end.
    check(archive_write_set_bytes_per_block(a.get(), 0));
    check(archive_write_open(a.get(), &out, nullptr, AppendToBuffer, nullptr));

    // A null AData writes a folder entry (mode 0755, size 0); otherwise it writes a regular file
    // of the data's size with mode 0644.
    const auto writeEntry = [&](const QString &APath, const QByteArray *AData, const QDateTime &AModified) {
        TEntryPtr e(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname_utf8(e.get(), APath.toUtf8().constData());
        archive_entry_set_filetype(e.get(), AData ? AE_IFREG : AE_IFDIR);
        archive_entry_set_perm(e.get(), AData ? 0644 : 0755);
        archive_entry_set_size(e.get(), AData ? AData->size() : 0);
        if (AModified.isValid())
            archive_entry_set_mtime(e.get(), AModified.toSecsSinceEpoch(), 0);
        check(archive_write_header(a.get(), e.get()));
        // A short write is turned into a throw by passing ARCHIVE_FATAL to check; empty data needs
        // no write call.
        if (AData && !AData->isEmpty()
            && archive_write_data(a.get(), AData->constData(), size_t(AData->size())) != AData->size())
            check(ARCHIVE_FATAL);
    };
    // The folder entry goes first, then each file under it, so Parse finds every file in one
    // folder named after the session.
    writeEntry(ASessionName + QLatin1Char('/'), nullptr, QDateTime());
    for (const TFile &f : AFiles)
        writeEntry(ASessionName + QLatin1Char('/') + f.Name, &f.Data, f.Modified);
    // Closing writes the ZIP central directory; until then, out is not a complete archive.
    check(archive_write_close(a.get()));
    return out;
}

void TSessionArchive::Export(const QString &ASessionFolder, const QString &ASessionName, const QString &AArchiveFile)
{
    // Hidden and system files are listed too, so only IsSessionFileName decides what goes in.
    // Sorting by name keeps the archive order stable.
    const QFileInfoList entries =
        QDir(ASessionFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    std::vector<TFile> files;
    for (const QFileInfo &info : entries) {
        if (!IsSessionFileName(info.fileName()))
            continue;
        const std::optional<QByteArray> data = ReadSmallFile(info.filePath());
        if (!data) // deleted meanwhile
            continue;
        files.push_back(TFile{info.fileName(), *data, info.lastModified()});
    }
    // One entry is counted beyond the files for the folder entry Build adds, so Parse accepts the
    // archive within MaxEntries.
    if (static_cast<qsizetype>(files.size()) + 1 > MaxEntries)
        throw EFileError(QCoreApplication::translate("SessionArchive", "В сессии больше %1 файлов, архив не записан").arg(MaxEntries - 1));
    WriteFileAtomically(AArchiveFile, Build(ASessionName, files));
}

TSessionArchive::TContent TSessionArchive::Parse(const QByteArray &AData, const QString &AShownName)
{
    try {
        return ParseArchive(AData);
    } catch (const TRefusal &refusal) {
        throw EFileError(QCoreApplication::translate("SessionArchive", "Архив \"%1\" не принят: %2").arg(Shown(AShownName), refusal.Reason));
    }
}

TSessionArchive::TContent TSessionArchive::Read(const QString &AArchiveFile)
{
    const std::optional<QByteArray> data = ReadSmallFile(AArchiveFile, MaxArchiveSize);
    if (!data)
        throw EFileError(QCoreApplication::translate("SessionArchive", "Не удалось прочитать файл \"%1\": %2").arg(Shown(AArchiveFile), OsErrorReason(ENOENT)));
    return Parse(*data, AArchiveFile);
}

bool TSessionArchive::IsValidSessionName(const QString &AName)
{
    return !AName.isEmpty() && !AName.startsWith(QLatin1Char('.')) && SessionNames::IsValidName(AName);
}

QString TSessionArchive::ProposedName(const TContent &AContent, const QString &AArchiveFile,
                                      const std::function<bool(const QString &)> &AIsTaken)
{
    // Tries the archive's folder first, then the archive's file name without ".zip" in any case,
    // then a fixed translated default. For "trial.ZIP" with no valid folder, the candidate is
    // "trial". A taken name goes to SuffixedFreeName.
    QString name = AContent.Folder;
    if (!IsValidSessionName(name)) {
        name = QFileInfo(AArchiveFile).fileName();
        if (name.endsWith(kArchiveExtension, Qt::CaseInsensitive))
            name.chop(kArchiveExtension.size());
    }
    if (!IsValidSessionName(name))
        name = QCoreApplication::translate("SessionArchive", "Импорт");
    return AIsTaken(name) ? SessionNames::SuffixedFreeName(name, AIsTaken) : name;
}

void TSessionArchive::Import(const QString &AArchiveFile, const QString &ADataPath, const QString &ASessionName)
{
    Import(Read(AArchiveFile), ADataPath, ASessionName);
}

void TSessionArchive::Import(const TContent &AContent, const QString &ADataPath, const QString &ASessionName)
{
    const QString target = ADataPath + QLatin1Char('/') + ASessionName;
    const QString message = QCoreApplication::translate("SessionArchive", "Не удалось импортировать сессию в папку \"%1\": %2");
    // The existence check here only gives an early message; the rename below is what decides.
    if (!IsValidSessionName(ASessionName))
        throw EFileError(message.arg(Shown(target), QCoreApplication::translate("SessionArchive", "недопустимое имя сессии")));
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
        throw EFileError(message.arg(Shown(target), QCoreApplication::translate("SessionArchive", "сессия с таким именем уже есть")));

    // The store's temporary folder name: a cut-off import is removed at the
    // next start and never listed as a session.
    errno = 0;
    // mkpath creates the sessions folder if needed, so the temporary folder sits inside it, on the
    // same file system as the target of the rename.
    QDir().mkpath(ADataPath);
    // If any write throws, QTemporaryDir removes the folder and whatever was written into it when
    // temp goes out of scope.
    QTemporaryDir temp(ADataPath + QStringLiteral("/.~quorvel-XXXXXX"));
    if (!temp.isValid())
        throw EFileError(message.arg(Shown(target), OsErrorReason(errno ? errno : EIO)));
    for (const TFile &f : AContent.Files)
        WriteNewFile(temp.path() + QLatin1Char('/') + f.Name, f);
    // A rename never replaces a folder of that name, even an empty one.
    if (::renameat2(AT_FDCWD, QFile::encodeName(temp.path()).constData(), AT_FDCWD,
                    QFile::encodeName(target).constData(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        throw EFileError(message.arg(Shown(target), error == EEXIST ? QCoreApplication::translate("SessionArchive", "сессия с таким именем уже есть")
                                                                     : OsErrorReason(error)));
    }
    // The temporary folder was private; the session gets the access its
    // sessions folder has, as one made there by the program.
    QFile::setPermissions(target, QFileInfo(ADataPath).permissions());
}
