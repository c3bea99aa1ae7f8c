#pragma once

#include "storage/IUndoableCommand.h"
#include "storage/UndoTrash.h"

#include <QString>

class TSessionController;

// Deletes a session: its folder goes to the trash (see TUndoTrash; a folder
// that is a link goes as the link, the files of its target stay), and no
// session is selected afterwards. Undo brings the folder back under its
// name, never over one that took it meanwhile, and shows the session.
class TSessionDeleteCommand final : public IUndoableCommand
{
public:
    TSessionDeleteCommand(TSessionController &ASessions, const QString &AName);

    void Do() override;
    void Undo() override;

private:
    TSessionController &FSessions;
    QString FName;
    TTrashedEntry FTrashed;
};
