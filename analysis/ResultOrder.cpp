/*
 * Comparators for the measurement list: CompareResults picks the name or final-time comparison by
 * mode, and SortResults feeds it to a stable sort, so a mode without its own ordering leaves the
 * list as it was.
 */
#include "analysis/ResultOrder.h"

#include "storage/LSResult.h"

#include <algorithm>
#include <cmath>

TLSSortMode ResultOrder::NextSortMode(TLSSortMode AMode)
{
    return AMode == TLSSortMode::smByName ? TLSSortMode::smByFinalTime : TLSSortMode::smByName;
}

int ResultOrder::CompareNames(const QString &L, const QString &R)
{
    // Code unit by code unit: a character outside the basic plane compares by
    // its leading surrogate, not by its code point.
    const QChar *l = L.constData();
    const QChar *r = R.constData();
    const qsizetype n = std::min(L.size(), R.size());
    // The common prefix is compared first; "Ab" against "Ab2" reaches the end of the shorter name
    // equal, and then the shorter name sorts first: -1.
    for (qsizetype i = 0; i < n; ++i)
        if (l[i].unicode() != r[i].unicode())
            return l[i].unicode() < r[i].unicode() ? -1 : 1;
    return L.size() == R.size() ? 0 : (L.size() < R.size() ? -1 : 1);
}

int ResultOrder::CompareFinalTimes(double L, double R)
{
    const bool lNan = std::isnan(L);
    const bool rNan = std::isnan(R);
    // Two NaNs compare equal and a single NaN is greater, so NaN times collect at the end instead
    // of breaking the sort.
    if (lNan || rNan)
        return lNan == rNan ? 0 : (lNan ? 1 : -1);
    return L < R ? -1 : (L > R ? 1 : 0);
}

int ResultOrder::CompareResults(const TLSResult &L, const TLSResult &R, TLSSortMode AMode)
{
    switch (AMode) {
    case TLSSortMode::smByName:
        return CompareNames(L.Descr, R.Descr);
    case TLSSortMode::smByFinalTime:
        return CompareFinalTimes(L.FinalTimeMs, R.FinalTimeMs);
    case TLSSortMode::smByMeasuretime:
        break;
    }
    return 0;
}

void ResultOrder::SortResults(TResultList &AList, TLSSortMode AMode)
{
    std::stable_sort(AList.begin(), AList.end(),
                     [AMode](const std::unique_ptr<TLSResult> &L, const std::unique_ptr<TLSResult> &R) {
                         // The list holds no empty entries; should one appear it goes last.
                         if (!L || !R)
                             return bool(L) && !R;
                         // Only a strictly negative answer means "before", as std::stable_sort
                         // needs a strict ordering.
                         return CompareResults(*L, *R, AMode) < 0;
                     });
}
