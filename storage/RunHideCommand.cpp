/*
 * Hides a run in the list model. Do records whether the run was shown and Undo restores that,
 * finding the run by name each time.
 */
#include "storage/RunHideCommand.h"

#include "storage/LSResult.h"
#include "storage/ResultListModel.h"

TRunHideCommand::TRunHideCommand(TRunCommandScope AScope, const QString &ADescr)
    : FScope(std::move(AScope)), FDescr(ADescr)
{
}

void TRunHideCommand::Do()
{
    const int row = FScope.RowOf(FDescr);
    FWasShown = FScope.Model.Result(row)->Active;
    FScope.Model.SetShown(row, false);
}

void TRunHideCommand::Undo()
{
    FScope.Model.SetShown(FScope.RowOf(FDescr), FWasShown);
}
