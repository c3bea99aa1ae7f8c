#pragma once

#include "storage/IUndoableCommand.h"

#include <QUndoCommand>

#include <memory>
#include <vector>

class TErrorDisplay;

// One entry of the undo history: the user's action as a row of parts, done
// in order and undone in reverse. The action is done once, part by part,
// before the entry is pushed (Run); the push then does nothing more. A
// later undo or redo that fails tells the user, sets back the parts it had
// already turned, and drops the entry from the history: its files no
// longer are what it knew.
class THistoryCommand final : public QUndoCommand
{
public:
    // ADestructive: the action removed runs or a session, so the window
    // offers its undo at once.
    THistoryCommand(const QString &AText, TErrorDisplay &AErrors, bool ADestructive);
    ~THistoryCommand() override;

    // Does APart and keeps it. When it fails, the parts done before are
    // undone and the failure is raised.
    void Run(std::unique_ptr<IUndoableCommand> APart);
    bool IsEmpty() const { return FParts.empty(); }
    bool Destructive() const { return FDestructive; }

    void redo() override;
    void undo() override;

private:
    // Undoes the parts [0, AEnd) in reverse, or redoes [ABegin, size) in
    // order, as well as they go.
    void UndoFirst(size_t AEnd) noexcept;
    void RedoFrom(size_t ABegin) noexcept;

    TErrorDisplay &FErrors;
    bool FDestructive;
    bool FPushed = false;
    std::vector<std::unique_ptr<IUndoableCommand>> FParts;
};
