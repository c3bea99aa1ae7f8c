#pragma once

#include <QPoint>

// A range of one axis, Lower <= Upper.
struct TChartRange
{
    double Lower = 0.0;
    double Upper = 0.0;

    double Size() const { return Upper - Lower; }
    bool Contains(const TChartRange &AOther) const { return AOther.Lower >= Lower && AOther.Upper <= Upper; }
    friend bool operator==(const TChartRange &, const TChartRange &) = default;
};

// The arithmetic of zooming and panning the chart, one axis at a time. The
// view never leaves its bounds: the range of the data together with the
// range the axis shows unzoomed.
class TChartZoom
{
public:
    // The pinch gesture zooms in or out by this much of the view per event.
    static constexpr double GestureZoomIn = 105.0;
    static constexpr double GestureZoomOut = 95.0;
    // A left-button drag shorter than this in both directions is a click.
    static constexpr int MinDragPixels = 10;
    // Room around the lines on an automatic axis, as a part of their range.
    static constexpr double AutoMargin = 0.04;

    // APercent above 100 zooms in: each end moves towards the centre by
    // half of (APercent - 100) % of the view (105 leaves 95 % of it);
    // below 100 it zooms out alike; 100 leaves the view as it is.
    static TChartRange ZoomPercent(const TChartRange &AView, double APercent);
    // AView moved back inside ABounds; ABounds itself when AView is wider.
    static TChartRange Inside(const TChartRange &AView, const TChartRange &ABounds);
    // AView moved by ADelta as far as ABounds allow; unchanged when it does
    // not fit inside them.
    static TChartRange Pan(const TChartRange &AView, double ADelta, const TChartRange &ABounds);
    // The unzoomed range of an automatic axis over lines that span AData
    // (AFound false: there are none): a margin on both sides, and some
    // width around a single value.
    static TChartRange AutoRange(const TChartRange &AData, bool AFound);
    // A fixed range as the axis can show it: widened around a single value.
    static TChartRange FixedRange(double AMinimum, double AMaximum);
    // The smallest range holding both.
    static TChartRange Union(const TChartRange &A, const TChartRange &B);

    // What a left-button drag from AStart to AEnd (pixels) does: nothing
    // when it is a click, undo the zoom when dragged to the left, else
    // zoom to the rectangle (an axis along which it is thinner than
    // MinDragPixels keeps its range).
    enum class TDrag { dgNone, dgZoom, dgUndo };
    static TDrag DragKind(const QPoint &AStart, const QPoint &AEnd);

    // One event of the pinch gesture. With no measurement on the chart it
    // does nothing (Handled false, and the last distance stays). Its begin
    // stops panning and zooms by 100 %; its end allows panning again; in
    // between a larger finger distance than the last event's zooms in,
    // anything else zooms out.
    enum class TPhase { phBegin, phUpdate, phEnd };
    struct TGestureStep
    {
        bool Handled = false;
        bool Zoom = false;      // zoom by Percent
        double Percent = 100.0;
        bool SetPanning = false; // set panning to Panning
        bool Panning = false;
        friend bool operator==(const TGestureStep &, const TGestureStep &) = default;
    };
    static TGestureStep GestureStep(TPhase APhase, int ADistance, int ALastDistance, bool AHasMeasurements);
};

// A touch gesture over the chart, as the chart hands it to its window.
struct TChartGesture
{
    enum class TKind { gkZoom, gkLongTap, gkDoubleTap };
    TKind Kind = TKind::gkZoom;
    TChartZoom::TPhase Phase = TChartZoom::TPhase::phUpdate; // of a zoom gesture
    int Distance = 0;    // finger distance of a zoom gesture, in thousandths of its start
    bool OnChart = true; // the chart itself is under the gesture, no control over it
};
