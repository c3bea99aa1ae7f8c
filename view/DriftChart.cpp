/*
 * Rebuilds the whole chart on each SetData call: one scatter graph per group, then a dashed drift
 * line for the reference where the model allows it. The same pass gathers the point count, the
 * finish-time span and the value range, which set the title, the axis ranges and whether the
 * legend shows.
 */
#include "view/DriftChart.h"

#include "analysis/DriftModel.h"
#include "analysis/GroupStatistics.h"
#include "storage/LSResult.h"

#include <algorithm>
#include <limits>

namespace {

// The number of segments in the drift line: it is sampled at kLinePoints + 1 times, from the first
// finish to the last.
constexpr int kLinePoints = 60;

QFont ChartFont(int APixelSize, bool ABold = false)
{
    QFont f;
    f.setPixelSize(APixelSize);
    f.setBold(ABold);
    return f;
}

double Key(const QDateTime &AWhen)
{
    // Seconds since the epoch as a double, the key the date-time ticker reads.
    return double(AWhen.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

QColor TDriftChart::GroupColor(int AIndex)
{
    static const QRgb kColors[] = {0x1E90FF, 0xFF8C00, 0x2E8B57, 0xC71585, 0x8B4513, 0x6A5ACD, 0xDC143C, 0x008B8B,
                                   0x9ACD32, 0x4682B4, 0xD2691E, 0x708090};
    const int n = int(sizeof(kColors) / sizeof(kColors[0]));
    // Wraps any index, negatives included: with 12 colours, -1 gives (-1 + 12) % 12 = 11, the last
    // one, and 13 gives 1.
    return QColor(kColors[((AIndex % n) + n) % n]);
}

TDriftChart::TDriftChart(QWidget *AParent) : QCustomPlot(AParent)
{
    setMinimumHeight(220);
    plotLayout()->insertRow(0);
    FTitle = new QCPTextElement(this, QString(), ChartFont(15, true));
    plotLayout()->addElement(0, 0, FTitle);
    QSharedPointer<QCPAxisTickerDateTime> ticker(new QCPAxisTickerDateTime);
    ticker->setDateTimeFormat(QStringLiteral("hh:mm"));
    xAxis->setTicker(ticker);
    xAxis->setLabel(tr("Время финиша"));
    yAxis->setLabel(tr("Время прогона, с"));
    for (QCPAxis *axis : {xAxis, yAxis}) {
        axis->setTickLabelFont(ChartFont(14));
        axis->setLabelFont(ChartFont(14, true));
        axis->ticker()->setTickCount(5);
    }
    // Times grow over a session: the upper left corner stays clear.
    legend->setVisible(true);
    legend->setFont(ChartFont(13));
    legend->setBrush(QColor(255, 255, 255, 220));
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
}

void TDriftChart::SetData(const TGroupStatistics &AStats, const TDriftModel *ADrift)
{
    // Everything from a previous call is dropped first, so repeated calls never stack graphs or
    // counts.
    clearGraphs();
    FPoints = 0;
    FDriftLine = false;
    int missing = 0;
    QDateTime first;
    QDateTime last;
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (std::size_t k = 0; k < AStats.Groups.size(); ++k) {
        const TGroupStat &g = AStats.Groups[k];
        QVector<double> keys;
        QVector<double> values;
        for (const TComparedRun &c : AStats.Compared) {
            if (c.Group != g.Name)
                continue;
            if (!c.Run->Finished.isValid()) {
                ++missing;
                continue;
            }
            keys.append(Key(c.Run->Finished));
            values.append(c.Run->FinalTimeMs / 1000.0);
            low = std::min(low, values.last());
            high = std::max(high, values.last());
            if (!first.isValid() || c.Run->Finished < first)
                first = c.Run->Finished;
            if (!last.isValid() || c.Run->Finished > last)
                last = c.Run->Finished;
        }
        QCPGraph *graph = addGraph();
        graph->setName(g.IsReference ? tr("%1 (эталон)").arg(g.Name) : g.Name);
        graph->setLineStyle(QCPGraph::lsNone);
        // The reference is black; the others take GroupColor(k - 1), so the group at place 1 gets
        // the first colour and place 0 wraps to the last.
        const QColor color = g.IsReference ? QColor(Qt::black) : GroupColor(int(k) - 1);
        graph->setPen(QPen(color, 1.5));
        graph->setScatterStyle(g.IsReference ? QCPScatterStyle(QCPScatterStyle::ssDiamond, color, color, 13)
                                             : QCPScatterStyle(QCPScatterStyle::ssCircle, color, Qt::white, 9));
        graph->setData(keys, values, true);
        // Each group gets a graph and a legend entry even when it has no points.
        FPoints += int(keys.size());
    }
    const TGroupStat *reference = AStats.Find(AStats.ReferenceName);
    const TDriftSki *ski = ADrift && ADrift->Ok ? ADrift->Find(AStats.ReferenceName) : nullptr;
    // The line needs a successful fit with a drift, the reference in both the statistics and the
    // model, and two distinct finish times.
    if (ski && reference && ADrift->Degree > 0 && first.isValid() && first < last) {
        QVector<double> keys;
        QVector<double> values;
        const qint64 span = first.msecsTo(last);
        for (int i = 0; i <= kLinePoints; ++i) {
            // Multiplied before dividing, in whole milliseconds: over a one-hour span (3 600 000
            // ms), i = 30 lands 1 800 000 ms in, the middle.
            const QDateTime when = first.addMSecs(span * i / kLinePoints);
            keys.append(Key(when));
            values.append(ski->AdjustedMean + ADrift->DriftAt(when));
        }
        QCPGraph *line = addGraph();
        line->setName(tr("Дрейф: подогнанное время эталона"));
        line->setPen(QPen(QColor(0xC0, 0x10, 0x10), 2.5, Qt::DashLine));
        line->setData(keys, values, true);
        FDriftLine = true;
    }
    QString title = tr("Время прогона по времени финиша");
    if (missing > 0)
        title += QLatin1Char(' ') + tr("(без времени финиша не показано: %1)").arg(missing);
    FTitle->setText(title);
    // With no point the axes keep their previous ranges, and only the title and legend change.
    if (FPoints > 0) {
        // The pad is 15 % of the value range, at least 0.01 s: values from 30.2 to 31.0 give a
        // 0.12 pad and show 30.08 to 31.12.
        const double pad = std::max(0.01, (high - low) * 0.15);
        yAxis->setRange(low - pad, high + pad);
        const double k0 = Key(first);
        const double k1 = Key(last);
        // The pad is 5 % of the span, at least 30 s: a one-hour span gets 180 s on each side.
        const double kpad = std::max(30.0, (k1 - k0) * 0.05);
        xAxis->setRange(k0 - kpad, k1 + kpad);
    }
    legend->setVisible(FPoints > 0);
    replot(QCustomPlot::rpQueuedReplot);
}
