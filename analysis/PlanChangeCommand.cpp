/*
 * Both directions go through the plan controller's Apply, so doing and undoing each put a whole
 * stored plan in place, position included.
 */
#include "analysis/PlanChangeCommand.h"

#include "analysis/PlanController.h"

#include <utility>

TPlanChangeCommand::TPlanChangeCommand(TPlanController &APlans, TSessionPlan ABefore, TSessionPlan AAfter)
    : FPlans(APlans), FBefore(std::move(ABefore)), FAfter(std::move(AAfter))
{
}

void TPlanChangeCommand::Do()
{
    FPlans.Apply(FAfter);
}

void TPlanChangeCommand::Undo()
{
    FPlans.Apply(FBefore);
}
