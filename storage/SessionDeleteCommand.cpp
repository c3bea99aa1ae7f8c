/*
 * Deletes a session by moving its folder to the controller's trash; the entry Put returns is kept
 * so Undo restores exactly that folder.
 */
#include "storage/SessionDeleteCommand.h"

#include "storage/SessionController.h"
#include "storage/SessionStore.h"

TSessionDeleteCommand::TSessionDeleteCommand(TSessionController &ASessions, const QString &AName)
    : FSessions(ASessions), FName(AName)
{
}

void TSessionDeleteCommand::Do()
{
    FTrashed = FSessions.Trash().Put(FSessions.Store().SessionFolder(FName));
    FSessions.ShowSession(QString());
}

void TSessionDeleteCommand::Undo()
{
    FSessions.Trash().Restore(FTrashed);
    FSessions.ShowSession(FName);
}
