#include "view/ChartView.h"

#include "storage/IChartSeries.h"
#include "view/PolylineSplitting.h"
#include "view/PolylineThinning.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QPointer>
#include <QTapAndHoldGesture>

#include <algorithm>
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
    AAxis->setTickLabelFont(ChartFont(TChartView::TickLabelPixels, true));
    AAxis->setTickLabelColor(ink);
    AAxis->setLabelFont(ChartFont(TChartView::AxisLabelPixels, true));
    AAxis->setLabelColor(ink);
    AAxis->setBasePen(QPen(ink, 1));
    AAxis->setTickPen(QPen(ink, 1));
    AAxis->setSubTickPen(QPen(ink, 1));
    AAxis->setTickLength(0, 8);
    AAxis->setSubTickLength(0, 4);
    AAxis->setTickLabelPadding(6);
    AAxis->setLabelPadding(6);
    AAxis->grid()->setPen(QPen(QColor(0xD8, 0xD8, 0xD8), 1, Qt::SolidLine));
    AAxis->grid()->setZeroLinePen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
    // A tick every 1, 2 or 5 of a power of ten, about six of them.
    AAxis->ticker()->setTickCount(6);
}

// Points of the widget along a line of the plot, broken at gaps (NaN).
void DrawPolyline(QCPPainter *APainter, const QCPAxis *AX, const QCPAxis *AY, const std::vector<QPointF> &APoints,
                  QVector<QPointF> &ABuffer)
{
    ABuffer.clear();
    const auto flush = [&] {
        if (ABuffer.size() > 1)
            APainter->drawPolyline(ABuffer.constData(), int(ABuffer.size()));
        ABuffer.clear();
    };
    for (const QPointF &p : APoints) {
        if (std::isnan(p.y()) || std::isnan(p.x())) {
            flush();
            continue;
        }
        ABuffer.append(QPointF(AX->coordToPixel(p.x()), AY->coordToPixel(p.y())));
    }
    flush();
}

} // namespace

// The highlighted line, drawn again on a layer of its own above the
// others: changing it paints this layer only.
class TOverlayLine final : public QCPLayerable
{
public:
    TOverlayLine(QCustomPlot *APlot, QCPLayer *ALayer) : QCPLayerable(APlot)
    {
        setLayer(ALayer);
        setVisible(false);
    }
    std::vector<QPointF> Points;
    QPen Pen;

protected:
    void applyDefaultAntialiasingHint(QCPPainter *APainter) const override
    {
        applyAntialiasingHint(APainter, mAntialiased, QCP::aePlottables);
    }
    QRect clipRect() const override { return mParentPlot->axisRect()->rect(); }
    void draw(QCPPainter *APainter) override
    {
        APainter->setPen(Pen);
        APainter->setBrush(Qt::NoBrush);
        DrawPolyline(APainter, mParentPlot->xAxis, mParentPlot->yAxis, Points, FBuffer);
    }

private:
    QVector<QPointF> FBuffer;
};

// The legend of an exported chart, right of the plot: a short stroke of
// each line's colour and its text.
class TLegendBox final : public QCPLayerable
{
public:
    static constexpr int FontPixels = 20;
    static constexpr int Sample = 28;
    static constexpr int Pad = 10;

    TLegendBox(QCustomPlot *APlot, QCPLayer *ALayer) : QCPLayerable(APlot)
    {
        setLayer(ALayer);
        setVisible(false);
        Font.setPixelSize(FontPixels);
        Font.setBold(true);
    }
    std::vector<TChartView::TLegendEntry> Entries;
    QFont Font;

