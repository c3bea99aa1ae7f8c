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

// The bests of a list of measurements, hidden ones included, damaged ones
// left out: one entry per
// segment of the longest measurement, and only measurements that have
// segment j take part in entry j. Empty for an empty list.
TLSSessionReflectorStats CalcReflectorStat(const std::vector<std::unique_ptr<TLSResult>> &AList);
