/*
 * Stateless range arithmetic behind the chart's zoom and panning: scaling a view by a percentage,
 * keeping it inside bounds, panning, padding data ranges, classifying mouse drags and turning
 * pinch phases into steps. Ranges go in and come out by value.
 */
#include "view/ChartZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

TChartRange TChartZoom::ZoomPercent(const TChartRange &AView, double APercent)
{
    // Percent above 100 narrows the view: 0..100 at 150 gives a shift of 25, so 25..75; below 100
    // widens it.
    const double shift = AView.Size() * (APercent - 100.0) / 200.0;
    return {AView.Lower + shift, AView.Upper - shift};
}

TChartRange TChartZoom::Inside(const TChartRange &AView, const TChartRange &ABounds)
{
    // A view as wide as the bounds or wider becomes the bounds; a narrower one is only shifted,
    // never resized.
    if (AView.Size() >= ABounds.Size())
        return ABounds;
    if (AView.Lower < ABounds.Lower)
        return {ABounds.Lower, ABounds.Lower + AView.Size()};
    if (AView.Upper > ABounds.Upper)
        return {ABounds.Upper - AView.Size(), ABounds.Upper};
    return AView;
}

TChartRange TChartZoom::Pan(const TChartRange &AView, double ADelta, const TChartRange &ABounds)
{
    // A non-finite delta or an oversized view leaves the view as it is.
    if (AView.Size() > ABounds.Size() || !std::isfinite(ADelta))
        return AView;
    return Inside({AView.Lower + ADelta, AView.Upper + ADelta}, ABounds);
}

TChartRange TChartZoom::AutoRange(const TChartRange &AData, bool AFound)
{
    if (!AFound)
        return {0.0, 1.0};
    // Empty or reversed data gets a range built around its lower end.
    if (AData.Size() <= 0.0)
        return FixedRange(AData.Lower, AData.Upper);
    const double margin = AData.Size() * AutoMargin;
    return {AData.Lower - margin, AData.Upper + margin};
}

TChartRange TChartZoom::FixedRange(double AMinimum, double AMaximum)
{
    if (AMaximum > AMinimum)
        return {AMinimum, AMaximum};
    // A single value: a unit around it, or a tenth of its size when large.
    const double half = std::max(0.5, std::fabs(AMinimum) * 0.05);
    // For 20, half is max(0.5, 1.0) = 1, giving 19..21.
    return {AMinimum - half, AMinimum + half};
}

TChartRange TChartZoom::Union(const TChartRange &A, const TChartRange &B)
{
    return {std::min(A.Lower, B.Lower), std::max(A.Upper, B.Upper)};
}

TChartZoom::TDrag TChartZoom::DragKind(const QPoint &AStart, const QPoint &AEnd)
{
    const int dx = AEnd.x() - AStart.x();
    const int dy = AEnd.y() - AStart.y();
    if (std::abs(dx) < MinDragPixels && std::abs(dy) < MinDragPixels)
        return TDrag::dgNone;
    // Any leftward drag means undo, whatever its height.
    return dx < 0 ? TDrag::dgUndo : TDrag::dgZoom;
}

TChartZoom::TGestureStep TChartZoom::GestureStep(TPhase APhase, int ADistance, int ALastDistance, bool AHasMeasurements)
{
    TGestureStep step;
    if (!AHasMeasurements)
        return step;
    step.Handled = true;
    switch (APhase) {
    case TPhase::phBegin:
        step.SetPanning = true;
        step.Panning = false;
        step.Zoom = true;
        step.Percent = 100.0;
        break;
    case TPhase::phEnd:
        step.SetPanning = true;
        step.Panning = true;
        break;
    case TPhase::phUpdate:
        step.Zoom = true;
        // Equal distances count as zooming out.
        step.Percent = ADistance > ALastDistance ? GestureZoomIn : GestureZoomOut;
        break;
    }
    return step;
}