    // The room it needs right of the plot.
    int Width() const
    {
        const QFontMetrics fm(Font);
        int w = 0;
        for (const TChartView::TLegendEntry &e : Entries)
            w = std::max(w, fm.horizontalAdvance(e.Text));
        return w + Sample + 4 * Pad;
    }

protected:
    void applyDefaultAntialiasingHint(QCPPainter *APainter) const override
    {
        applyAntialiasingHint(APainter, mAntialiased, QCP::aeLegend);
    }
    QRect clipRect() const override { return mParentPlot->viewport(); }
    void draw(QCPPainter *APainter) override
    {
        const QRect plot = mParentPlot->axisRect()->rect();
        const QFontMetrics fm(Font);
        const int line = fm.height() + 4;
        APainter->setFont(Font);
        int y = plot.top();
        const int x = plot.right() + 2 * Pad;
        for (const TChartView::TLegendEntry &e : Entries) {
            const QColor c = QColor::fromRgba(e.Color);
            APainter->setPen(QPen(c, 3 * TChartView::LineWidth, Qt::SolidLine, Qt::FlatCap));
            APainter->drawLine(QPointF(x, y + line / 2.0), QPointF(x + Sample, y + line / 2.0));
            APainter->setPen(QColor(0x20, 0x20, 0x20));
            APainter->drawText(QRect(x + Sample + Pad, y, 4000, line), Qt::AlignLeft | Qt::AlignVCenter, e.Text);
            y += line;
        }
    }
};

// The read-out: a vertical cursor over the plot and a box of texts beside
// it, each in its line's colour, on a layer of its own.
class TReadoutBox final : public QCPLayerable
{
public:
    static constexpr int FontPixels = 22;

    TReadoutBox(QCustomPlot *APlot, QCPLayer *ALayer) : QCPLayerable(APlot)
    {
        setLayer(ALayer);
        setVisible(false);
        FFont.setPixelSize(FontPixels);
        FFont.setBold(true);
    }
    double X = 0.0;
    QString Heading;
    std::vector<TChartView::TReadoutRow> Rows;

protected:
    void applyDefaultAntialiasingHint(QCPPainter *APainter) const override
    {
        applyAntialiasingHint(APainter, mAntialiased, QCP::aeItems);
    }
    QRect clipRect() const override { return mParentPlot->axisRect()->rect(); }
    void draw(QCPPainter *APainter) override
    {
        const QRect plot = mParentPlot->axisRect()->rect();
        const double px = mParentPlot->xAxis->coordToPixel(X);
        APainter->setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
        APainter->drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));

        const QFontMetrics fm(FFont);
        const int pad = 6;
        const int line = fm.height();
        // As many rows as the plot's height holds; the rest counted in the
        // last line.
        const int room = std::max(2, (plot.height() - 8 - 2 * pad) / line - 1);
        const int rows = int(Rows.size()) <= room ? int(Rows.size()) : room - 1;
        const QString more = int(Rows.size()) > rows
                                 ? QCoreApplication::translate("TChartView", "… и ещё %1").arg(int(Rows.size()) - rows)
                                 : QString();
        int width = std::max(fm.horizontalAdvance(Heading), fm.horizontalAdvance(more));
        for (int i = 0; i < rows; ++i)
            width = std::max(width, fm.horizontalAdvance(Rows[std::size_t(i)].Text));
        const QSize size(width + 2 * pad, line * (rows + 1 + (more.isEmpty() ? 0 : 1)) + 2 * pad);
        // Beside the cursor where there is room, else on its other side.
        int left = int(px) + 10;
        if (left + size.width() > plot.right())
            left = int(px) - 10 - size.width();
        left = std::max(left, plot.left());
        const QRect box(QPoint(left, plot.top() + 4), size);
        APainter->setBrush(QColor(255, 255, 255, 235));
        APainter->setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        APainter->drawRect(box);
        APainter->setFont(FFont);
        int y = box.top() + pad;
        const auto text = [&](const QString &AText, const QColor &AColor) {
            APainter->setPen(AColor);
            APainter->drawText(QRect(box.left() + pad, y, width, line), Qt::AlignLeft | Qt::AlignVCenter, AText);
            y += line;
        };
        text(Heading, QColor(0x20, 0x20, 0x20));
        for (int i = 0; i < rows; ++i)
            text(Rows[std::size_t(i)].Text, QColor::fromRgba(Rows[std::size_t(i)].Color));
        if (!more.isEmpty())
            text(more, QColor(0x20, 0x20, 0x20));
    }

