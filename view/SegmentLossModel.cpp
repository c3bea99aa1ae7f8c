/*
 * Builds a table of time lost to the reference group, one row per group and one column per
 * segment, from group statistics. SetStatistics copies each group's name, means and deltas into
 * rows and finds the largest loss, inside one model reset. data reads those rows, shading each
 * cell by LossColor against FMaxLoss and taking the reference mean for tooltips from the first
 * row.
 */
#include "view/SegmentLossModel.h"

#include "base/NumberText.h"

#include <QCoreApplication>
#include <QBrush>
#include <QLocale>

#include <algorithm>
#include <cmath>

void TSegmentLossModel::SetStatistics(const TGroupStatistics &AStats)
{
    std::vector<TRow> rows;
    for (const TGroupStat &g : AStats.Groups) {
        // Loss starts as the group's SegmentDelta; for the reference, a zero is appended for each
        // segment that has a mean.
        TRow row{g.Name, g.SegmentMeans, g.SegmentDelta};
        // The reference loses nothing to itself.
        if (g.IsReference)
            for (const std::optional<double> &m : g.SegmentMeans)
                row.Loss.push_back(m ? std::optional<double>(0.0) : std::nullopt);
        // Pads with empty values or cuts extras, so both vectors hold exactly SegmentCount
        // entries.
        row.Loss.resize(std::size_t(AStats.SegmentCount()));
        row.Means.resize(std::size_t(AStats.SegmentCount()));
        rows.push_back(std::move(row));
    }
    // The rows are built before the reset begins, so views see only the swap.
    beginResetModel();
    FRows = std::move(rows);
    FSegments = AStats.SegmentCount();
    // Starting at 0 means gains never raise the scale: losses -0.2, 0.5 and 1.3 give 1.3;
    // non-finite values are skipped.
    FMaxLoss = 0.0;
    for (const TRow &r : FRows)
        for (const std::optional<double> &loss : r.Loss)
            if (loss && std::isfinite(*loss))
                FMaxLoss = std::max(FMaxLoss, *loss);
    endResetModel();
}

int TSegmentLossModel::rowCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : int(FRows.size());
}

int TSegmentLossModel::columnCount(const QModelIndex &AParent) const
{
    // With no rows there are no columns at all; otherwise the name column plus one per segment.
    return AParent.isValid() || FRows.empty() ? 0 : FSegments + 1;
}

QColor TSegmentLossModel::LossColor(double ALoss, double AMaxLoss)
{
    // The negated comparisons also send NaN to white, as do zero, gains and a zero scale.
    if (!(ALoss > 0.0) || !(AMaxLoss > 0.0))
        return QColor::fromRgba(NoLossColor);
    // Loss 0.5 of max 2 gives f 0.25: red 255+(240-255)*0.25 rounds to 251, green to 216, blue to
    // 211.
    const double f = std::min(1.0, ALoss / AMaxLoss);
    const QColor a = QColor::fromRgba(NoLossColor);
    const QColor b = QColor::fromRgba(MaxLossColor);
    const auto mix = [f](int x, int y) { return int(std::lround(x + (y - x) * f)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QVariant TSegmentLossModel::data(const QModelIndex &AIndex, int ARole) const
{
    if (!AIndex.isValid() || AIndex.row() >= rowCount() || AIndex.column() >= columnCount())
        return QVariant();
    const TRow &g = FRows[std::size_t(AIndex.row())];
    if (AIndex.column() == 0)
        return ARole == Qt::DisplayRole ? QVariant(g.Name) : QVariant();
    const std::size_t j = std::size_t(AIndex.column() - 1);
    // A segment past the row's Loss entries is treated as empty.
    const std::optional<double> loss = j < g.Loss.size() ? g.Loss[j] : std::nullopt;
    switch (ARole) {
    case Qt::DisplayRole:
        return loss ? LocaleNumberText(*loss, 3) : QString();
    case Qt::BackgroundRole:
        // An empty cell is shaded as zero loss, which is white.
        return QBrush(LossColor(loss.value_or(0.0), FMaxLoss));
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    case Qt::ToolTipRole: {
        // The first row is the reference, so its mean is the one quoted in every tooltip.
        const std::vector<std::optional<double>> &front = FRows.front().Means;
        const bool hasBest = j < front.size() && front[j].has_value();
        const double best = hasBest ? front[j].value() : 0.0;
        // Without a mean for this group the tooltip says no run covered the segment.
        if (j >= g.Means.size() || !g.Means[j].has_value())
            return tr("Нет заездов с этим участком");
        QString tip = tr("Среднее %1 с").arg(LocaleNumberText(g.Means[j].value(), 3));
        if (hasBest)
            tip += tr(", у эталона %1 с").arg(LocaleNumberText(best, 3));
        return tip;
    }
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant TSegmentLossModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (ARole != Qt::DisplayRole || ASection < 0 || AOrientation != Qt::Horizontal)
        return QVariant();
    // Column 0 is the name, so section n is segment n, numbered from 1.
    return ASection == 0 ? tr("Лыжи") : tr("Участок %1").arg(QLocale().toString(ASection));
}
