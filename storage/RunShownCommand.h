#pragma once

#include "storage/IUndoableCommand.h"
#include "storage/RunCommandScope.h"

#include <QByteArray>

#include <optional>

// Shows or hides a run and saves that in its file; undo sets it back and
// writes back the bytes the file had. The record stays the same object, so
// its chart line stays too.
class TRunShownCommand final : public IUndoableCommand
{
public:
    TRunShownCommand(TRunCommandScope AScope, const QString &ADescr, bool AShown);

    void Do() override;
    void Undo() override;

private:
    TRunCommandScope FScope;
    QString FDescr;
    bool FShown;
    std::optional<QByteArray> FBeforeBytes;
};
