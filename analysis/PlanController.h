#pragma once

#include "analysis/TestPlan.h"

#include <QObject>
#include <QString>

class TErrorDisplay;
class TSessionController;

// Follows the test plan of the selected session: loads it from the
// session's "session.ini" when a session is selected, fills the base name
// ("Наимен.") with the ski of the next run, steps on after every saved run
// and can be skipped forward and back; each change of the position is
// written to the file at once, so a restart goes on where the test stood.
// Widget-free: the window shows StatusText and puts NameChosen into the
// name field.
class TPlanController : public QObject
{
    Q_OBJECT

public:
    // Both must outlive the controller.
    TPlanController(TSessionController &ASessions, TErrorDisplay &AErrors, QObject *AParent = nullptr);

    const TTestPlan &Plan() const { return FPlan; }
    // The selected session has a plan that can be followed.
    bool HasPlan() const { return FPlan.IsValid(); }
    // "План: 3/12 — Лыжа B", "План выполнен: 12/12"; empty without a plan.
    QString StatusText() const;

    // The plan from the dialog for the selected session: written to its
    // file (raises EFileError; the plan in use then stays), and the name
    // field gets its current ski. Raises EAppError without a session and
    // for a plan that cannot be followed (TTestPlan::Problem).
    void SetPlan(const TSessionPlan &APlan);
    // Removes the plan of the selected session (its section stays, empty).
    void ClearPlan();
    // A step over a ski that was skipped, or back to run one again.
    void SkipForward();
    void SkipBack();
    // Each of the four above is one entry of the session's undo history.

    // Puts APlan in place for the selected session as it is, position
    // included: written to its file, the name field follows. The undo
    // history's way back and forth; raises EFileError.
    void Apply(const TSessionPlan &APlan);

    // The session's plan again from its file (also after a switch of
    // session); an unreadable file is no plan.
    void Reload();

Q_SIGNALS:
    // The plan or its position changed (StatusText follows).
    void PlanChanged();
    // The name field shows the next ski.
    void NameChosen(const QString &AName);

private:
    void SessionsChanged();
    void RunSaved();
    void Store(const TSessionPlan &APlan);
    // The plan's position moved to APosition; ARecord: as an undo entry.
    void Move(int APosition, bool ARecord);
    // Records the change to AAfter as one entry of the undo history.
    void Change(const QString &AText, const TSessionPlan &AAfter);
    void FillName();

    TSessionController &FSessions;
    TErrorDisplay &FErrors;
    QString FSession; // the session the plan belongs to
    TTestPlan FPlan;
};
