#pragma once

#include "storage/IUndoableCommand.h"
#include "storage/RunCommandScope.h"
#include "storage/UndoTrash.h"

#include <memory>

// Deletes a run: its file goes to the trash (see TUndoTrash) and its record
// leaves the list. Undo brings the file back under its name and the record
// to its row; a run whose file could not be moved stays listed.
class TRunDeleteCommand final : public IUndoableCommand
{
public:
    TRunDeleteCommand(TRunCommandScope AScope, const QString &ADescr);
    ~TRunDeleteCommand() override;

    void Do() override;
    void Undo() override;

private:
    TRunCommandScope FScope;
    QString FDescr;
    int FRow = -1;
    std::unique_ptr<TLSResult> FRecord;
    // No file was there to move (gone already): nothing to bring back.
    bool FHadFile = false;
    TTrashedEntry FTrashed;
};
