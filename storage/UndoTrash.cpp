/*
 * Moves an entry first into the desktop trash through IFileSystem, and only when that throws into
 * a holding folder obtained from the callback. The returned TTrashedEntry keeps both paths and
 * which route was taken. Restore reads that flag to decide whether a holding folder must be
 * removed after the move back.
 */
#include "storage/UndoTrash.h"

#include "base/AppError.h"
#include "storage/IFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TUndoTrash::TUndoTrash(IFileSystem &AFileSystem, std::function<QString()> ANewHoldingFolder)
    : FFileSystem(AFileSystem), FNewHoldingFolder(std::move(ANewHoldingFolder))
{
}

TTrashedEntry TUndoTrash::Put(const QString &APath)
{
    TTrashedEntry entry;
    entry.Original = APath;
    try {
        entry.Where = FFileSystem.MoveToTrash(APath);
        entry.InDesktopTrash = true;
        return entry;
    } catch (const EAppError &) {
        // The holding folder lies beside the sessions, on their volume, so
        // a rename takes the entry there.
    }
    // The holding folder is requested only on this fallback path, and the entry keeps its own file
    // name inside it.
    const QString holding = FNewHoldingFolder();
    FFileSystem.CreateFolder(holding);
    entry.Where = holding + QLatin1Char('/') + QFileInfo(APath).fileName();
    try {
        FFileSystem.MoveEntry(APath, entry.Where);
    } catch (const EAppError &) {
        // After a failed move the holding folder is removed again, and the original move error is
        // rethrown, not a cleanup error.
        try {
            FFileSystem.DeleteFolder(holding);
        } catch (const EAppError &) {
            // The next start removes it.
        }
        throw;
    }
    return entry;
}

void TUndoTrash::Restore(const TTrashedEntry &AEntry)
{
    const QFileInfo at(AEntry.Original);
    // isSymLink is checked as well, because a dangling link reports exists() as false yet still
    // takes the name.
    if (at.exists() || at.isSymLink())
        throw EFileError(QCoreApplication::translate("UndoTrash", "Не удалось вернуть %1: такое имя уже занято. "
                                                                  "Удалённое осталось в %2")
                             .arg(QDir::toNativeSeparators(AEntry.Original), QDir::toNativeSeparators(AEntry.Where)));
    FFileSystem.MoveEntry(AEntry.Where, AEntry.Original);
    if (!AEntry.InDesktopTrash) {
        try {
            // The parent of Where is the holding folder that Put created for this entry alone.
            FFileSystem.DeleteFolder(QFileInfo(AEntry.Where).absolutePath());
        } catch (const EAppError &) {
            // The next start removes it.
        }
    }
}
