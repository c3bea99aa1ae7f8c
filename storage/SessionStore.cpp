#include "storage/SessionStore.h"

#include "base/AppError.h"
#include "storage/AtomicFile.h"
#include "storage/IFileSystem.h"
#include "storage/LSResult.h"
#include "storage/SessionConditions.h"
#include "storage/SmallFile.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kExtension = QStringLiteral(".strc");
const QString kTemporaryFolderPrefix = QStringLiteral(".~quorvel-");


} // namespace

QString TSessionLoad::SkippedMessage() const
{
    if (SkippedFiles.isEmpty())
        return QString();
    return QCoreApplication::translate("SessionStore", "Не удалось прочитать файлы измерений, они пропущены:\r\n") +
           SkippedFiles.join(QStringLiteral("\r\n"));
}

TSessionStore::TSessionStore(const QString &ADataPath, IFileSystem &AFileSystem)
    : FDataPath(ADataPath), FFileSystem(AFileSystem)
{
}

QString TSessionStore::SessionFolder(const QString &ASession) const
{
    return FDataPath + QLatin1Char('/') + ASession;
}

QString TSessionStore::ResultFile(const QString &ASession, const QString &ADescr) const
{
    return SessionFolder(ASession) + QLatin1Char('/') + ADescr + kExtension;
}

QString TSessionStore::ConditionsFile(const QString &ASession) const
{
    return SessionFolder(ASession) + QLatin1Char('/') + TSessionConditions::FileName;
}

bool TSessionStore::SessionExists(const QString &AName) const
{
    return QFileInfo(SessionFolder(AName)).isDir();
}

QStringList TSessionStore::ListSessions() const
{
    // Hidden folders count: a session name may begin with a point.
    QStringList names = QDir(FDataPath).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    names.removeIf([](const QString &AName) { return IsTemporarySessionFolder(AName); });
    return names;
}

bool TSessionStore::IsTemporarySessionFolder(const QString &AName)
{
    static const QRegularExpression kPattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(kTemporaryFolderPrefix) + QStringLiteral("[A-Za-z0-9]{6}")));
    return kPattern.match(AName).hasMatch();
}

QString TSessionStore::NewTemporaryFolder() const
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (;;) {
        QString name = kTemporaryFolderPrefix;
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof(kChars) - 1))]);
        const QString path = SessionFolder(name);
        if (!QFileInfo::exists(path) && !IsSymbolicLink(path))
            return path;
    }
}

