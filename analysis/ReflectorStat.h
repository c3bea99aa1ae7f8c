#pragma once

#include <limits>
#include <memory>
#include <vector>

class TLSResult;

// The session's best values at one index j: the shortest time from the first
// reflector to the end of segment j, and the shortest time over segment j,
// over the loaded measurements, in seconds.
class TLSSessionReflectorStat
{
public:
    double MinFinalTime = std::numeric_limits<double>::max();
    double MinSegmentTime = std::numeric_limits<double>::max();
};

using TLSSessionReflectorStats = std::vector<TLSSessionReflectorStat>;

// Which measurements the bests are taken from.
enum class TStatRuns {
    srAll,  // hidden ones included
    srShown // only those shown on the chart (Active): a hidden outlier or
            // towed reference run sets no best that no line shown reaches
};

// The bests of a list of measurements: one entry per segment of the longest
// measurement taking part, and only measurements that have segment j take
// part in entry j. Empty when none takes part. Null entries and damaged
// runs (no results) are skipped.
TLSSessionReflectorStats CalcReflectorStat(const std::vector<std::unique_ptr<TLSResult>> &AList,
                                           TStatRuns ARuns = TStatRuns::srAll);
TLSSessionReflectorStats CalcReflectorStat(const std::vector<TLSResult *> &AList, TStatRuns ARuns);
