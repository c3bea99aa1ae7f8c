#pragma once

#include "storage/SessionNames.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TLSResult;

// The comparison of the skis (waxes, structures) of a session against one
// reference, made so that it can be trusted:
// - a run belongs to its group (TLSResult::SkiGroup), not to a guess from
//   its name;
// - only shown runs with a final time above zero take part; the others are
//   listed as left out with the reason;
// - only runs over the reference's layout of the track (reflector count and
//   segment lengths) are compared; the others are listed as left out, and a
//   group that mixes layouts is warned about;
// - the reference is the group the user marked, else the best mean with a
//   fixed order for ties (lower SD, then more runs, then the name), and the
//   text says which;
// - each difference has its Welch 95 % confidence interval and a p-value
//   adjusted by Holm's step-down over all comparisons made; no p where both
//   groups have no spread or one has fewer than two runs, with the reason;
// - an averaged run stands for the runs it averages, but its time carries
//   no spread of single runs: it is kept out of a group's statistics when
//   the group has runs of its own (listed as left out), and a group made of
//   averages only shows their mean weighted by the runs they stand for,
//   without SD, interval or p, and is never chosen as the reference by
//   itself.
// Times are seconds.
struct TGroupStatOptions
{
    QString Reference;         // the marked reference group; empty: none
    double Confidence = 0.95;  // of the intervals
    double Alpha = 0.05;       // adjusted p below this is significant
};

// A run that takes no part, with the reason in the user's words.
struct TLeftOutRun
{
    QString Descr;
    QString Group;
    QString Reason;
};

// A run that takes part, with its group.
struct TComparedRun
{
    const TLSResult *Run = nullptr;
    QString Group;
};

struct TGroupStat
{
    QString Name;
    bool IsReference = false;
    int Count = 0;            // single runs in the statistics
    // Runs that averaged runs stand for, where the group is made of
    // averages only (FromAverages); 0 otherwise.
    int AveragedRuns = 0;
    bool FromAverages = false;
    bool MixedLayouts = false; // some of its runs were over another layout
    double Mean = 0.0;
    std::optional<double> Sd; // with n - 1, from two single runs on
    double Best = 0.0;
    QString BestRun;
    int Rank = 0;             // by mean; equal means share a rank
    // Against the reference; empty for the reference itself. A tie is an
    // exact 0, never a tiny negative.
    std::optional<double> Delta;
    std::optional<double> DeltaPercent;
    std::optional<double> CiLow;  // of Delta
    std::optional<double> CiHigh;
    std::optional<double> P;         // Welch, two-sided
    std::optional<double> PAdjusted; // Holm
    QString NoPReason;               // why P is empty (not for the reference)
    // Per segment of the reference's layout: the mean time and its
    // difference to the reference's; empty where either has no time.
    std::vector<std::optional<double>> SegmentMeans;
    std::vector<std::optional<double>> SegmentDelta;

    bool Significant(double AAlpha = 0.05) const { return PAdjusted && *PAdjusted < AAlpha; }
};

class TGroupStatistics
{
public:
    static TGroupStatistics Calc(const TResultList &AList, const TGroupStatOptions &AOptions = {});

    // The reference first, then the others by mean (ties as for the
    // reference); empty when no run takes part.
    std::vector<TGroupStat> Groups;
    QString ReferenceName;
    bool ReferenceMarked = false; // the user's choice was used
    // Says which group is the reference and why.
    QString ReferenceText;
    // Which p is shown, for the legend.
    QString PLegend;
    // The layout compared: segment lengths in metres.
    std::vector<double> SegmentDistances;
    int SegmentCount() const { return int(SegmentDistances.size()); }
    // Runs in the comparison (single and averaged), in list order.
    std::vector<TComparedRun> Compared;
    std::vector<TLeftOutRun> LeftOut; // in list order
    QStringList Warnings;
    int Comparisons = 0; // p-values the Holm adjustment ran over

    const TGroupStat *Find(const QString &AName) const;
};
