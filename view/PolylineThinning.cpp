/*
 * Copies a polyline but drops points that sit closer than AMinStep to the last kept point, while
 * gaps, their neighbours and both ends always pass.
 */
#include "view/PolylineThinning.h"

#include <cmath>

namespace {

bool IsGap(const QPointF &P)
{
    return std::isnan(P.x()) || std::isnan(P.y());
}

} // namespace

void ThinPolyline(const QList<QPointF> &APoints, double AMinStep, QList<QPointF> &AOut)
{
    AOut.clear();
    AOut.reserve(APoints.size());
    for (qsizetype i = 0; i < APoints.size(); ++i) {
        const QPointF &p = APoints[i];
        // The distance is measured from AOut.last(), not from the previous input point. So with
        // AMinStep 3, steps of 1 px still keep every third point.
        const bool keep = IsGap(p) || AOut.isEmpty() || IsGap(AOut.last()) || i + 1 == APoints.size()
                          || IsGap(APoints[i + 1]) || (p - AOut.last()).manhattanLength() >= AMinStep;
        if (keep)
            AOut.append(p);
    }
}