private:
    QFont FFont;
};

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
    QCPCurve *Curve() const { return FChart ? FCurve : nullptr; }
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
    // Room above the plot for the two switches in its top left corner and
    // below them for the upper half of the top tick label.
    axisRect()->setAutoMargins(QCP::msLeft | QCP::msRight | QCP::msBottom);
    axisRect()->setMargins(QMargins(0, SwitchesBottom + 6 + TickLabelPixels * 3 / 4, 0, 0));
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
    // Dark and two pixels wide, to be seen outdoors; a handful of straight
    // dashed lines costs little however wide.
    serV->setPen(QPen(QColor::fromRgba(ReflectorLineColor), ReflectorLineWidth, Qt::DashLine, Qt::FlatCap));

    // Above the lines, each buffered: the dimming veil and the highlighted
    // line, then the read-out. Changing one repaints it alone.
    addLayer(QStringLiteral("dim"), FDesignLayer, limAbove);
    FDimLayer = layer(QStringLiteral("dim"));
    addLayer(QStringLiteral("highlight"), FDimLayer, limAbove);
    FHighlightLayer = layer(QStringLiteral("highlight"));
    addLayer(QStringLiteral("readout"), FHighlightLayer, limAbove);
    FReadoutLayer = layer(QStringLiteral("readout"));
    for (QCPLayer *l : {FDimLayer, FHighlightLayer, FReadoutLayer})
        l->setMode(QCPLayer::lmBuffered);
    FDim = new QCPItemRect(this);
    FDim->setLayer(FDimLayer);
    FDim->topLeft->setType(QCPItemPosition::ptAxisRectRatio);
    FDim->topLeft->setCoords(0, 0);
    FDim->bottomRight->setType(QCPItemPosition::ptAxisRectRatio);
    FDim->bottomRight->setCoords(1, 1);
    FDim->setPen(Qt::NoPen);
    FDim->setBrush(QColor(255, 255, 255, 170));
    FDim->setVisible(false);
    FHighlight = new TOverlayLine(this, FHighlightLayer);
    FReadout = new TReadoutBox(this, FReadoutLayer);
    FLegend = new TLegendBox(this, FReadoutLayer);

    FTitle = new QCPItemText(this);
    FTitle->setLayer(FDesignLayer);
    FTitle->setClipToAxisRect(false);
    FTitle->position->setType(QCPItemPosition::ptAbsolute);
    FTitle->setPositionAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FTitle->setColor(QColor(0x20, 0x20, 0x20));
    FTitle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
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
    FPressed = AEvent->button() == Qt::LeftButton;
    FPressAt = pos;
    // A finger has no right button: on a zoomed chart it pans.
    if (AEvent->button() == Qt::LeftButton && FTouching && FZoomed && FAllowPanning && HasMeasurements()) {
        FPanDrag = true;
        FPanLast = pos;
    } else if (AEvent->button() == Qt::LeftButton && HasMeasurements()) {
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
    if (FPressed && (std::abs(pos.x() - FPressAt.x()) >= TChartZoom::MinDragPixels
                     || std::abs(pos.y() - FPressAt.y()) >= TChartZoom::MinDragPixels))
        FPressed = false;
    if (AEvent->buttons() == Qt::NoButton && HasMeasurements() && axisRect()->rect().contains(pos))
        Q_EMIT ReadoutWanted(xAxis->pixelToCoord(pos.x()));
    if (FZoomDrag && (AEvent->buttons() & Qt::LeftButton)) {
        FDragEnd = pos;
        update();
    }
    if (FPanDrag && (AEvent->buttons() & (Qt::RightButton | Qt::LeftButton))) {
        PanByPixels(pos - FPanLast);
        FPanLast = pos;
    }
}

void TChartView::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QCustomPlot::mouseReleaseEvent(AEvent);
    const QPoint pos = AEvent->position().toPoint();
    if (AEvent->button() == Qt::LeftButton && FPressed) {
        FPressed = false;
        if (HasMeasurements() && axisRect()->rect().contains(pos)) {
            Q_EMIT Tapped(QPointF(pos));
            Q_EMIT ReadoutWanted(xAxis->pixelToCoord(pos.x()));
        }
    }
    if (AEvent->button() == Qt::LeftButton && FPanDrag) {
        FPanDrag = false;
    } else if (AEvent->button() == Qt::LeftButton && FZoomDrag) {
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
            const QPointF local = mapFromGlobal(hold->position());
            if (g.OnChart && HasMeasurements() && axisRect()->rect().contains(local.toPoint()))
                Q_EMIT ReadoutWanted(xAxis->pixelToCoord(local.x()));
        }
    }
    // Every gesture over the chart is the chart's.
    for (QGesture *gesture : AEvent->gestures())
        AEvent->accept(gesture);
}

