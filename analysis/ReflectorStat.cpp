#include "analysis/ReflectorStat.h"

#include "storage/LSResult.h"

#include <algorithm>

namespace {

template <typename TList>
TLSSessionReflectorStats Bests(const TList &AList, TStatRuns ARuns)
{
    // A damaged run is no result: its times are no bests.
    const auto takesPart = [ARuns](const TLSResult *R) {
        return R && !R->Damaged && (ARuns == TStatRuns::srAll || R->Active);
    };
    int segments = 0;
    for (const auto &r : AList)
        if (takesPart(&*r))
            segments = std::max(segments, r->SegmentCount());

    TLSSessionReflectorStats stats(static_cast<std::size_t>(segments));
    for (const auto &r : AList) {
        if (!takesPart(&*r))
            continue;
        // The time at each reflector is summed here in segment order: a run
        // just finished carries its segment times only.
        double elapsedMs = 0.0;
        for (int j = 0; j < r->SegmentCount(); ++j) {
            const double segmentMs = r->ReflectorTimesMs[std::size_t(j)];
            elapsedMs += segmentMs;
            TLSSessionReflectorStat &s = stats[std::size_t(j)];
            s.MinFinalTime = std::min(s.MinFinalTime, elapsedMs);
            s.MinSegmentTime = std::min(s.MinSegmentTime, segmentMs);
        }
    }
    for (TLSSessionReflectorStat &s : stats) {
        s.MinFinalTime /= 1000.0;
        s.MinSegmentTime /= 1000.0;
    }
    return stats;
}

} // namespace

TLSSessionReflectorStats CalcReflectorStat(const std::vector<std::unique_ptr<TLSResult>> &AList, TStatRuns ARuns)
{
    return Bests(AList, ARuns);
}

TLSSessionReflectorStats CalcReflectorStat(const std::vector<TLSResult *> &AList, TStatRuns ARuns)
{
    return Bests(AList, ARuns);
}
