/*
 * Copies a session through the controller's store and shows the copy; undo moves the copy's folder
 * to the trash and shows the original again.
 */
#include "storage/SessionCopyCommand.h"

#include "storage/SessionController.h"
#include "storage/SessionStore.h"

TSessionCopyCommand::TSessionCopyCommand(TSessionController &ASessions, const QString &AFrom, const QString &ATo)
    : FSessions(ASessions), FFrom(AFrom), FTo(ATo)
{
}

void TSessionCopyCommand::Do()
{
    // Set only by Undo: redo restores the trashed copy instead of copying again.
    if (FInTrash) {
        FSessions.Trash().Restore(FTrashed);
        FInTrash = false;
    } else {
        FSessions.Store().CopySession(FFrom, FTo);
    }
    FSessions.ShowSession(FTo);
}

void TSessionCopyCommand::Undo()
{
    FTrashed = FSessions.Trash().Put(FSessions.Store().SessionFolder(FTo));
    FInTrash = true;
    FSessions.ShowSession(FFrom);
}
