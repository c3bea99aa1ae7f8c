#pragma once

#include "storage/IUndoableCommand.h"

#include <QString>

class TSessionController;

// Renames a session's folder; undo gives it its old name back, never over a
// folder that took that name meanwhile.
class TSessionRenameCommand final : public IUndoableCommand
{
public:
    TSessionRenameCommand(TSessionController &ASessions, const QString &AOld, const QString &ANew);

    void Do() override;
    void Undo() override;

private:
    TSessionController &FSessions;
    QString FOld;
    QString FNew;
};
