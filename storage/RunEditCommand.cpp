/*
 * Edits a run's record and file as an undoable step. Do compares the old and new file paths. When
 * they name one file, it keeps the old bytes and has the store replace the file in place.
 * Otherwise it writes the new file and moves the old one to the trash; if that move fails, it
 * deletes the new file before passing the error on. Undo reverses whichever branch FInPlace
 * records, and both directions end by putting a fresh copy of the matching record into the list.
 */
#include "storage/RunEditCommand.h"

#include "base/AppError.h"
#include "storage/AtomicFile.h"
#include "storage/IFileSystem.h"
#include "storage/LSResult.h"
#include "storage/ResultListModel.h"
#include "storage/SessionNames.h"
#include "storage/SessionStore.h"
#include "storage/SmallFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A dangling symbolic link counts as taken too, since exists() follows links.
bool Occupied(const QString &APath)
{
    const QFileInfo info(APath);
    return info.exists() || info.isSymLink();
}

} // namespace

TRunEditCommand::TRunEditCommand(TRunCommandScope AScope, const TLSResult &ABefore, std::unique_ptr<TLSResult> AAfter)
    : FScope(std::move(AScope)), FBefore(RunCommandRecords::Copy(ABefore)), FAfter(std::move(AAfter))
{
    // The same name stays in the file that holds it ("X.STRC" included).
    FAfter->FileName = FAfter->Descr == FBefore->Descr ? FBefore->FileName : QString();
}

TRunEditCommand::~TRunEditCommand() = default;

void TRunEditCommand::Do()
{
    const int row = FScope.RowOf(FBefore->Descr);
    const QString oldFile = FScope.FileOf(*FBefore);
    const QString newFile = FScope.FileOf(*FAfter);
    IFileSystem &fs = FScope.Store.FileSystem();
    // When the two paths differ yet name one file, the change still counts as in place, and Undo
    // then renames the file back to the old path first.
    FInPlace = oldFile == newFile || fs.SameFile(oldFile, newFile);
    if (FInPlace) {
        FBeforeBytes = ReadSmallFile(oldFile);
        FScope.Store.ReplaceResult(FScope.Session, *FBefore, *FAfter);
    } else {
        if (Occupied(newFile))
            throw EFileError(QCoreApplication::translate("RunCommands", "Файл %1 уже существует")
                                 .arg(QDir::toNativeSeparators(newFile)));
        FScope.Store.SaveResult(FScope.Session, *FAfter);
        FHadOldFile = Occupied(oldFile);
        if (FHadOldFile) {
            try {
                FTrashed = FScope.Trash.Put(oldFile);
            } catch (const EAppError &) {
                // Two files would hold one run.
                fs.DeleteFile(newFile);
                throw;
            }
        }
    }
    // A copy goes to the model, so FAfter stays owned here for Undo and for a repeated Do.
    FScope.Model.Replace(row, RunCommandRecords::Copy(*FAfter));
}

void TRunEditCommand::Undo()
{
    const int row = FScope.RowOf(FAfter->Descr);
    const QString oldFile = FScope.FileOf(*FBefore);
    const QString newFile = FScope.FileOf(*FAfter);
    if (FInPlace) {
        if (oldFile != newFile) // only the letter case changed
            FScope.Store.FileSystem().RenameFile(newFile, oldFile);
        if (FBeforeBytes)
            WriteFileAtomically(oldFile, *FBeforeBytes);
        else // there was no file: the edit wrote it
            FScope.Store.FileSystem().DeleteFile(oldFile);
    } else {
        if (FHadOldFile)
            FScope.Trash.Restore(FTrashed);
        // Written by the program from the record kept here.
        FScope.Store.FileSystem().DeleteFile(newFile);
    }
    FScope.Model.Replace(row, RunCommandRecords::Copy(*FBefore));
}
