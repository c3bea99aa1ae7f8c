/*
 * Expands a TSessionPlan into the flat list of ski names for the whole test and keeps the position
 * in it. Sequence rebuilds that list from the plan on each call, one RoundOrder per round, so
 * Length, Done, Current, Following and Round all follow the plan as it stands. A plan that Problem
 * finds fault with yields an empty list. Every move of the position goes through SetPosition's
 * clamp, the constructor's too.
 */
#include "analysis/TestPlan.h"

#include <QCoreApplication>

#include <algorithm>

// The stored position is clamped, so a plan saved with a position past its length opens as done.
TTestPlan::TTestPlan(const TSessionPlan &APlan) : FPlan(APlan)
{
    SetPosition(FPlan.Position);
}

// Reports only the first problem, checked in this order: no skis, no rounds, a missing reference
// or Between for the reference-between order, the reference among the skis, a ski named twice.
QString TTestPlan::Problem() const
{
    if (FPlan.Skis.isEmpty())
        return QCoreApplication::translate("TestPlan", "В плане нет лыж");
    if (FPlan.Rounds < 1)
        return QCoreApplication::translate("TestPlan", "Число кругов должно быть не меньше 1");
    if (FPlan.Order == TPlanOrder::poReferenceBetween) {
        if (FPlan.Reference.isEmpty())
            return QCoreApplication::translate("TestPlan", "Для порядка с эталоном между лыжами нужен эталон");
        if (FPlan.Between < 1)
            return QCoreApplication::translate("TestPlan", "Между эталонами должна быть хотя бы одна лыжа");
    }
    if (!FPlan.Reference.isEmpty() && FPlan.Skis.contains(FPlan.Reference))
        return QCoreApplication::translate("TestPlan", "Эталон «%1» указан и среди лыж").arg(FPlan.Reference);
    // indexOf finds the first occurrence, so a later copy sits at another index: in A B A, the A
    // at index 2 is found at 0.
    for (qsizetype i = 0; i < FPlan.Skis.size(); ++i)
        if (FPlan.Skis.indexOf(FPlan.Skis[i]) != i)
            return QCoreApplication::translate("TestPlan", "Лыжа «%1» указана дважды").arg(FPlan.Skis[i]);
    return QString();
}

QStringList TTestPlan::Order() const
{
    QStringList skis = FPlan.Skis;
    if (!FPlan.Reference.isEmpty())
        skis.prepend(FPlan.Reference);
    return skis;
}

QStringList TTestPlan::RoundOrder(int ARound) const
{
    // With skis A B C D E, Between 2 and reference R, round 0 is R A B R C D R E R and later
    // rounds are A B R C D R E R; mid gives the shorter tail at the end.
    if (FPlan.Order == TPlanOrder::poReferenceBetween) {
        // The reference that opens the test closes every round, so a round
        // after the first starts with a ski.
        QStringList round;
        if (ARound == 0)
            round.append(FPlan.Reference);
        for (qsizetype i = 0; i < FPlan.Skis.size(); i += FPlan.Between) {
            round.append(FPlan.Skis.mid(i, FPlan.Between));
            round.append(FPlan.Reference);
        }
        return round;
    }
    QStringList round = Order();
    // Odd rounds counted from 0 (the second, fourth, …) are reversed, which moves a named
    // reference to the end of those rounds.
    if (FPlan.Order == TPlanOrder::poMirrored && ARound % 2 == 1)
        std::reverse(round.begin(), round.end());
    return round;
}

QStringList TTestPlan::Sequence() const
{
    // An invalid plan gives an empty list, so Length is 0 and Current and Following are empty.
    if (!IsValid())
        return {};
    QStringList all;
    for (int r = 0; r < FPlan.Rounds; ++r)
        all.append(RoundOrder(r));
    return all;
}

QString TTestPlan::Current() const
{
    // value gives an empty name past the end of the list, which is what Current answers once the
    // plan is done.
    return Sequence().value(FPlan.Position);
}

QString TTestPlan::Following() const
{
    return Sequence().value(FPlan.Position + 1);
}

// Adds up round lengths until the position falls inside one: with rounds of 7 and 6 runs,
// positions 0 to 6 are round 1 and position 7 is round 2.
int TTestPlan::Round() const
{
    if (Done())
        return 0;
    int start = 0;
    for (int r = 0; r < FPlan.Rounds; ++r) {
        start += int(RoundOrder(r).size());
        if (FPlan.Position < start)
            return r + 1;
    }
    return 0;
}

QString TTestPlan::PositionText() const
{
    if (!IsValid())
        return Problem();
    if (Done())
        return QCoreApplication::translate("TestPlan", "План выполнен: %1 прогонов").arg(Length());
    return QCoreApplication::translate("TestPlan", "Прогон %1 из %2, круг %3 из %4: «%5»")
        .arg(FPlan.Position + 1)
        .arg(Length())
        .arg(Round())
        .arg(FPlan.Rounds)
        .arg(Current());
}

void TTestPlan::SkipForward()
{
    SetPosition(FPlan.Position + 1);
}

void TTestPlan::SkipBack()
{
    SetPosition(FPlan.Position - 1);
}

void TTestPlan::SetPosition(int APosition)
{
    // The upper bound is Length itself, so the position may rest at the end, which means done; an
    // invalid plan has length 0, which pins the position to 0.
    FPlan.Position = std::clamp(APosition, 0, std::max(0, Length()));
}
