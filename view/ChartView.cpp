#include "view/ChartView.h"

#include "storage/IChartSeries.h"
#include "view/PolylineSplitting.h"
#include "view/PolylineThinning.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QPointer>
#include <QTapAndHoldGesture>

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Seen from a few metres away on a tablet: large, dark labels.
QFont ChartFont(int APixelSize, bool ABold)
{
    QFont f;
    f.setPixelSize(APixelSize);
    f.setBold(ABold);
    return f;
}

void StyleAxis(QCPAxis *AAxis)
{
    const QColor ink(0x20, 0x20, 0x20);
    AAxis->setTickLabelFont(ChartFont(18, true));
    AAxis->setTickLabelColor(ink);
    AAxis->setLabelFont(ChartFont(18, true));
    AAxis->setLabelColor(ink);
    AAxis->setBasePen(QPen(ink, 1));
    AAxis->setTickPen(QPen(ink, 1));
    AAxis->setSubTickPen(QPen(ink, 1));
    AAxis->setTickLength(0, 6);
    AAxis->setSubTickLength(0, 3);
    AAxis->setTickLabelPadding(6);
    AAxis->setLabelPadding(6);
    AAxis->grid()->setPen(QPen(QColor(0xD8, 0xD8, 0xD8), 1, Qt::SolidLine));
    AAxis->grid()->setZeroLinePen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
    // A tick every 1, 2 or 5 of a power of ten, about six of them.
    AAxis->ticker()->setTickCount(6);
}

} // namespace

// A measurement's line. On screen, points closer than MinStep pixels to the
// last point drawn are left out: a long layout sampled every 0.2 m puts
// several points on one pixel, and the raster engine pays for every wide
// antialiased segment however short. Segments longer than MaxStep are drawn
// in pieces: it strokes a long wide antialiased segment about twice as
// slowly per pixel. Exports to vector files get every point and nothing cut.
class TChartCurve final : public QCPCurve
{
public:
    static constexpr double MinStep = 2.0;
    static constexpr double MaxStep = 16.0;

    using QCPCurve::QCPCurve;

protected:
    void drawCurveLine(QCPPainter *APainter, const QVector<QPointF> &ALines) const override
    {
        if (APainter->modes().testFlag(QCPPainter::pmVectorized) || ALines.size() < 3) {
            QCPCurve::drawCurveLine(APainter, ALines);
            return;
        }
        ThinPolyline(ALines, MinStep, FThinned);
        SplitLongSegments(FThinned, MaxStep, FPieces);
        QCPCurve::drawCurveLine(APainter, FPieces);
    }

private:
    mutable QVector<QPointF> FThinned, FPieces; // kept between replots
};

// A measurement's line on the chart; the record owns it.
class TChartSeriesLine final : public IChartSeries
{
public:
    TChartSeriesLine(TChartView *AChart, QCPCurve *ACurve) : FChart(AChart), FCurve(ACurve) {}
    ~TChartSeriesLine() override
    {
        if (FChart)
            FChart->RemoveSeries(FCurve);
    }
    TChartSeriesLine(const TChartSeriesLine &) = delete;
    TChartSeriesLine &operator=(const TChartSeriesLine &) = delete;

    void SetVisible(bool AVisible) override
    {
        if (!FChart || FCurve->visible() == AVisible)
            return;
        FCurve->setVisible(AVisible);
        FChart->Changed();
    }
    bool Visible() const override { return FChart && FCurve->visible(); }
    void SetTitle(const QString &ATitle) override
    {
        if (FChart)
            FCurve->setName(ATitle);
    }
    QString Title() const override { return FChart ? FCurve->name() : QString(); }
    void SetPoints(const std::vector<QPointF> &APoints) override
    {
        if (!FChart)
            return;
        // The container keeps its storage; points are appended in order,
        // numbered so that they are never sorted by X.
        QCPCurveDataContainer &data = *FCurve->data();
        data.clear();
        double t = 0.0;
        for (const QPointF &p : APoints)
            data.add(QCPCurveData(t++, p.x(), p.y()));
        FChart->Changed();
    }

private:
    QPointer<TChartView> FChart;
    QCPCurve *FCurve;
};

