#pragma once

#include "storage/IUndoableCommand.h"
#include "storage/SessionPlan.h"

class TPlanController;

// A change of the session's test plan (a new plan, its removal, a step
// forward or back) as a part of an undo entry: done and undone by putting
// the plan before or after in place, position included.
class TPlanChangeCommand final : public IUndoableCommand
{
public:
    TPlanChangeCommand(TPlanController &APlans, TSessionPlan ABefore, TSessionPlan AAfter);

    void Do() override;
    void Undo() override;

private:
    TPlanController &FPlans;
    TSessionPlan FBefore;
    TSessionPlan FAfter;
};
