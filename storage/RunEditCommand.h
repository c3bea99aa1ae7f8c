#pragma once

#include "storage/IUndoableCommand.h"
#include "storage/RunCommandScope.h"
#include "storage/UndoTrash.h"

#include <QByteArray>

#include <memory>
#include <optional>

// Changes a run's record (name, colour, shown state, group) and its file.
// A change that keeps the file's name rewrites the file; undo writes back
// the bytes it had. A new name writes a new file and moves the old one to
// the trash (see TUndoTrash); undo brings the old one back, never over a
// file that took its name meanwhile, and removes the new one. Neither way
// writes a new file over an existing one.
class TRunEditCommand final : public IUndoableCommand
{
public:
    // ABefore: the run as it was (its file's state); AAfter: as it is to
    // be. The run is found in the list by ABefore's name.
    TRunEditCommand(TRunCommandScope AScope, const TLSResult &ABefore, std::unique_ptr<TLSResult> AAfter);
    ~TRunEditCommand() override;

    void Do() override;
    void Undo() override;

private:
    TRunCommandScope FScope;
    std::unique_ptr<TLSResult> FBefore;
    std::unique_ptr<TLSResult> FAfter;
    // Where the change keeps the file: its bytes before.
    bool FInPlace = false;
    std::optional<QByteArray> FBeforeBytes;
    // Where it renames: the old file in the trash.
    bool FHadOldFile = false;
    TTrashedEntry FTrashed;
};
