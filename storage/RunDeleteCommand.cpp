/*
 * Deletes a run as an undoable step. Do moves its file to the trash when one exists and takes the
 * record out of the list, keeping the row and the record. Undo restores the file and puts the
 * record back at that row.
 */
#include "storage/RunDeleteCommand.h"

#include "storage/LSResult.h"
#include "storage/ResultListModel.h"

#include <QFileInfo>

TRunDeleteCommand::TRunDeleteCommand(TRunCommandScope AScope, const QString &ADescr)
    : FScope(std::move(AScope)), FDescr(ADescr)
{
}

TRunDeleteCommand::~TRunDeleteCommand() = default;

void TRunDeleteCommand::Do()
{
    const int row = FScope.RowOf(FDescr);
    const QString file = FScope.FileOf(*FScope.Model.Result(row));
    const QFileInfo info(file);
    // The file first: a run whose file stays is kept listed.
    FHadFile = info.exists() || info.isSymLink();
    if (FHadFile)
        FTrashed = FScope.Trash.Put(file);
    FRow = row;
    FRecord = FScope.Model.Take(row);
}

void TRunDeleteCommand::Undo()
{
    if (FHadFile)
        FScope.Trash.Restore(FTrashed);
    FScope.Model.Insert(FRow, std::move(FRecord));
}