TChartView::TChartView(QWidget *AParent) : QCustomPlot(AParent)
{
    setPlottingHint(QCP::phFastPolylines, true);
    setBackground(QBrush(Qt::white));
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    grabGesture(Qt::TapAndHoldGesture);
    // No legend: the results list names the lines. Without items the
    // layout does not measure their texts on every replot either.
    legend->setVisible(false);
    setAutoAddPlottableToLegend(false);
    xAxis2->setVisible(false);
    yAxis2->setVisible(false);
    for (QCPAxis *axis : {xAxis, yAxis})
        StyleAxis(axis);
    // Room above the plot for the two switches in its top left corner.
    axisRect()->setAutoMargins(QCP::msLeft | QCP::msRight | QCP::msBottom);
    axisRect()->setMargins(QMargins(0, 56, 0, 0));
    axisRect()->setMinimumMargins(QMargins(8, 8, 16, 8));

    // The chart's own series always come after the measurement lines and
    // are painted above them.
    addLayer(QStringLiteral("design"), layer(QStringLiteral("main")), limAbove);
    // Nothing is drawn on the overlay layer: one paint buffer for all layers
    // is one image less to clear and to copy on every replot.
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    FDesignLayer = layer(QStringLiteral("design"));
    ser1 = AddDesignSeries("ser1", xAxis, yAxis);
    ser1->setPen(QPen(QColor::fromRgba(Ser1Color), 1));
    serRaw = AddDesignSeries("serRaw", xAxis2, yAxis2);
    serRaw->setPen(QPen(QColor::fromRgba(SerRawColor), 1));
    serRawRef = AddDesignSeries("serRawRef", xAxis2, yAxis2);
    serRawRef->setLineStyle(QCPCurve::lsNone);
    serRawRef->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, 6));
    serV = AddDesignSeries("serV", xAxis, yAxis);
    // One pixel wide: the raster engine draws thin dashes on its fast path.
    serV->setPen(QPen(QColor::fromRgba(SerVColor), 1, Qt::DashLine, Qt::FlatCap));

    connect(this, &QCustomPlot::beforeReplot, this, [this] { EnsureRanges(); });
    SetAxes(FAxes);
}

TChartView::~TChartView()
{
    FSeries.clear();
}

QCPCurve *TChartView::AddDesignSeries(const char *AName, QCPAxis *AKeyAxis, QCPAxis *AValueAxis)
{
    auto *curve = new QCPCurve(AKeyAxis, AValueAxis); // owned by the plot
    curve->setName(QString::fromLatin1(AName));
    curve->setLayer(FDesignLayer);
    FSeries.append(curve);
    return curve;
}

