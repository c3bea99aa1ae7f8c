/*
 * Holds the parts of one undo entry and drives them. Run does each part as the action happens. The
 * redo that QUndoStack calls on push is skipped through FPushed. Later redo and undo replay every
 * part forward or backward. On an EAppError they set back what they had turned, mark the entry
 * obsolete and show the message.
 */
#include "storage/HistoryCommand.h"

#include "base/AppError.h"
#include "base/ErrorDisplay.h"

THistoryCommand::THistoryCommand(const QString &AText, TErrorDisplay &AErrors, bool ADestructive)
    : QUndoCommand(AText), FErrors(AErrors), FDestructive(ADestructive)
{
}

THistoryCommand::~THistoryCommand() = default;

void THistoryCommand::Run(std::unique_ptr<IUndoableCommand> APart)
{
    try {
        APart->Do();
    } catch (...) {
        // Only the parts done before APart are undone; APart sets back its own partial change.
        UndoFirst(FParts.size());
        FParts.clear();
        throw;
    }
    FParts.push_back(std::move(APart));
}

void THistoryCommand::redo()
{
    // The push after Run: everything is done already.
    if (!FPushed) {
        FPushed = true;
        return;
    }
    size_t i = 0;
    try {
        for (; i < FParts.size(); ++i)
            FParts[i]->Do();
    } catch (const EAppError &e) {
        // Part i failed; parts [0, i) are undone in reverse.
        UndoFirst(i);
        // QUndoStack drops an obsolete command.
        setObsolete(true);
        FErrors.Show(e.Message());
    }
}

void THistoryCommand::undo()
{
    size_t i = FParts.size();
    try {
        for (; i > 0; --i)
            FParts[i - 1]->Undo();
    } catch (const EAppError &e) {
        // Example with 3 parts: undo of part 1 fails with i = 2, so part 2 is redone.
        RedoFrom(i);
        setObsolete(true);
        FErrors.Show(e.Message());
    }
}

void THistoryCommand::UndoFirst(size_t AEnd) noexcept
{
    for (size_t i = AEnd; i > 0; --i) {
        try {
            FParts[i - 1]->Undo();
        } catch (...) {
            // What stays changed is on disk or in the trash: nothing is lost.
        }
    }
}

void THistoryCommand::RedoFrom(size_t ABegin) noexcept
{
    for (size_t i = ABegin; i < FParts.size(); ++i) {
        try {
            FParts[i]->Do();
        } catch (...) {
        }
    }
}
