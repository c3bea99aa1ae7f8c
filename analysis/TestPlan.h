#pragma once

#include "storage/SessionPlan.h"

#include <QString>
#include <QStringList>

// The order of the runs of a planned ski test, and where the test stands in
// it, so that the program can fill the base name with the next ski after
// every saved run.
// - Rounds: the skis in their order, every round alike (A B C, A B C …); a
//   reference, when one is named, runs first in each round.
// - Mirrored: every second round reversed (A B C, C B A, A B C …), so each
//   ski's mean time falls at the same moment of the session; a reference
//   runs first in the first round.
// - Reference between: the reference before the first ski and after every
//   Between skis and at the end of each round, never twice in a row:
//   Э A B Э C D Э, A B Э C D Э … Needs a reference.
// The position counts runs made; it may stand at the end (the plan is done).
class TTestPlan
{
public:
    TTestPlan() = default;
    explicit TTestPlan(const TSessionPlan &APlan);

    const TSessionPlan &Plan() const { return FPlan; }

    // Empty when the plan can be followed, else why not.
    QString Problem() const;
    bool IsValid() const { return Problem().isEmpty(); }

    // The whole order of ski names; empty for a plan that is not valid.
    QStringList Sequence() const;
    int Length() const { return int(Sequence().size()); }
    int Position() const { return FPlan.Position; }
    bool Done() const { return FPlan.Position >= Length(); }
    // The ski of the next run; empty when done or not valid.
    QString Current() const;
    // The ski of the run after that; empty when there is none.
    QString Following() const;
    // The round (from 1) of the next run; 0 when done.
    int Round() const;
    // "Прогон 3 из 12" style text of the position.
    QString PositionText() const;

    // After a saved run: one step on (not past the end).
    void Advance() { SkipForward(); }
    void SkipForward();
    void SkipBack();
    // Clamped to 0 … Length.
    void SetPosition(int APosition);

private:
    QStringList RoundOrder(int ARound) const;
    QStringList Order() const; // the skis of a round, the reference first
    TSessionPlan FPlan;
};
