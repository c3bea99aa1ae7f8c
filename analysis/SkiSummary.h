#pragma once

#include "storage/SessionNames.h"

#include <QString>

#include <optional>
#include <vector>

class TLSResult;

// The comparison of skis (or waxes, structures) over the runs of a session.
// Testers name the runs of one ski with one base name and a number ("Ski3_"
// gives Ski3_01, Ski3_04, …), so a group is the runs whose names agree once
// the trailing digits are removed. Only shown runs count: hiding an outlier
// takes it out of the comparison.
namespace SkiSummary {

// Differences with a p-value below this are marked as significant.
constexpr double SignificanceLevel = 0.05;

// The name without its trailing ASCII digits 0-9: "Ski3_01" -> "Ski3_",
// "Ref" -> "Ref", "12" -> "".
QString GroupName(const QString &ADescr);

// A run takes part: it is shown, not damaged, and has a final time above
// zero (a run without segments has none).
bool Counts(const TLSResult &R);

} // namespace SkiSummary

// One group of runs. Times are seconds.
struct TSkiGroupStat
{
    QString Name;
    int Count = 0;
    double Mean = 0.0;             // mean final time
    std::optional<double> Sd;      // standard deviation with n - 1; only from two runs on
    double Best = 0.0;             // shortest final time of the group
    QString BestRun;               // its run (the first of equal ones in list order)
    double Behind = 0.0;           // Mean - the best group's Mean
    double BehindPercent = 0.0;    // Behind in percent of the best group's Mean
    int Rank = 0;                  // 1 for the best; groups with equal means share a rank
    // Two-sided p-value of Welch's unequal-variance t-test of this group's
    // final times against the best group's; empty for the best group itself
    // and where either group has fewer than two runs.
    std::optional<double> P;
    // Per segment j of the summary: the mean time over segment j of the
    // group's runs that have it, and its difference to the best group's;
    // empty where this group or the best one has no run with segment j.
    std::vector<std::optional<double>> SegmentMeans;
    std::vector<std::optional<double>> SegmentBehind;

    bool Significant() const { return P && *P < SkiSummary::SignificanceLevel; }
};

struct TSkiSummary
{
    // Best first: ascending mean final time; groups with equal means (to a
    // nanosecond) in the order their first runs have in the list.
    std::vector<TSkiGroupStat> Groups;
    // Segments of the longest counted run.
    int SegmentCount = 0;
    // Counted runs over all groups.
    int RunCount = 0;
};

// The summary of the counted runs of AList; no groups when none counts.
TSkiSummary CalcSkiSummary(const TResultList &AList);