std::unique_ptr<IChartSeries> TChartView::AddMeasurementSeries(QRgb AColor)
{
    auto *curve = new TChartCurve(xAxis, yAxis); // owned by the plot
    curve->setPen(QPen(QColor::fromRgba(AColor), LineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    // Just before the chart's own four, here and in the plot's own list.
    FSeries.insert(FSeries.size() - DesignSeriesCount, curve);
    mPlottables.move(mPlottables.size() - 1, mPlottables.size() - 1 - DesignSeriesCount);
    Changed();
    return std::make_unique<TChartSeriesLine>(this, curve);
}

void TChartView::RemoveSeries(QCPCurve *ACurve)
{
    FSeries.removeOne(ACurve);
    removePlottable(ACurve);
    Changed();
}

void TChartView::SetAxes(const TChartAxes &AAxes)
{
    FAxes = AAxes;
    xAxis->setLabel(FAxes.Bottom.Title);
    yAxis->setLabel(FAxes.Left.Title);
    Changed();
}

void TChartView::SetReflectorLines(const std::vector<double> &APositions)
{
    FReflectorLines = APositions;
    Changed();
}

void TChartView::Changed()
{
    FRangesDirty = true;
    replot(rpQueuedReplot);
}

void TChartView::EnsureRanges()
{
    if (!FRangesDirty)
        return;
    FRangesDirty = false;

    // What the shown measurement lines span.
    bool keyFound = false;
    bool valueFound = false;
    TChartRange keys, values;
    for (int i = 0; i < MeasurementSeriesCount(); ++i) {
        const QCPCurve *c = FSeries[i];
        if (!c->visible() || c->data()->isEmpty())
            continue;
        bool found = false;
        const QCPRange k = c->getKeyRange(found);
        if (found) {
            keys = keyFound ? TChartZoom::Union(keys, {k.lower, k.upper}) : TChartRange{k.lower, k.upper};
            keyFound = true;
        }
        const QCPRange v = c->getValueRange(found);
        if (found) {
            values = valueFound ? TChartZoom::Union(values, {v.lower, v.upper}) : TChartRange{v.lower, v.upper};
            valueFound = true;
        }
    }

    // The bottom axis is fixed unless the drawing routines made it
    // automatic; the left axis always follows the lines.
    const TChartAxis &b = FAxes.Bottom;
    const TChartRange autoKeys = TChartZoom::AutoRange(keys, keyFound);
    const double lower = b.AutoMinimum ? autoKeys.Lower : b.Minimum;
    const double upper = b.AutoMaximum ? autoKeys.Upper : b.Maximum;
    FBottomHome = TChartZoom::FixedRange(lower, std::max(lower, upper));
    FLeftHome = TChartZoom::AutoRange(values, valueFound);
    FBottomBounds = keyFound ? TChartZoom::Union(FBottomHome, keys) : FBottomHome;
    FLeftBounds = valueFound ? TChartZoom::Union(FLeftHome, values) : FLeftHome;
    if (FZoomed)
        return;

    // A dashed line at each reflector over the height of the plot.
    QCPCurveDataContainer &v = *serV->data();
    v.clear();
    double t = 0.0;
    for (double x : FReflectorLines) {
        v.add(QCPCurveData(t++, x, NaN));
        v.add(QCPCurveData(t++, x, FLeftHome.Lower));
        v.add(QCPCurveData(t++, x, FLeftHome.Upper));
    }
    SetView(FBottomHome, FLeftHome);
}

void TChartView::SetView(const TChartRange &ABottom, const TChartRange &ALeft)
{
    xAxis->setRange(ABottom.Lower, ABottom.Upper);
    yAxis->setRange(ALeft.Lower, ALeft.Upper);
}

TChartRange TChartView::BottomRange()
{
    EnsureRanges();
    return {xAxis->range().lower, xAxis->range().upper};
}

TChartRange TChartView::LeftRange()
{
    EnsureRanges();
    return {yAxis->range().lower, yAxis->range().upper};
}

TChartRange TChartView::BottomBounds()
{
    EnsureRanges();
    return FBottomBounds;
}

TChartRange TChartView::LeftBounds()
{
    EnsureRanges();
    return FLeftBounds;
}

void TChartView::UndoZoom()
{
    FZoomed = false;
    FRangesDirty = true;
    EnsureRanges();
    replot(rpQueuedReplot);
}

void TChartView::ZoomPercent(double APercent)
{
    EnsureRanges();
    SetView(TChartZoom::Inside(TChartZoom::ZoomPercent(BottomRange(), APercent), FBottomBounds),
            TChartZoom::Inside(TChartZoom::ZoomPercent(LeftRange(), APercent), FLeftBounds));
    FZoomed = true;
    replot(rpQueuedReplot);
}

void TChartView::ZoomRect(const QRect &APixels)
{
    EnsureRanges();
    const QRect r = APixels.normalized().intersected(axisRect()->rect());
    if (r.isEmpty())
        return;
    TChartRange bottom = BottomRange();
    TChartRange left = LeftRange();
    // Along an axis where the rectangle is a mere line the view stays.
    if (r.width() >= TChartZoom::MinDragPixels)
        bottom = {xAxis->pixelToCoord(r.left()), xAxis->pixelToCoord(r.right())};
    if (r.height() >= TChartZoom::MinDragPixels)
        left = {yAxis->pixelToCoord(r.bottom()), yAxis->pixelToCoord(r.top())};
    SetView(TChartZoom::Inside(bottom, FBottomBounds), TChartZoom::Inside(left, FLeftBounds));
    FZoomed = true;
    replot(rpQueuedReplot);
}

void TChartView::PanByPixels(const QPoint &APixels)
{
    EnsureRanges();
    const double x0 = xAxis->range().center();
    const double y0 = yAxis->range().center();
    const double px = xAxis->coordToPixel(x0);
    const double py = yAxis->coordToPixel(y0);
    // The lines follow the pointer: the view moves the other way.
    const double dx = x0 - xAxis->pixelToCoord(px + APixels.x());
    const double dy = y0 - yAxis->pixelToCoord(py + APixels.y());
    const TChartRange bottom = TChartZoom::Pan(BottomRange(), dx, FBottomBounds);
    const TChartRange left = TChartZoom::Pan(LeftRange(), dy, FLeftBounds);
    if (bottom == BottomRange() && left == LeftRange())
        return;
    SetView(bottom, left);
    FZoomed = true;
    replot(rpQueuedReplot);
}

QRect TChartView::ZoomRectangle() const
{
    return FZoomDrag ? QRect(FDragStart, FDragEnd).normalized() : QRect();
}

void TChartView::paintEvent(QPaintEvent *AEvent)
{
    QCustomPlot::paintEvent(AEvent);
    QPainter p(this);
    // A dark-grey one-pixel border, and the zoom rectangle: no fill, silver.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (FZoomDrag) {
        p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1));
        p.drawRect(ZoomRectangle());
    }
}

