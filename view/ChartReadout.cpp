/*
 * Turns a position on the bottom axis into the read-out's values and texts. Rows walks the scene's
 * lines, drops those hidden, not drawn or not AOnly's, and asks ValueAt to interpolate each one.
 * Heading and RowText format numbers with the units the chart modes imply. Nothing is kept between
 * calls: each function works from its arguments alone.
 */
#include "view/ChartReadout.h"

#include "view/ChartScene.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace {

QString Number(double AValue, int ADecimals)
{
    return QString::number(AValue, 'f', ADecimals);
}

} // namespace

// Segments are scanned in drawing order and the first that spans AX wins. With fewer than two
// points there is no segment, so the result is NaN.
double TChartReadout::ValueAt(const std::vector<QPointF> &APoints, double AX)
{
    for (std::size_t i = 1; i < APoints.size(); ++i) {
        const QPointF &a = APoints[i - 1];
        const QPointF &b = APoints[i];
        if (std::isnan(a.y()) || std::isnan(b.y()) || std::isnan(a.x()) || std::isnan(b.x()))
            continue;
        // min and max let a segment whose X runs backwards still match AX.
        const double lo = std::min(a.x(), b.x());
        const double hi = std::max(a.x(), b.x());
        if (AX < lo || AX > hi)
            continue;
        // A vertical segment would divide by zero below, so its first end's Y is taken.
        if (hi == lo)
            return a.y();
        // Works for either direction: a=(4,8), b=(2,4), AX=3 gives 8+(-4)(-1)/(-2)=6.
        return a.y() + (b.y() - a.y()) * (AX - a.x()) / (b.x() - a.x());
    }
    return std::numeric_limits<double>::quiet_NaN();
}

std::vector<TChartReadoutRow> TChartReadout::Rows(const std::vector<TChartSceneLine> &ALines, double AX,
                                                  const TLSResult *AOnly)
{
    std::vector<TChartReadoutRow> rows;
    for (const TChartSceneLine &line : ALines) {
        // When AOnly is given but hidden or not drawn, the result is empty.
        if (!line.Shown || !line.Drawn || (AOnly && line.Result != AOnly))
            continue;
        const double v = ValueAt(line.Line.Points, AX);
        // A line that does not reach AX gets no row rather than a NaN row.
        if (std::isnan(v))
            continue;
        rows.push_back({line.Result, line.Line.Title, line.Color, v});
    }
    return rows;
}

QString TChartReadout::Heading(const TChartModes &AModes, double AX)
{
    // Over speed is tested first, so it wins over the time axis. Distance shows one decimal (25
    // gives "25.0 м"), speed and time show two.
    if (AModes.OverSpeed())
        return QCoreApplication::translate("TChartReadout", "%1 м/с").arg(Number(AX, 2));
    if (AModes.FXAxisTimeMode)
        return QCoreApplication::translate("TChartReadout", "%1 с").arg(Number(AX, 2));
    return QCoreApplication::translate("TChartReadout", "%1 м").arg(Number(AX, 1));
}

QString TChartReadout::RowText(const TChartModes &AModes, const TChartReadoutRow &ARow)
{
    QString value;
    switch (AModes.FGraphMode) {
    case TLSGraphMode::gmTime:
        // In the time mode the left axis is distance when the bottom is time, and seconds with
        // three decimals otherwise.
        value = AModes.FXAxisTimeMode ? QCoreApplication::translate("TChartReadout", "%1 м").arg(Number(ARow.Value, 2)) : QCoreApplication::translate("TChartReadout", "%1 с").arg(Number(ARow.Value, 3));
        break;
    case TLSGraphMode::gmVelocity:
        value = QCoreApplication::translate("TChartReadout", "%1 м/с").arg(Number(ARow.Value, 2));
        break;
    case TLSGraphMode::gmAcceleration:
        value = QCoreApplication::translate("TChartReadout", "%1 м/с²").arg(Number(ARow.Value, 3));
        break;
    }
    // A graph mode outside the three cases leaves the value empty after the name.
    return QCoreApplication::translate("TChartReadout", "%1: %2").arg(ARow.Name, value);
}
