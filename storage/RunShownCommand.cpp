#include "storage/RunShownCommand.h"

#include "storage/AtomicFile.h"
#include "storage/IFileSystem.h"
#include "storage/LSResult.h"
#include "storage/ResultListModel.h"
#include "storage/SessionStore.h"
#include "storage/SmallFile.h"

TRunShownCommand::TRunShownCommand(TRunCommandScope AScope, const QString &ADescr, bool AShown)
    : FScope(std::move(AScope)), FDescr(ADescr), FShown(AShown)
{
}

void TRunShownCommand::Do()
{
    const int row = FScope.RowOf(FDescr);
    const TLSResult &r = *FScope.Model.Result(row);
    const QString file = FScope.FileOf(r);
    FBeforeBytes = ReadSmallFile(file);
    // The user's toggle has set it already the first time.
    FScope.Model.SetShown(row, FShown);
    // A failed save leaves the run as the user set it, and tells why.
    FScope.Store.SaveResult(FScope.Session, r);
}

void TRunShownCommand::Undo()
{
    const int row = FScope.RowOf(FDescr);
    const QString file = FScope.FileOf(*FScope.Model.Result(row));
    if (FBeforeBytes)
        WriteFileAtomically(file, *FBeforeBytes);
    else
        FScope.Store.FileSystem().DeleteFile(file);
    FScope.Model.SetShown(row, !FShown);
}
