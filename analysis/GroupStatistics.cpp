/*
 * Compares the ski groups of a session against one reference. Calc sets aside each non-null run
 * that is left out, with its reason, and picks the track layout from the reference's runs, or else
 * from all timed runs. Runs over that layout are bucketed into per-group singles and averages, and
 * Describe gives each group its weighted mean, SD, best run and segment means. Calc then picks the
 * reference, ranks groups by MeanKey, runs a Welch comparison for each other group and
 * Holm-adjusts the p-values together. The output lists the reference first, then the rest in
 * Before order, and the time vectors Describe fills feed the Welch tests.
 */
#include "analysis/GroupStatistics.h"

#include "analysis/HolmAdjust.h"
#include "analysis/ResultAverage.h"
#include "analysis/StudentT.h"
#include "storage/LSResult.h"

#include <QCoreApplication>
#include <QLocale>

#include <statistics.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Means closer than this are equal: the files keep milliseconds with three
// decimals, so real differences are far larger.
constexpr double kTieTolerance = 1e-9;


// Holds the runs of one group over the compared layout only. Mixed is set once any run of the
// group was left out for another layout.
struct TGroupRuns
{
    QString Name;
    std::vector<const TLSResult *> Singles;  // in list order
    std::vector<const TLSResult *> Averages; // in list order
    bool Mixed = false;
};

double Seconds(const TLSResult *R)
{
    return R->FinalTimeMs / 1000.0;
}

// A run counts only with at least one segment and a finite final time above zero.
bool HasTime(const TLSResult &R)
{
    return R.SegmentCount() > 0 && std::isfinite(R.FinalTimeMs) && R.FinalTimeMs > 0.0;
}

// The index of the layout most of ARuns have; ties go to the layout met
// first in list order.
const TLSResult *DominantLayout(const std::vector<const TLSResult *> &ARuns)
{
    // Counts runs per layout, kept as the first run met of each. max_element returns the first of
    // equal maxima, so that run stands for the winning layout. Returns nullptr for no runs.
    std::vector<std::pair<const TLSResult *, int>> layouts;
    for (const TLSResult *r : ARuns) {
        auto it = std::find_if(layouts.begin(), layouts.end(),
                               [r](const auto &l) { return TResultAverage::SameLayout(*l.first, *r); });
        if (it == layouts.end())
            layouts.emplace_back(r, 1);
        else
            ++it->second;
    }
    if (layouts.empty())
        return nullptr;
    return std::max_element(layouts.begin(), layouts.end(), [](const auto &a, const auto &b) {
               return a.second < b.second;
           })->first;
}

long long MeanKey(double AMean)
{
    // Means within about 1e-9 s of each other share a key: 12.3450000001 and 12.345 both become
    // 12345000000.
    return std::llround(AMean / kTieTolerance);
}

// Best first: mean, then lower SD (a group with one has it before one
// without), then more runs, then the name.
bool Before(const TGroupStat &A, const TGroupStat &B)
{
    if (MeanKey(A.Mean) != MeanKey(B.Mean))
        return MeanKey(A.Mean) < MeanKey(B.Mean);
    if (A.Sd.has_value() != B.Sd.has_value())
        return A.Sd.has_value();
    if (A.Sd && *A.Sd != *B.Sd)
        return *A.Sd < *B.Sd;
    // A group of averages competes by the runs they stand for, a group of single runs by its
    // count.
    const int na = A.FromAverages ? A.AveragedRuns : A.Count;
    const int nb = B.FromAverages ? B.AveragedRuns : B.Count;
    if (na != nb)
        return na > nb;
    return A.Name < B.Name;
}


