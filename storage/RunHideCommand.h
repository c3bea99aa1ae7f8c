#pragma once

#include "storage/IUndoableCommand.h"
#include "storage/RunCommandScope.h"

// Hides a run in the list and the chart without touching its file (the
// sources of an average); undo shows it as it was.
class TRunHideCommand final : public IUndoableCommand
{
public:
    TRunHideCommand(TRunCommandScope AScope, const QString &ADescr);

    void Do() override;
    void Undo() override;

private:
    TRunCommandScope FScope;
    QString FDescr;
    bool FWasShown = false;
};
