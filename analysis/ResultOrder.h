#pragma once

#include "analysis/LSSortMode.h"
#include "storage/SessionNames.h"

#include <QString>

class TLSResult;

// The orderings of the measurement list. Widget-free: the window sorts its
// list with them and then rebuilds the results tree.
namespace ResultOrder {

// The mode the sort button switches to: final time after name, name after
// anything else.
TLSSortMode NextSortMode(TLSSortMode AMode);

// Names compared by their UTF-16 code units, case-sensitive, without any
// locale rules: -1, 0 or 1.
int CompareNames(const QString &L, const QString &R);
// Final times: -1, 0 or 1. A time that is not a number sorts after every
// other one, so the order stays a strict weak order.
int CompareFinalTimes(double L, double R);
// L against R in AMode: -1, 0 or 1. smByMeasuretime has no ordering of its
// own and answers 0 (the list keeps its order).
int CompareResults(const TLSResult &L, const TLSResult &R, TLSSortMode AMode);

// Sorts AList ascending by AMode. Measurements that compare equal keep their
// relative order.
void SortResults(TResultList &AList, TLSSortMode AMode);

} // namespace ResultOrder
