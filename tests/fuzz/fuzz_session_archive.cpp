// The reading of a session archive on arbitrary bytes: what it accepts is
// safe to write, and it refuses everything else with its own message.
//
// Invariants, each checked on every input (a broken one aborts):
// 1. The bytes are accepted or refused with the program's EFileError, whose
//    message begins "Архив "<name>" не принят: "; nothing else is thrown.
// 2. What is accepted holds 1 to MaxEntries files, each named as a session
//    file ("<run>.strc" or "session.ini"): no folder part, no "..", no
//    hidden name, valid by the name rule, no two alike in ASCII case; none
//    over MaxSmallFileSize, all together within MaxTotalSize. Its folder is
//    empty or a single valid name.
// 3. Written again as an archive and read back, the accepted content is the
//    same: names, bytes and order.
// 4. Imported into an empty folder, it makes exactly the one new session
//    folder, holding exactly its files with their bytes.

#include "FuzzCheck.h"

#include "base/AppError.h"
#include "storage/SessionArchive.h"
#include "storage/SessionConditions.h"
#include "storage/SessionNames.h"
#include "storage/SmallFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <set>

namespace {

const QString kName = QStringLiteral("/Обмен/архив.zip");

void CheckContent(const TSessionArchive::TContent &AContent)
{
    FUZZ_CHECK(!AContent.Files.empty());
    FUZZ_CHECK(AContent.Files.size() <= std::size_t(TSessionArchive::MaxEntries));
    FUZZ_CHECK(AContent.Folder.isEmpty()
               || (SessionNames::IsValidName(AContent.Folder) && AContent.Folder != QLatin1String("..")
                   && AContent.Folder != QLatin1String(".")));
    std::set<QString> names;
    qint64 total = 0;
    for (const TSessionArchive::TFile &f : AContent.Files) {
        FUZZ_CHECK(!f.Name.isEmpty());
        FUZZ_CHECK(!f.Name.startsWith(QLatin1Char('.')));
        FUZZ_CHECK(SessionNames::IsValidName(f.Name)); // no "/" nor "\" either
        FUZZ_CHECK(f.Name == TSessionConditions::FileName || f.Name.endsWith(QStringLiteral(".strc"), Qt::CaseInsensitive));
        FUZZ_CHECK(names.insert(SessionNames::AsciiLower(f.Name)).second);
        FUZZ_CHECK(f.Data.size() <= MaxSmallFileSize);
        total += f.Data.size();
    }
    FUZZ_CHECK(total <= TSessionArchive::MaxTotalSize);
}

void CheckSame(const TSessionArchive::TContent &A, const TSessionArchive::TContent &B)
{
    FUZZ_CHECK(A.Files.size() == B.Files.size());
    for (std::size_t i = 0; i < A.Files.size(); ++i) {
        FUZZ_CHECK(A.Files[i].Name == B.Files[i].Name);
        FUZZ_CHECK(A.Files[i].Data == B.Files[i].Data);
    }
}

void CheckImport(const TSessionArchive::TContent &AContent)
{
    static QTemporaryDir home;
    FUZZ_CHECK(home.isValid());
    const QString data = home.filePath(QStringLiteral("sessions"));
    QDir(data).removeRecursively();
    TSessionArchive::Import(AContent, data, QStringLiteral("s"));
    FUZZ_CHECK(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
               == QStringList{QStringLiteral("s")});
    const QStringList files =
        QDir(data + QStringLiteral("/s")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    FUZZ_CHECK(std::size_t(files.size()) == AContent.Files.size());
    for (const TSessionArchive::TFile &f : AContent.Files) {
        QFile file(data + QStringLiteral("/s/") + f.Name);
        FUZZ_CHECK(file.open(QIODevice::ReadOnly));
        FUZZ_CHECK(file.readAll() == f.Data);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const QByteArray bytes(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    TSessionArchive::TContent content;
    try {
        content = TSessionArchive::Parse(bytes, kName);
    } catch (const EFileError &e) {
        FUZZ_CHECK(e.Message().startsWith(QStringLiteral("Архив \"%1\" не принят: ").arg(kName)));
        return 0;
    }
    CheckContent(content);
    const TSessionArchive::TContent again =
        TSessionArchive::Parse(TSessionArchive::Build(QStringLiteral("s"), content.Files), kName);
    CheckSame(content, again);
    CheckImport(content);
    return 0;
}
