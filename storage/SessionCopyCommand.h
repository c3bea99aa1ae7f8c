#pragma once

#include "storage/IUndoableCommand.h"
#include "storage/UndoTrash.h"

#include <QString>

class TSessionController;

// Copies a session and shows the copy. Undo moves the copy to the trash (see
// TUndoTrash) and shows the original again; redo brings the same copy back.
class TSessionCopyCommand final : public IUndoableCommand
{
public:
    TSessionCopyCommand(TSessionController &ASessions, const QString &AFrom, const QString &ATo);

    void Do() override;
    void Undo() override;

private:
    TSessionController &FSessions;
    QString FFrom;
    QString FTo;
    bool FInTrash = false;
    TTrashedEntry FTrashed;
};
