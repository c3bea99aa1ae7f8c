#pragma once

// One reversible change of the runs or sessions, a part of an entry of the
// undo history. Do and Undo raise EAppError when they cannot act; what they
// changed before the failure they set back themselves where they can.
class IUndoableCommand
{
public:
    virtual ~IUndoableCommand() = default;
    virtual void Do() = 0;
    virtual void Undo() = 0;
};
