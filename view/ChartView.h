#pragma once

#include "view/ChartAxes.h"
#include "view/ChartZoom.h"

#include <qcustomplot.h>

#include <QList>

#include <memory>
#include <vector>

class IChartSeries;

// The chart in the middle of the main window: one line per measurement in
// its colour, then four series of its own, the last of them the dashed
// reflector lines. It paints what the drawing routines give it and lets the
// user zoom with a rectangle (left button), pan inside the data (right
// button, when panning is allowed) and pinch; a double click or double tap
// and a long tap are handed to the window as gestures.
//
// Changes are painted in one replot on the next pass of the event loop.
class TChartView : public QCustomPlot
{
    Q_OBJECT

public:
    static constexpr int DesignSeriesCount = 4;
    static constexpr QRgb Ser1Color = 0xFF4466A3u;
    static constexpr QRgb SerRawColor = 0xFFF14C14u;
    static constexpr QRgb SerVColor = 0xFF738BD1u;
    static constexpr double LineWidth = 2.0;

    explicit TChartView(QWidget *AParent = nullptr);
    ~TChartView() override;

    // The series in their fixed order: the measurement lines in the order
    // they were made, then ser1, serRaw, serRawRef and serV.
    int SeriesCount() const { return int(FSeries.size()); }
    QCPCurve *Series(int AIndex) const { return FSeries.value(AIndex); }
    int MeasurementSeriesCount() const { return SeriesCount() - DesignSeriesCount; }
    bool HasMeasurements() const { return MeasurementSeriesCount() > 0; }

    // A new measurement line in AColor (ARGB), placed just before the four
    // series of the chart. The caller owns it; destroying it removes the
    // line from the chart.
    std::unique_ptr<IChartSeries> AddMeasurementSeries(QRgb AColor);

    // The axes' titles and ranges as the drawing routines left them.
    void SetAxes(const TChartAxes &AAxes);
    const TChartAxes &Axes() const { return FAxes; }
    // A dashed vertical line at each position, over the height of the
    // shown lines; none for an empty list.
    void SetReflectorLines(const std::vector<double> &APositions);
    const std::vector<double> &ReflectorLines() const { return FReflectorLines; }

    // Zoom and panning. Every view stays inside the bounds: the data of the
    // shown lines and the unzoomed ranges.
    void UndoZoom();
    bool Zoomed() const { return FZoomed; }
    void ZoomPercent(double APercent);
    // Zooms to a rectangle of the widget (pixels), clipped to the plot.
    void ZoomRect(const QRect &APixels);
    // Moves the view as far as the bounds allow, so that the lines follow
    // a pointer moved by APixels.
    void PanByPixels(const QPoint &APixels);
    void SetAllowPanning(bool AValue) { FAllowPanning = AValue; }
    bool AllowPanning() const { return FAllowPanning; }
    TChartRange BottomRange();
    TChartRange LeftRange();
    TChartRange BottomBounds();
    TChartRange LeftBounds();

    // The rectangle being dragged with the left button; empty when none.
    QRect ZoomRectangle() const;

Q_SIGNALS:
    void Gesture(const TChartGesture &AGesture);

protected:
    bool event(QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;

private:
    friend class TChartSeriesLine;
    QCPCurve *AddDesignSeries(const char *AName, QCPAxis *AKeyAxis, QCPAxis *AValueAxis);
    void RemoveSeries(QCPCurve *ACurve);
    // The lines changed: ranges and reflector lines are worked out again
    // before the next replot, which is queued.
    void Changed();
    // Works out the data ranges, the unzoomed ranges and the bounds if
    // anything changed; unzoomed, shows them.
    void EnsureRanges();
    void SetView(const TChartRange &ABottom, const TChartRange &ALeft);
    void HandleGesture(QGestureEvent *AEvent);
    bool IsChartAt(const QPointF &AGlobal) const;

public:
    QCPCurve *ser1 = nullptr;
    QCPCurve *serRaw = nullptr;
    QCPCurve *serRawRef = nullptr;
    QCPCurve *serV = nullptr;

private:
    QList<QCPCurve *> FSeries;
    QCPLayer *FDesignLayer = nullptr;
    TChartAxes FAxes;
    std::vector<double> FReflectorLines;
    bool FRangesDirty = true;
    bool FZoomed = false;
    bool FAllowPanning = false;
    TChartRange FBottomHome, FLeftHome, FBottomBounds, FLeftBounds;
    // Mouse drags: a zoom rectangle with the left button, panning with the right.
    bool FZoomDrag = false;
    QPoint FDragStart, FDragEnd;
    bool FPanDrag = false;
    QPoint FPanLast;
    // The last press came from a finger.
    bool FTouching = false;
};
