#pragma once

#include <QList>
#include <QPointF>

// Leaves out the points of a polyline in pixels that lie closer than
// AMinStep (Manhattan distance) to the last point kept. Gaps (points with a
// NaN coordinate), the points next to them and both ends are always kept, so
// the line breaks where it broke and starts and ends where it did. AOut is
// cleared first; its storage is reused.
void ThinPolyline(const QList<QPointF> &APoints, double AMinStep, QList<QPointF> &AOut);
