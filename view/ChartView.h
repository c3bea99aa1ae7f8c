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
// button or one finger, when zoomed), pinch, zoom with the wheel around the
// pointer and with the keys (+, -, arrows, Home); a double click or double
// tap and a long tap are handed to the window as gestures. Above the lines
// it keeps buffered layers of their own for the highlighted line and the
// read-out, so that neither repaints the lines.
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
    // The reflector lines as drawn: SerVColor's hue darkened from 3.3:1 to 8.7:1
    // on white, two pixels wide, to be seen in sunlight.
    static constexpr QRgb ReflectorLineColor = 0xFF34497Fu;
    static constexpr double ReflectorLineWidth = 2.0;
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

    // Zooms by AFactor (below 1 zooms in) around a point of the widget
    // (pixels): the data under it stays under it.
    void ZoomAround(const QPointF &APixels, double AFactor);

    // The view's name above the plot, right of the switches.
    void SetTitle(const QString &ATitle);
    QString Title() const;

    // A measurement line drawn in another colour.
    void SetSeriesColor(const IChartSeries &ASeries, QRgb AColor);
    // The line drawn wider on top of the others, which are dimmed; null:
    // none. Only the layers above the lines are painted again.
    void SetHighlight(const IChartSeries *ASeries);
    bool Highlighted() const;
    // The colour the highlighted line is drawn in; 0 when none is.
    QRgb HighlightColor() const;
    // The shown measurement line nearest to a point of the widget within
    // ATolerance pixels; null when none is.
    const QCPCurve *CurveNear(const QPointF &APixels, double ATolerance) const;
    // The plot's curve of a measurement line made here; null for another.
    QCPCurve *CurveOf(const IChartSeries &ASeries) const;

    // The read-out: a vertical cursor at AX with a box of rows (a name and
    // a value in the line's colour) headed by AHeading. Only its own layer
    // is painted again.
    struct TReadoutRow
    {
        QString Text;
        QRgb Color = 0;
    };
    void ShowReadout(double AX, const QString &AHeading, const std::vector<TReadoutRow> &ARows);
    void HideReadout();
    bool ReadoutShown() const;
    double ReadoutX() const;
    QStringList ReadoutTexts() const;

    // The legend of exported charts: each shown run's name (and group) in
    // its colour. Kept here, shown only while an export scope is open.
    struct TLegendEntry
    {
        QString Text;
        QRgb Color = 0;
    };
    void SetLegend(const std::vector<TLegendEntry> &AEntries);
    const std::vector<TLegendEntry> &Legend() const;

    // While it lives, the chart paints for a picture or paper: the legend
    // right of the plot, the title AHeading followed by the view's name,
    // and no read-out. The screen's state comes back when it goes.
    class TExportScope
    {
    public:
        TExportScope(TChartView &AChart, const QString &AHeading);
        ~TExportScope();
        TExportScope(const TExportScope &) = delete;
        TExportScope &operator=(const TExportScope &) = delete;

    private:
        TChartView &FChart;
        bool FReadout;
    };

    // Sizes of the labels, pixels (see the constructor for why).
    static constexpr int TickLabelPixels = 26;
    static constexpr int AxisLabelPixels = 24;
    // The two switches in the plot's top left corner end this far down.
    static constexpr int SwitchesBottom = 56;
    // A tap this close to a line (pixels) picks it.
    static constexpr double PickTolerance = 16.0;

Q_SIGNALS:
    void Gesture(const TChartGesture &AGesture);
    // The pointer rests on (hover), taps or long-presses the plot at AX
    // (bottom axis coordinate): the read-out is wanted there.
    void ReadoutWanted(double AX);
    // A tap or a click without a drag at a point of the widget (pixels).
    void Tapped(const QPointF &APixels);

protected:
    bool event(QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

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
    // A press not yet dragged: its release is a tap.
    bool FPressed = false;
    QPoint FPressAt;
    QCPLayer *FDimLayer = nullptr;
    QCPLayer *FHighlightLayer = nullptr;
    QCPLayer *FReadoutLayer = nullptr;
    QCPItemRect *FDim = nullptr;
    class TOverlayLine *FHighlight = nullptr;
    QCPItemText *FTitle = nullptr;
    QString FTitleText;
    class TReadoutBox *FReadout = nullptr;
    class TLegendBox *FLegend = nullptr;
    QString FExportHeading;
    bool FExporting = false;
    void FitTitle();
};
