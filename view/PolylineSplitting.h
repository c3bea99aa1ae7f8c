#pragma once

#include <QList>
#include <QPointF>

// Cuts every segment of a polyline in pixels that is longer than AMaxStep
// into equal pieces no longer than it. The raster engine strokes a wide
// antialiased segment of a few hundred pixels about twice as slowly per
// pixel as the same segment in pieces of 8 to 16 pixels, so the few long
// segments of the views without smoothing cost more than the many short
// ones of the smoothed views. Gaps (points with a NaN coordinate) are kept
// and nothing is cut across them. AOut is cleared first; its storage is
// reused.
void SplitLongSegments(const QList<QPointF> &APoints, double AMaxStep, QList<QPointF> &AOut);
