/*
 * Inserts evenly spaced points into each segment whose two ends are both real points, so that no
 * piece is longer than AMaxStep. Every input point, gaps included, is copied once and in order.
 */
#include "view/PolylineSplitting.h"

#include <QLineF>

#include <cmath>

namespace {

bool IsGap(const QPointF &P)
{
    return std::isnan(P.x()) || std::isnan(P.y());
}

} // namespace

void SplitLongSegments(const QList<QPointF> &APoints, double AMaxStep, QList<QPointF> &AOut)
{
    AOut.clear();
    AOut.reserve(APoints.size());
    for (qsizetype i = 0; i < APoints.size(); ++i) {
        const QPointF &p = APoints[i];
        if (i > 0 && !IsGap(p) && !IsGap(APoints[i - 1])) {
            const QPointF a = APoints[i - 1];
            // For a 50 px segment and AMaxStep 16, 50 / 16 = 3.125 rounds up to 4 pieces, so
            // points at 1/4, 2/4 and 3/4 of the way are added before p. An AMaxStep of 0 gives an
            // infinite or NaN count, which fails the bound below, so nothing is added.
            const double pieces = std::ceil(QLineF(a, p).length() / AMaxStep);
            // A coordinate far off the widget gives no sensible count.
            if (pieces > 1 && pieces < 1e5)
                for (int k = 1; k < int(pieces); ++k)
                    AOut.append(a + (p - a) * (k / pieces));
        }
        AOut.append(p);
    }
}
