/*
 * Groups the counted runs of a list by GroupName and computes each group's statistics in seconds.
 * The groups are then ordered by mean final time, and the fields that depend on the best group are
 * filled in. Groups keep the order of their first runs. The vector times holds each group's final
 * times at the same index as summary.Groups, and both the sort and the Welch test read it.
 */
#include "analysis/SkiSummary.h"

#include "analysis/StudentT.h"

#include "storage/LSResult.h"

#include <statistics.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Means closer than this are equal: the files keep milliseconds with three
// decimals, so real differences are far larger, and rounding in the sums
// must not split a tie.
constexpr double kTieTolerance = 1e-9;

struct TGroupRuns
{
    QString Name;
    std::vector<const TLSResult *> Runs; // in list order
};

double Mean(const std::vector<double> &AValues)
{
    // Callers pass only non-empty vectors, because every group holds at least one run.
    return std::accumulate(AValues.begin(), AValues.end(), 0.0) / double(AValues.size());
}


std::vector<double> FinalTimes(const TGroupRuns &AGroup)
{
    std::vector<double> t;
    t.reserve(AGroup.Runs.size());
    for (const TLSResult *r : AGroup.Runs)
        t.push_back(r->FinalTimeMs / 1000.0);
    return t;
}

} // namespace

QString SkiSummary::GroupName(const QString &ADescr)
{
    qsizetype n = ADescr.size();
    while (n > 0 && ADescr.at(n - 1) >= QLatin1Char('0') && ADescr.at(n - 1) <= QLatin1Char('9'))
        --n;
    return ADescr.left(n);
}

bool SkiSummary::Counts(const TLSResult &R)
{
    return R.Active && !R.Damaged && R.SegmentCount() > 0 && std::isfinite(R.FinalTimeMs) && R.FinalTimeMs > 0.0;
}

TSkiSummary CalcSkiSummary(const TResultList &AList)
{
    TSkiSummary summary;
    std::vector<TGroupRuns> groups;
    for (const auto &r : AList) {
        if (!r || !SkiSummary::Counts(*r))
            continue;
        const QString name = SkiSummary::GroupName(r->Descr);
        // A linear search keeps the groups in the order their first runs appear.
        auto it = std::find_if(groups.begin(), groups.end(), [&name](const TGroupRuns &g) { return g.Name == name; });
        if (it == groups.end()) {
            groups.push_back(TGroupRuns{name, {}});
            it = groups.end() - 1;
        }
        it->Runs.push_back(r.get());
        summary.SegmentCount = std::max(summary.SegmentCount, r->SegmentCount());
        ++summary.RunCount;
    }
    if (groups.empty())
        return summary;

    std::vector<std::vector<double>> times;
    for (const TGroupRuns &g : groups) {
        TSkiGroupStat s;
        s.Name = g.Name;
        times.push_back(FinalTimes(g));
        const std::vector<double> &t = times.back();
        s.Count = int(t.size());
        s.Mean = Mean(t);
        s.Sd = StudentT::SampleSd(t, s.Mean);
        // min_element returns the first of equal minima, so BestRun is the earliest such run in
        // list order.
        const auto best = std::min_element(t.begin(), t.end());
        s.Best = *best;
        s.BestRun = g.Runs[std::size_t(best - t.begin())]->Descr;
        s.SegmentMeans.resize(std::size_t(summary.SegmentCount));
        for (int j = 0; j < summary.SegmentCount; ++j) {
            double sum = 0.0;
            int n = 0;
            for (const TLSResult *r : g.Runs) {
                // A segment mean averages only the runs that reach segment j, so a shorter run
                // does not pull the mean toward zero.
                if (j < r->SegmentCount()) {
                    sum += r->ReflectorTimesMs[std::size_t(j)] / 1000.0;
                    ++n;
                }
            }
            if (n > 0)
                s.SegmentMeans[std::size_t(j)] = sum / n;
        }
        summary.Groups.push_back(std::move(s));
    }

    // Best first; equal means keep the order of their first runs.
    std::vector<std::size_t> order(groups.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Means are in seconds, so one key step is a nanosecond: 12.3450000000001 and 12.345 get the
    // same key and tie.
    const auto key = [&summary](std::size_t i) { return std::llround(summary.Groups[i].Mean / kTieTolerance); };
    std::stable_sort(order.begin(), order.end(), [&key](std::size_t a, std::size_t b) { return key(a) < key(b); });

    std::vector<TSkiGroupStat> sorted;
    sorted.reserve(order.size());
    const std::size_t bestIndex = order.front();
    const std::vector<double> &bestTimes = times[bestIndex];
    // This is a copy, because the best group's element is moved out on the first pass of the loop
    // below.
    const TSkiGroupStat bestGroup = summary.Groups[bestIndex];
    for (std::size_t pos = 0; pos < order.size(); ++pos) {
        const std::size_t i = order[pos];
        TSkiGroupStat s = std::move(summary.Groups[i]);
        const bool tied = key(i) == key(bestIndex);
        // Groups tied with the best get exactly zero behind rather than a rounding residue.
        s.Behind = tied ? 0.0 : s.Mean - bestGroup.Mean;
        s.BehindPercent = 100.0 * s.Behind / bestGroup.Mean;
        // A group tied with its predecessor shares its rank, and the next distinct group takes its
        // position: keys 5, 7, 7, 9 give ranks 1, 2, 2, 4.
        s.Rank = pos > 0 && key(i) == key(order[pos - 1]) ? sorted.back().Rank : int(pos) + 1;
        // Groups tied with the best are still tested against it; only the best group itself has no
        // p.
        if (i != bestIndex)
            s.P = StudentT::WelchP(times[i], bestTimes);
        s.SegmentBehind.resize(s.SegmentMeans.size());
        for (std::size_t j = 0; j < s.SegmentMeans.size(); ++j)
            if (s.SegmentMeans[j] && bestGroup.SegmentMeans[j])
                s.SegmentBehind[j] = *s.SegmentMeans[j] - *bestGroup.SegmentMeans[j];
        sorted.push_back(std::move(s));
    }
    summary.Groups = std::move(sorted);
    return summary;
}