void TChartView::mousePressEvent(QMouseEvent *AEvent)
{
    QCustomPlot::mousePressEvent(AEvent);
    const QPoint pos = AEvent->position().toPoint();
    // Touches reach the chart as mouse events too; only a long tap needs to
    // know that it comes from a finger, not from a held mouse button.
    FTouching = AEvent->source() != Qt::MouseEventNotSynthesized;
    // With no measurement there is nothing to zoom into or pan over.
    if (AEvent->button() == Qt::LeftButton && HasMeasurements()) {
        FZoomDrag = true;
        FDragStart = FDragEnd = pos;
    } else if (AEvent->button() == Qt::RightButton && FAllowPanning && HasMeasurements()) {
        FPanDrag = true;
        FPanLast = pos;
    }
}

void TChartView::mouseMoveEvent(QMouseEvent *AEvent)
{
    QCustomPlot::mouseMoveEvent(AEvent);
    const QPoint pos = AEvent->position().toPoint();
    if (FZoomDrag && (AEvent->buttons() & Qt::LeftButton)) {
        FDragEnd = pos;
        update();
    }
    if (FPanDrag && (AEvent->buttons() & Qt::RightButton)) {
        PanByPixels(pos - FPanLast);
        FPanLast = pos;
    }
}

void TChartView::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QCustomPlot::mouseReleaseEvent(AEvent);
    const QPoint pos = AEvent->position().toPoint();
    if (AEvent->button() == Qt::LeftButton && FZoomDrag) {
        FZoomDrag = false;
        FDragEnd = pos;
        switch (TChartZoom::DragKind(FDragStart, FDragEnd)) {
        case TChartZoom::TDrag::dgZoom:
            ZoomRect(QRect(FDragStart, FDragEnd));
            break;
        case TChartZoom::TDrag::dgUndo:
            UndoZoom();
            break;
        case TChartZoom::TDrag::dgNone:
            break;
        }
        update();
    } else if (AEvent->button() == Qt::RightButton) {
        FPanDrag = false;
    }
}

void TChartView::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    QCustomPlot::mouseDoubleClickEvent(AEvent);
    FZoomDrag = false;
    if (AEvent->button() != Qt::LeftButton)
        return;
    TChartGesture g;
    g.Kind = TChartGesture::TKind::gkDoubleTap;
    g.OnChart = true;
    Q_EMIT Gesture(g);
}

bool TChartView::event(QEvent *AEvent)
{
    if (AEvent->type() == QEvent::Gesture) {
        HandleGesture(static_cast<QGestureEvent *>(AEvent));
        return true;
    }
    // Touches themselves are left to become mouse events.
    return QCustomPlot::event(AEvent);
}

bool TChartView::IsChartAt(const QPointF &AGlobal) const
{
    const QPoint local = mapFromGlobal(AGlobal.toPoint());
    return rect().contains(local) && !childAt(local);
}

void TChartView::HandleGesture(QGestureEvent *AEvent)
{
    if (auto *pinch = static_cast<QPinchGesture *>(AEvent->gesture(Qt::PinchGesture))) {
        // Whatever a finger began is over once two fingers pinch.
        FZoomDrag = false;
        FPanDrag = false;
        TChartGesture g;
        g.Kind = TChartGesture::TKind::gkZoom;
        switch (pinch->state()) {
        case Qt::GestureStarted:
            g.Phase = TChartZoom::TPhase::phBegin;
            break;
        case Qt::GestureFinished:
        case Qt::GestureCanceled:
            g.Phase = TChartZoom::TPhase::phEnd;
            break;
        default:
            g.Phase = TChartZoom::TPhase::phUpdate;
            break;
        }
        g.Distance = int(std::lround(pinch->totalScaleFactor() * 1000.0));
        g.OnChart = IsChartAt(pinch->centerPoint());
        Q_EMIT Gesture(g);
    }
    if (auto *hold = static_cast<QTapAndHoldGesture *>(AEvent->gesture(Qt::TapAndHoldGesture))) {
        if (hold->state() == Qt::GestureFinished && FTouching) {
            FTouching = false;
            FZoomDrag = false;
            TChartGesture g;
            g.Kind = TChartGesture::TKind::gkLongTap;
            g.OnChart = IsChartAt(hold->position());
            Q_EMIT Gesture(g);
        }
    }
    // Every gesture over the chart is the chart's.
    for (QGesture *gesture : AEvent->gestures())
        AEvent->accept(gesture);
}