void TChartView::ZoomAround(const QPointF &APixels, double AFactor)
{
    EnsureRanges();
    if (!HasMeasurements() || !(AFactor > 0.0))
        return;
    const auto around = [AFactor](const TChartRange &AView, double AAt) {
        return TChartRange{AAt + (AView.Lower - AAt) * AFactor, AAt + (AView.Upper - AAt) * AFactor};
    };
    const double x = xAxis->pixelToCoord(APixels.x());
    const double y = yAxis->pixelToCoord(APixels.y());
    SetView(TChartZoom::Inside(around(BottomRange(), x), FBottomBounds),
            TChartZoom::Inside(around(LeftRange(), y), FLeftBounds));
    FZoomed = true;
    replot(rpQueuedReplot);
}

void TChartView::wheelEvent(QWheelEvent *AEvent)
{
    const int steps = AEvent->angleDelta().y() / 120;
    if (steps == 0 || !HasMeasurements()) {
        AEvent->ignore();
        return;
    }
    // A notch away from the user zooms in by a fifth around the pointer.
    ZoomAround(AEvent->position(), std::pow(0.8, steps));
    AEvent->accept();
}

void TChartView::keyPressEvent(QKeyEvent *AEvent)
{
    if (!HasMeasurements()) {
        QCustomPlot::keyPressEvent(AEvent);
        return;
    }
    const QRect plot = axisRect()->rect();
    const QPointF centre = QRectF(plot).center();
    const int stepX = std::max(1, plot.width() / 10);
    const int stepY = std::max(1, plot.height() / 10);
    switch (AEvent->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ZoomAround(centre, 0.8);
        break;
    case Qt::Key_Minus:
        ZoomAround(centre, 1.25);
        break;
    // An arrow moves the view a tenth of the plot that way.
    case Qt::Key_Left:
        PanByPixels(QPoint(stepX, 0));
        break;
    case Qt::Key_Right:
        PanByPixels(QPoint(-stepX, 0));
        break;
    case Qt::Key_Up:
        PanByPixels(QPoint(0, stepY));
        break;
    case Qt::Key_Down:
        PanByPixels(QPoint(0, -stepY));
        break;
    case Qt::Key_Home: {
        TChartGesture g;
        g.Kind = TChartGesture::TKind::gkDoubleTap;
        g.OnChart = true;
        Q_EMIT Gesture(g);
        break;
    }
    default:
        QCustomPlot::keyPressEvent(AEvent);
        return;
    }
    AEvent->accept();
}

void TChartView::leaveEvent(QEvent *AEvent)
{
    QCustomPlot::leaveEvent(AEvent);
    // A hover read-out goes with the pointer; a tap's stays.
    if (!FTouching)
        HideReadout();
}

void TChartView::resizeEvent(QResizeEvent *AEvent)
{
    QCustomPlot::resizeEvent(AEvent);
    FitTitle();
}

void TChartView::SetTitle(const QString &ATitle)
{
    FTitleText = ATitle;
    FitTitle();
    replot(rpQueuedReplot);
}

QString TChartView::Title() const
{
    return FTitleText;
}

