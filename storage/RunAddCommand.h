#pragma once

#include "storage/IUndoableCommand.h"
#include "storage/RunCommandScope.h"

#include <memory>

// Adds a new run (an average): its file is written, never over an existing
// one, and its record goes into the list at ARow. Undo removes both; redo
// writes the same record again.
class TRunAddCommand final : public IUndoableCommand
{
public:
    TRunAddCommand(TRunCommandScope AScope, std::unique_ptr<TLSResult> ARecord, int ARow);
    ~TRunAddCommand() override;

    void Do() override;
    void Undo() override;

private:
    TRunCommandScope FScope;
    std::unique_ptr<TLSResult> FRecord;
    QString FDescr;
    int FRow;
};