// The caller guarantees a non-empty run list, because a group exists only once a run is added to
// it and averages are dropped only where single runs remain. That keeps total above zero.
TGroupStat Describe(const TGroupRuns &AGroup, int ASegments, std::vector<double> &ATimes)
{
    TGroupStat s;
    s.Name = AGroup.Name;
    s.MixedLayouts = AGroup.Mixed;
    s.FromAverages = AGroup.Singles.empty();
    const std::vector<const TLSResult *> &runs = s.FromAverages ? AGroup.Averages : AGroup.Singles;
    // A single run weighs 1, an average the runs it stands for.
    std::vector<double> weights;
    for (const TLSResult *r : runs)
        weights.push_back(s.FromAverages ? double(std::max(1, r->Averaged)) : 1.0);
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    ATimes.clear();
    double sum = 0.0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        ATimes.push_back(Seconds(runs[k]));
        sum += weights[k] * ATimes.back();
    }
    s.Mean = sum / total;
    if (s.FromAverages)
        s.AveragedRuns = int(total);
    else {
        s.Count = int(runs.size());
        s.Sd = StudentT::SampleSd(ATimes, s.Mean);
    }
    // On equal times, min_element picks the first, so the earlier run is named best.
    const auto best = std::min_element(ATimes.begin(), ATimes.end());
    s.Best = *best;
    s.BestRun = runs[std::size_t(best - ATimes.begin())]->Descr;
    s.SegmentMeans.resize(std::size_t(ASegments));
    for (int j = 0; j < ASegments; ++j) {
        double seg = 0.0;
        for (std::size_t k = 0; k < runs.size(); ++k)
            seg += weights[k] * runs[k]->ReflectorTimesMs[std::size_t(j)] / 1000.0;
        s.SegmentMeans[std::size_t(j)] = seg / total;
    }
    return s;
}

} // namespace

const TGroupStat *TGroupStatistics::Find(const QString &AName) const
{
    const auto it = std::find_if(Groups.begin(), Groups.end(), [&AName](const TGroupStat &g) { return g.Name == AName; });
    return it == Groups.end() ? nullptr : &*it;
}

