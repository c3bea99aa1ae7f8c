/*
 * Keeps the selected session's test plan in step with the session controller and writes every
 * change to the session's conditions file. A switch or load of session reloads the plan, and each
 * saved run moves the position on by one without an undo entry. Setting, clearing and skipping go
 * through Change, which records a TPlanChangeCommand whose Do and Undo call back into Apply.
 * FSession holds the session FPlan belongs to, and Move does nothing once the selected session
 * differs.
 */
#include "analysis/PlanController.h"

#include "analysis/PlanChangeCommand.h"
#include "base/AppError.h"
#include "base/ErrorDisplay.h"
#include "storage/HistoryCommand.h"
#include "storage/SessionController.h"
#include "storage/SessionStore.h"

#include <QCoreApplication>

#include <algorithm>

TPlanController::TPlanController(TSessionController &ASessions, TErrorDisplay &AErrors, QObject *AParent)
    : QObject(AParent), FSessions(ASessions), FErrors(AErrors)
{
    connect(&FSessions, &TSessionController::SessionsChanged, this, &TPlanController::SessionsChanged);
    connect(&FSessions, &TSessionController::SessionLoaded, this, &TPlanController::Reload);
    connect(&FSessions, &TSessionController::RunSaved, this, &TPlanController::RunSaved);
    // Loads the plan of a session already selected before the controller existed.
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
    // Reset first, so having no session or an unreadable file leaves no plan from the session
    // before.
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
    // Saved before FPlan changes: when Save raises, the plan in use stays as it was.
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
    TSessionPlan p = APlan;
    p.Position = std::clamp(p.Position, 0, plan.Length());
    Change(QCoreApplication::translate("PlanController", "План теста"), p);
}

void TPlanController::ClearPlan()
{
    FSessions.RequireSession();
    Change(QCoreApplication::translate("PlanController", "Удаление плана теста"), TSessionPlan());
}

void TPlanController::Apply(const TSessionPlan &APlan)
{
    // Taken anew before Store, so an undo or redo writes the file of the session selected now.
    FSession = FSessions.CurrentSession();
    Store(APlan);
    FillName();
}

void TPlanController::Change(const QString &AText, const TSessionPlan &AAfter)
{
    auto command = FSessions.NewCommand(AText, false);
    // The plan in use is the before state, so undo restores it, position included.
    command->Run(std::make_unique<TPlanChangeCommand>(*this, FPlan.Plan(), AAfter));
    FSessions.Record(std::move(command));
}

void TPlanController::Move(int APosition, bool ARecord)
{
    if (!HasPlan() || FSession != FSessions.CurrentSession())
        return;
    TTestPlan moved = FPlan;
    moved.SetPosition(APosition);
    // A position that SetPosition does not change makes no entry and no write.
    if (moved.Position() == FPlan.Position())
        return;
    if (ARecord) {
        Change(QCoreApplication::translate("PlanController", "Шаг по плану теста"), moved.Plan());
        return;
    }
    Store(moved.Plan());
    FillName();
}

void TPlanController::SkipForward()
{
    Move(FPlan.Position() + 1, true);
}

void TPlanController::SkipBack()
{
    Move(FPlan.Position() - 1, true);
}

void TPlanController::RunSaved()
{
    // The step that follows a saved run is no entry of its own: the run is
    // none either.
    FErrors.Guard([this] { Move(FPlan.Position() + 1, false); });
}

void TPlanController::FillName()
{
    // A finished plan has no next ski, so the name field keeps what it has.
    if (!HasPlan() || FPlan.Done())
        return;
    const QString name = FPlan.Current();
    FSessions.SetBaseName(name);
    emit NameChosen(name);
}
