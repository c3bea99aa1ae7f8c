#include "analysis/PlanController.h"

#include "base/AppError.h"
#include "base/ErrorDisplay.h"
#include "storage/SessionController.h"
#include "storage/SessionStore.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

} // namespace

TPlanController::TPlanController(TSessionController &ASessions, TErrorDisplay &AErrors, QObject *AParent)
    : QObject(AParent), FSessions(ASessions), FErrors(AErrors)
{
    connect(&FSessions, &TSessionController::SessionsChanged, this, &TPlanController::SessionsChanged);
    connect(&FSessions, &TSessionController::SessionLoaded, this, &TPlanController::Reload);
    connect(&FSessions, &TSessionController::RunSaved, this, &TPlanController::RunSaved);
    SessionsChanged();
}

QString TPlanController::StatusText() const
{
    if (!HasPlan())
        return QString();
    if (FPlan.Done())
        return QCoreApplication::translate("PlanController", "План выполнен: %1/%2").arg(FPlan.Length()).arg(FPlan.Length());
    return QCoreApplication::translate("PlanController", "План: %1/%2 — %3").arg(FPlan.Position() + 1).arg(FPlan.Length()).arg(FPlan.Current());
}

void TPlanController::SessionsChanged()
{
    // The list changed around the same session: its plan stays as it is.
    if (FSessions.CurrentSession() == FSession && FSessions.HasSession())
        return;
    Reload();
}

void TPlanController::Reload()
{
    FSession = FSessions.CurrentSession();
    FPlan = TTestPlan();
    if (FSessions.HasSession()) {
        try {
            FPlan = TTestPlan(TSessionPlan::Load(FSessions.Store().ConditionsFile(FSession)));
        } catch (const EAppError &) {
            // The conditions report an unreadable file; the test goes on
            // without a plan.
        }
    }
    emit PlanChanged();
    FillName();
}

void TPlanController::Store(const TSessionPlan &APlan)
{
    APlan.Save(FSessions.Store().ConditionsFile(FSession));
    FPlan = TTestPlan(APlan);
    emit PlanChanged();
}

void TPlanController::SetPlan(const TSessionPlan &APlan)
{
    FSessions.RequireSession();
    const TTestPlan plan(APlan);
    if (!plan.IsValid())
        throw EAppError(plan.Problem());
    FSession = FSessions.CurrentSession();
    TSessionPlan p = APlan;
    p.Position = std::clamp(p.Position, 0, plan.Length());
    Store(p);
    FillName();
}

void TPlanController::ClearPlan()
{
    FSessions.RequireSession();
    FSession = FSessions.CurrentSession();
    Store(TSessionPlan());
}

void TPlanController::Move(int APosition)
{
    if (!HasPlan() || FSession != FSessions.CurrentSession())
        return;
    TTestPlan moved = FPlan;
    moved.SetPosition(APosition);
    if (moved.Position() == FPlan.Position())
        return;
    Store(moved.Plan());
    FillName();
}

void TPlanController::SkipForward()
{
    Move(FPlan.Position() + 1);
}

void TPlanController::SkipBack()
{
    Move(FPlan.Position() - 1);
}

void TPlanController::RunSaved()
{
    FErrors.Guard([this] { SkipForward(); });
}

void TPlanController::FillName()
{
    if (!HasPlan() || FPlan.Done())
        return;
    const QString name = FPlan.Current();
    FSessions.SetBaseName(name);
    emit NameChosen(name);
}
