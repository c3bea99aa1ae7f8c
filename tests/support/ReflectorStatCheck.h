#pragma once

#include "analysis/ReflectorStat.h"

#include <QList>
#include <QString>

#include <cmath>

// Compares the session bests with the expected best segment times and best
// times at each reflector (s); empty when they match, else what differs.
inline QString CheckReflectorStat(const TLSSessionReflectorStats &AStats, const QList<double> &ASegment,
                                  const QList<double> &AFinal)
{
    if (int(AStats.size()) != ASegment.size())
        return QStringLiteral("%1 entries, expected %2").arg(AStats.size()).arg(ASegment.size());
    for (int j = 0; j < ASegment.size(); ++j) {
        const TLSSessionReflectorStat &s = AStats[std::size_t(j)];
        if (std::fabs(s.MinSegmentTime - ASegment[j]) > 1e-9 || std::fabs(s.MinFinalTime - AFinal[j]) > 1e-9)
            return QStringLiteral("entry %1: %2/%3, expected %4/%5")
                .arg(j)
                .arg(s.MinSegmentTime)
                .arg(s.MinFinalTime)
                .arg(ASegment[j])
                .arg(AFinal[j]);
    }
    return QString();
}