TGroupStatistics TGroupStatistics::Calc(const TResultList &AList, const TGroupStatOptions &AOptions)
{
    TGroupStatistics stats;
    // The threshold is written in the user's locale with three significant digits.
    stats.PLegend = QCoreApplication::translate("GroupStatistics", "p — поправка Холма на число сравнений; выделено, где p < %1")
                        .arg(QLocale().toString(AOptions.Alpha, 'g', 3));

    std::vector<TComparedRun> timed;
    for (const auto &r : AList) {
        // A damaged file is reported before a hidden one, and a hidden one before a missing time,
        // so each run gets exactly one reason.
        if (!r)
            continue;
        const QString group = r->SkiGroup();
        // A damaged file's times are missing or impossible: no result.
        if (r->Damaged)
            stats.LeftOut.push_back({r->Descr, group, QCoreApplication::translate("GroupStatistics", "файл повреждён")});
        else if (!r->Active)
            stats.LeftOut.push_back({r->Descr, group, QCoreApplication::translate("GroupStatistics", "скрыт")});
        else if (!HasTime(*r))
            stats.LeftOut.push_back({r->Descr, group, QCoreApplication::translate("GroupStatistics", "время не больше нуля")});
        else
            timed.push_back({r.get(), group});
    }
    if (timed.empty())
        return stats;

    // The layout compared: the marked reference's, else the one most runs
    // of the session have.
    std::vector<const TLSResult *> layoutRuns;
    // Runs of the marked reference decide the layout. Without any, all timed runs do. The list is
    // non-empty here, so layout is never null.
    for (const TComparedRun &c : timed)
        if (c.Group == AOptions.Reference)
            layoutRuns.push_back(c.Run);
    if (layoutRuns.empty())
        for (const TComparedRun &c : timed)
            layoutRuns.push_back(c.Run);
    const TLSResult *layout = DominantLayout(layoutRuns);
    for (int j = 0; j < layout->SegmentCount(); ++j)
        stats.SegmentDistances.push_back(layout->ReflectorDistances[std::size_t(j)]);

    std::vector<TGroupRuns> groups;
    // Creates a group on first use, so groups keep the order of their first compared run. A group
    // whose every run has another layout is never created.
    const auto groupOf = [&groups](const QString &AName) -> TGroupRuns & {
        auto it = std::find_if(groups.begin(), groups.end(), [&AName](const TGroupRuns &g) { return g.Name == AName; });
        if (it != groups.end())
            return *it;
        groups.push_back(TGroupRuns{AName, {}, {}, false});
        return groups.back();
    };
    std::vector<QString> otherLayout; // groups with a run over another layout
    for (const TComparedRun &c : timed) {
        if (!TResultAverage::SameLayout(*layout, *c.Run)) {
            stats.LeftOut.push_back({c.Run->Descr, c.Group,
                                     QCoreApplication::translate("GroupStatistics", "другая разметка трассы (%1 отрезков)").arg(c.Run->SegmentCount())});
            if (std::find(otherLayout.begin(), otherLayout.end(), c.Group) == otherLayout.end())
                otherLayout.push_back(c.Group);
            continue;
        }
        TGroupRuns &g = groupOf(c.Group);
        (c.Run->Averaged > 0 ? g.Averages : g.Singles).push_back(c.Run);
    }
    for (TGroupRuns &g : groups) {
        g.Mixed = std::find(otherLayout.begin(), otherLayout.end(), g.Name) != otherLayout.end();
        if (g.Mixed)
            stats.Warnings.append(QCoreApplication::translate("GroupStatistics", "Группа «%1» смешивает разные разметки трассы: сравниваются только прогоны "
                                     "с разметкой эталона").arg(g.Name));
    }
    // Averages beside single runs of their group: the single runs carry the
    // spread, so they make the statistics.
    for (TGroupRuns &g : groups) {
        if (g.Singles.empty())
            continue;
        for (const TLSResult *r : g.Averages)
            stats.LeftOut.push_back({r->Descr, g.Name,
                                     QCoreApplication::translate("GroupStatistics", "усреднённый прогон (среднее из %1): в группе есть отдельные прогоны")
                                         .arg(r->Averaged)});
        g.Averages.clear();
    }
    // The left-out runs in list order.
    std::vector<const TLSResult *> order;
    for (const auto &r : AList)
        order.push_back(r.get());
    // A run's place is the first list entry with its Descr. The stable sort keeps entries of equal
    // place, such as one run's several reasons, in the order they were added.
    const auto position = [&order](const QString &ADescr) {
        return std::find_if(order.begin(), order.end(), [&ADescr](const TLSResult *r) { return r && r->Descr == ADescr; })
               - order.begin();
    };
    std::stable_sort(stats.LeftOut.begin(), stats.LeftOut.end(),
                     [&position](const TLeftOutRun &a, const TLeftOutRun &b) { return position(a.Descr) < position(b.Descr); });
    // Walks the timed runs in list order, keeping only those the statistics actually use.
    for (const TComparedRun &c : timed) {
        const auto it = std::find_if(groups.begin(), groups.end(), [&c](const TGroupRuns &g) { return g.Name == c.Group; });
        if (it == groups.end())
            continue;
        const auto &kept = it->Singles.empty() ? it->Averages : it->Singles;
        if (std::find(kept.begin(), kept.end(), c.Run) != kept.end())
            stats.Compared.push_back(c);
    }
    if (groups.empty())
        return stats;

    std::vector<TGroupStat> described;
    std::vector<std::vector<double>> times(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i)
        described.push_back(Describe(groups[i], stats.SegmentCount(), times[i]));

    // The reference.
    std::vector<std::size_t> idx(described.size());
    std::iota(idx.begin(), idx.end(), std::size_t(0));
    // idx lists the group indices best first by Before.
    std::sort(idx.begin(), idx.end(), [&described](std::size_t a, std::size_t b) { return Before(described[a], described[b]); });
    std::size_t ref = idx.size();
    if (!AOptions.Reference.isEmpty()) {
        for (std::size_t i : idx)
            if (described[i].Name == AOptions.Reference)
                ref = i;
        if (ref == idx.size())
            stats.Warnings.append(QCoreApplication::translate("GroupStatistics", "Отмеченный эталон «%1» не участвует в сравнении").arg(AOptions.Reference));
    }
    if (ref < idx.size()) {
        stats.ReferenceMarked = true;
        stats.ReferenceText = QCoreApplication::translate("GroupStatistics", "Эталон: «%1», отмечен пользователем").arg(described[ref].Name);
    } else {
        // Without a usable mark, the reference is the best group made of single runs. Only when
        // every group is made of averages does the best overall become the reference.
        for (std::size_t i : idx)
            if (!described[i].FromAverages) {
                ref = i;
                break;
            }
        if (ref == idx.size())
            ref = idx.front();
        stats.ReferenceText = QCoreApplication::translate("GroupStatistics", "Эталон: «%1», лучшее среднее (при равных средних — меньшее СКО, затем больше "
                                 "прогонов, затем имя)").arg(described[ref].Name);
    }
    const TGroupStat &r = described[ref];
    stats.ReferenceName = r.Name;
    if (r.FromAverages)
        stats.Warnings.append(QCoreApplication::translate("GroupStatistics", "Эталон «%1» состоит из усреднённых прогонов: p и интервалы не вычисляются")
                                  .arg(r.Name));

    // Ranks by mean over all groups.
    int rank = 0;
    for (std::size_t pos = 0; pos < idx.size(); ++pos) {
        // Equal keys share a rank and the next distinct mean skips ahead: keys 10, 10, 11 give
        // ranks 1, 1, 3.
        if (pos == 0 || MeanKey(described[idx[pos]].Mean) != MeanKey(described[idx[pos - 1]].Mean))
            rank = int(pos) + 1;
        described[idx[pos]].Rank = rank;
    }

    const double level = AOptions.Confidence;
    for (std::size_t i = 0; i < described.size(); ++i) {
        TGroupStat &g = described[i];
        if (i == ref) {
            g.IsReference = true;
            continue;
        }
        // A tie by MeanKey stores an exact 0 rather than rounding noise.
        g.Delta = MeanKey(g.Mean) == MeanKey(r.Mean) ? 0.0 : g.Mean - r.Mean;
        g.DeltaPercent = 100.0 * *g.Delta / r.Mean;
        for (std::size_t j = 0; j < g.SegmentMeans.size(); ++j)
            if (g.SegmentMeans[j] && r.SegmentMeans[j])
                g.SegmentDelta.push_back(*g.SegmentMeans[j] - *r.SegmentMeans[j]);
            else
                g.SegmentDelta.push_back(std::nullopt);
        if (g.FromAverages || r.FromAverages) {
            g.NoPReason = QCoreApplication::translate("GroupStatistics", "усреднённые прогоны: разброс отдельных прогонов неизвестен");
            continue;
        }
        // Both groups are made of single runs here, so Sd is present once Count reaches 2 or more.
        if (g.Count < 2 || r.Count < 2) {
            g.NoPReason = QCoreApplication::translate("GroupStatistics", "меньше двух прогонов в группе «%1»").arg(g.Count < 2 ? g.Name : r.Name);
            continue;
        }
        // These are the squared standard errors of the two means.
        const double vg = *g.Sd * *g.Sd / g.Count;
        const double vr = *r.Sd * *r.Sd / r.Count;
        if (vg + vr <= 0.0) {
            g.NoPReason = QCoreApplication::translate("GroupStatistics", "нет разброса ни в одной из двух групп");
            continue;
        }
        g.P = StudentT::WelchP(times[i], times[ref]);
        // Welch–Satterthwaite degrees of freedom. Example: SD 0.2 and 0.1 with 4 runs each give vg
        // 0.01 and vr 0.0025, so df = 0.0125² / (0.0001/3 + 0.00000625/3) ≈ 4.41.
        const double df = (vg + vr) * (vg + vr) / (vg * vg / (g.Count - 1) + vr * vr / (r.Count - 1));
        const double half = StudentT::TwoSided(df, level) * std::sqrt(vg + vr);
        // A non-finite half-width leaves the interval empty.
        if (std::isfinite(half)) {
            g.CiLow = *g.Delta - half;
            g.CiHigh = *g.Delta + half;
        }
        if (!g.P)
            g.NoPReason = QCoreApplication::translate("GroupStatistics", "p не вычисляется");
    }
    // The reference and groups without p hold empty entries, which Holm skips and does not count.
    std::vector<std::optional<double>> p;
    for (const TGroupStat &g : described)
        p.push_back(g.P);
    const std::vector<std::optional<double>> adjusted = HolmAdjust(p);
    for (std::size_t i = 0; i < described.size(); ++i)
        described[i].PAdjusted = adjusted[i];
    for (const TGroupStat &g : described)
        if (g.P)
            ++stats.Comparisons;

    // The reference comes first, then the others in idx (Before) order, so Groups matches the
    // order of the ranks.
    stats.Groups.push_back(std::move(described[ref]));
    for (std::size_t i : idx)
        if (i != ref)
            stats.Groups.push_back(std::move(described[i]));
    return stats;
}
