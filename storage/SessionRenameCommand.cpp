/*
 * Renames a session folder through the store and then updates the controller's list; Undo runs the
 * same two steps with the names swapped.
 */
#include "storage/SessionRenameCommand.h"

#include "storage/SessionController.h"
#include "storage/SessionStore.h"

TSessionRenameCommand::TSessionRenameCommand(TSessionController &ASessions, const QString &AOld, const QString &ANew)
    : FSessions(ASessions), FOld(AOld), FNew(ANew)
{
}

void TSessionRenameCommand::Do()
{
    FSessions.Store().RenameSession(FOld, FNew);
    FSessions.RenameListed(FOld, FNew);
}

void TSessionRenameCommand::Undo()
{
    FSessions.Store().RenameSession(FNew, FOld);
    FSessions.RenameListed(FNew, FOld);
}