QStringList TSessionStore::ListResultFiles(const QString &ASession) const
{
    const QString folder = SessionFolder(ASession);
    // Hidden files count: the measurement with the empty name is ".strc".
    const QStringList names = QDir(folder).entryList({QStringLiteral("*") + kExtension},
                                                     QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &n : names)
        paths.append(folder + QLatin1Char('/') + n);
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names equal without case keep a fixed order between themselves.
    std::sort(paths.begin(), paths.end(), [&collator](const QString &a, const QString &b) {
        const int c = collator.compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return paths;
}

TSessionLoad TSessionStore::LoadSession(const QString &ASession, const TNewResultFunc &ANewResult) const
{
    TSessionLoad load;
    for (const QString &path : ListResultFiles(ASession)) {
        std::unique_ptr<TLSResult> r = ANewResult();
        const QString fileName = QFileInfo(path).fileName();
        try {
            r->LoadFromFile(path);
        } catch (const EAppError &e) {
            load.SkippedFiles.append(fileName);
            load.SkippedErrors.append(e.Message());
            continue;
        }
        r->Descr = SessionNames::DescrFromFileName(fileName);
        r->FileName = fileName;
        r->RefreshDerivedGroup();
        // Files written before the finish was kept: the last write is the
        // nearest thing to it.
        if (!r->Finished.isValid()) {
            r->Finished = QFileInfo(path).lastModified();
            r->FinishedDerived = r->Finished.isValid();
        }
        load.Results.push_back(std::move(r));
    }
    return load;
}

TNameCheck TSessionStore::CheckNewSessionName(const QString &AName) const
{
    // The characters first: a name with a path delimiter could otherwise name
    // an existing folder further down, or DataPath itself.
    if (!SessionNames::IsValidName(AName))
        return TNameCheck::ncInvalid;
    return SessionExists(AName) ? TNameCheck::ncTaken : TNameCheck::ncFree;
}

void TSessionStore::CreateSession(const QString &AName)
{
    const QString folder = SessionFolder(AName);
    try {
        FFileSystem.CreateFolder(folder);
    } catch (const EFileError &) {
        throw EFileError(QCoreApplication::translate("SessionStore", "Не удалось создать папку %1").arg(QDir::toNativeSeparators(folder)));
    }
}

void TSessionStore::RenameSession(const QString &AOld, const QString &ANew)
{
    FFileSystem.MoveFolder(SessionFolder(AOld), SessionFolder(ANew));
}

void TSessionStore::CopySession(const QString &AOld, const QString &ANew)
{
    const QString temp = NewTemporaryFolder();
    try {
        FFileSystem.CopyFolder(SessionFolder(AOld), temp);
        FFileSystem.MoveFolder(temp, SessionFolder(ANew));
    } catch (const EAppError &) {
        try {
            FFileSystem.DeleteFolder(temp);
        } catch (const EAppError &) {
            // RemoveStaleTemporaries takes it at the next start.
        }
        throw;
    }
}

void TSessionStore::DeleteSession(const QString &AName)
{
    // The empty name would name the sessions folder itself.
    if (AName.isEmpty())
        return;
    const QString folder = SessionFolder(AName);
    // A link is removed as a link: the folder it leads to is not ours.
    if (IsSymbolicLink(folder)) {
        FFileSystem.DeleteFile(folder);
        return;
    }
    if (!QFileInfo(folder).isDir()) {
        FFileSystem.DeleteFolder(folder);
        return;
    }
    const QString temp = NewTemporaryFolder();
    FFileSystem.MoveFolder(folder, temp);
    try {
        FFileSystem.DeleteFolder(temp);
    } catch (const EAppError &) {
        // What could not be deleted stays under the session's name.
        try {
            FFileSystem.MoveFolder(temp, folder);
        } catch (const EAppError &) {
        }
        throw;
    }
}

int TSessionStore::RemoveStaleTemporaries() noexcept
{
    int removed = 0;
    try {
        removed += ::RemoveStaleTemporaries(FDataPath);
        const QStringList names =
            QDir(FDataPath).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QString &name : names) {
            const QString path = SessionFolder(name);
            // A link leads out of the sessions folder: nothing there is ours.
            if (IsSymbolicLink(path))
                continue;
            if (IsTemporarySessionFolder(name)) {
                try {
                    FFileSystem.DeleteFolder(path);
                    ++removed;
                } catch (const EAppError &) {
                }
                continue;
            }
            removed += ::RemoveStaleTemporaries(path);
        }
    } catch (...) {
        // A start-up clean-up that fails leaves only files no one reads.
    }
    return removed;
}

bool TSessionStore::ResultFileExists(const QString &ASession, const QString &ADescr) const
{
    return QFileInfo::exists(ResultFile(ASession, ADescr));
}

bool TSessionStore::ResultNameTaken(const TResultList &AList, const QString &ASession, const QString &ADescr) const
{
    return SessionNames::ResultExists(AList, ADescr) || ResultFileExists(ASession, ADescr);
}

TNameCheck TSessionStore::CheckNewResultName(const TResultList &AList, const QString &ASession,
                                             const QString &ADescr) const
{
    if (SessionNames::ResultExists(AList, ADescr))
        return TNameCheck::ncTaken;
    if (!SessionNames::IsValidName(ADescr))
        return TNameCheck::ncInvalid;
    // A file the list does not hold (one that could not be loaded) must not
    // be overwritten either.
    return ResultFileExists(ASession, ADescr) ? TNameCheck::ncTaken : TNameCheck::ncFree;
}

QString TSessionStore::ResultFileOf(const QString &ASession, const TLSResult &R) const
{
    if (!R.FileName.isEmpty() && SessionNames::DescrFromFileName(R.FileName) == R.Descr)
        return SessionFolder(ASession) + QLatin1Char('/') + R.FileName;
    return ResultFile(ASession, R.Descr);
}

void TSessionStore::RequireWritable(const QString &ASession, const TLSResult &R) const
{
    if (R.Damaged)
        throw EFileError(QCoreApplication::translate("SessionStore", "Измерение \"%1\" повреждено, программа его не перезаписывает. %2")
                             .arg(R.Descr, R.DamageReason));
    // Writing the file would make the folder again, and with it a session
    // that was deleted or renamed meanwhile.
    if (!SessionExists(ASession))
        throw EFileError(QCoreApplication::translate("SessionStore", "Сессии \"%1\" больше нет: её папку %2 удалили или переименовали. "
                            "Измерение \"%3\" не сохранено.")
                             .arg(ASession, QDir::toNativeSeparators(SessionFolder(ASession)), R.Descr));
}

void TSessionStore::SaveResult(const QString &ASession, const TLSResult &R) const
{
    RequireWritable(ASession, R);
    R.SaveToFile(ResultFileOf(ASession, R));
}

void TSessionStore::DeleteResultFile(const QString &ASession, const QString &ADescr)
{
    FFileSystem.DeleteFile(ResultFile(ASession, ADescr));
}

void TSessionStore::DeleteResult(const QString &ASession, const TLSResult &R)
{
    FFileSystem.DeleteFile(ResultFileOf(ASession, R));
}

void TSessionStore::ReplaceResult(const QString &ASession, const QString &AOldDescr, const TLSResult &ANew)
{
    ReplaceFile(ASession, ResultFile(ASession, AOldDescr), ANew);
}

void TSessionStore::ReplaceResult(const QString &ASession, const TLSResult &AOld, const TLSResult &ANew)
{
    RequireWritable(ASession, AOld);
    ReplaceFile(ASession, ResultFileOf(ASession, AOld), ANew);
}

void TSessionStore::ReplaceFile(const QString &ASession, const QString &AOldFile, const TLSResult &ANew)
{
    RequireWritable(ASession, ANew);
    const QString &oldFile = AOldFile;
    // The same name stays in the file that holds it ("X.STRC" included).
    const QString newFile = SessionNames::DescrFromFileName(QFileInfo(oldFile).fileName()) == ANew.Descr
                                ? oldFile
                                : ResultFile(ASession, ANew.Descr);
    if (oldFile == newFile) {
        ANew.SaveToFile(newFile);
        return;
    }
    if (FFileSystem.SameFile(oldFile, newFile)) {
        // Deleting the old name would delete the file just written.
        ANew.SaveToFile(oldFile);
        FFileSystem.RenameFile(oldFile, newFile);
        return;
    }
    ANew.SaveToFile(newFile);
    try {
        FFileSystem.DeleteFile(oldFile);
    } catch (const EAppError &) {
        // The new file is written; the old one left behind loads as a
        // second run, which the user can delete.
    }
}