void TChartView::FitTitle()
{
    // Right of the two switches, as large as the room allows, down to a
    // size still readable; beyond that the end is elided. A picture has no
    // switches: its title starts at the left.
    const QString text = FExporting ? FExportHeading + QStringLiteral(" — ") + FTitleText : FTitleText;
    const int left = FExporting ? 12 : 8 + 2 * 48 + 6 + 12;
    const int room = std::max(40, width() - left - 12);
    QFont f;
    f.setBold(true);
    int pixels = AxisLabelPixels;
    for (; pixels > 16; --pixels) {
        f.setPixelSize(pixels);
        if (QFontMetrics(f).horizontalAdvance(text) <= room)
            break;
    }
    f.setPixelSize(pixels);
    FTitle->setFont(f);
    FTitle->setText(QFontMetrics(f).elidedText(text, Qt::ElideRight, room));
    FTitle->setPositionAlignment((FExporting ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    FTitle->position->setCoords(FExporting ? left : width() - 12, 8 + 48 / 2);
}

QCPCurve *TChartView::CurveOf(const IChartSeries &ASeries) const
{
    const auto *line = dynamic_cast<const TChartSeriesLine *>(&ASeries);
    return line ? line->Curve() : nullptr;
}

void TChartView::SetSeriesColor(const IChartSeries &ASeries, QRgb AColor)
{
    QCPCurve *c = CurveOf(ASeries);
    if (!c || c->pen().color().rgba() == AColor)
        return;
    QPen pen = c->pen();
    pen.setColor(QColor::fromRgba(AColor));
    c->setPen(pen);
    replot(rpQueuedReplot);
}

void TChartView::SetHighlight(const IChartSeries *ASeries)
{
    const QCPCurve *c = ASeries ? CurveOf(*ASeries) : nullptr;
    const bool on = c && c->visible() && !c->data()->isEmpty();
    FHighlight->Points.clear();
    if (on) {
        FHighlight->Points.reserve(std::size_t(c->data()->size()));
        for (const QCPCurveData &d : *c->data())
            FHighlight->Points.emplace_back(d.key, d.value);
        FHighlight->Pen = QPen(c->pen().color(), 2.5 * LineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }
    if (!on && !FHighlight->visible())
        return;
    FHighlight->setVisible(on);
    // The veil only when it comes or goes: from one run to another it stays.
    if (FDim->visible() != on) {
        FDim->setVisible(on);
        FDimLayer->replot();
    }
    FHighlightLayer->replot();
}

bool TChartView::Highlighted() const
{
    return FHighlight->visible();
}

QRgb TChartView::HighlightColor() const
{
    return FHighlight->visible() ? FHighlight->Pen.color().rgba() : 0;
}

const QCPCurve *TChartView::CurveNear(const QPointF &APixels, double ATolerance) const
{
    const QCPCurve *nearest = nullptr;
    double best = ATolerance;
    for (int i = 0; i < MeasurementSeriesCount(); ++i) {
        const QCPCurve *c = FSeries[i];
        if (!c->visible())
            continue;
        const double d = c->selectTest(APixels, false);
        if (d >= 0.0 && d <= best) {
            best = d;
            nearest = c;
        }
    }
    return nearest;
}

void TChartView::ShowReadout(double AX, const QString &AHeading, const std::vector<TReadoutRow> &ARows)
{
    FReadout->X = AX;
    FReadout->Heading = AHeading;
    FReadout->Rows = ARows;
    FReadout->setVisible(true);
    FReadoutLayer->replot();
}

void TChartView::HideReadout()
{
    if (!FReadout->visible())
        return;
    FReadout->setVisible(false);
    FReadoutLayer->replot();
}

bool TChartView::ReadoutShown() const
{
    return FReadout->visible();
}

double TChartView::ReadoutX() const
{
    return FReadout->X;
}

QStringList TChartView::ReadoutTexts() const
{
    QStringList texts;
    if (!FReadout->visible())
        return texts;
    texts << FReadout->Heading;
    for (const TReadoutRow &r : FReadout->Rows)
        texts << r.Text;
    return texts;
}

void TChartView::SetLegend(const std::vector<TLegendEntry> &AEntries)
{
    FLegend->Entries = AEntries;
}

const std::vector<TChartView::TLegendEntry> &TChartView::Legend() const
{
    return FLegend->Entries;
}

TChartView::TExportScope::TExportScope(TChartView &AChart, const QString &AHeading)
    : FChart(AChart), FReadout(AChart.FReadout->visible())
{
    FChart.FExporting = true;
    FChart.FExportHeading = AHeading;
    FChart.FReadout->setVisible(false);
    FChart.FLegend->setVisible(!FChart.FLegend->Entries.empty());
    QMargins m = FChart.axisRect()->minimumMargins();
    m.setRight(FChart.FLegend->visible() ? FChart.FLegend->Width() : m.right());
    FChart.axisRect()->setMinimumMargins(m);
    FChart.FitTitle();
    FChart.replot(QCustomPlot::rpImmediateRefresh);
}

TChartView::TExportScope::~TExportScope()
{
    FChart.FExporting = false;
    FChart.FLegend->setVisible(false);
    FChart.FReadout->setVisible(FReadout);
    QMargins m = FChart.axisRect()->minimumMargins();
    m.setRight(16);
    FChart.axisRect()->setMinimumMargins(m);
    FChart.FitTitle();
    FChart.replot(QCustomPlot::rpQueuedReplot);
}
