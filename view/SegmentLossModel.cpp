#include "view/SegmentLossModel.h"

#include "base/NumberText.h"

#include <QCoreApplication>
#include <QBrush>
#include <QLocale>

#include <algorithm>
#include <cmath>

void TSegmentLossModel::SetSummary(const TSkiSummary &ASummary)
{
    beginResetModel();
    FSummary = ASummary;
    FMaxLoss = 0.0;
    for (const TSkiGroupStat &g : FSummary.Groups)
        for (const std::optional<double> &loss : g.SegmentBehind)
            if (loss && std::isfinite(*loss))
                FMaxLoss = std::max(FMaxLoss, *loss);
    endResetModel();
}

int TSegmentLossModel::rowCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : int(FSummary.Groups.size());
}

int TSegmentLossModel::columnCount(const QModelIndex &AParent) const
{
    return AParent.isValid() || FSummary.Groups.empty() ? 0 : FSummary.SegmentCount + 1;
}

QColor TSegmentLossModel::LossColor(double ALoss, double AMaxLoss)
{
    if (!(ALoss > 0.0) || !(AMaxLoss > 0.0))
        return QColor::fromRgba(NoLossColor);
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
    const TSkiGroupStat &g = FSummary.Groups[std::size_t(AIndex.row())];
    if (AIndex.column() == 0)
        return ARole == Qt::DisplayRole ? QVariant(g.Name) : QVariant();
    const std::size_t j = std::size_t(AIndex.column() - 1);
    const std::optional<double> &loss = g.SegmentBehind[j];
    switch (ARole) {
    case Qt::DisplayRole:
        return loss ? LocaleNumberText(*loss, 3) : QString();
    case Qt::BackgroundRole:
        return QBrush(LossColor(loss.value_or(0.0), FMaxLoss));
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    case Qt::ToolTipRole: {
        const std::optional<double> &best = FSummary.Groups.front().SegmentMeans[j];
        const std::optional<double> &mean = g.SegmentMeans[j];
        if (!mean)
            return QCoreApplication::translate("SegmentLossModel", "Нет заездов с этим участком");
        QString tip = QCoreApplication::translate("SegmentLossModel", "Среднее %1 с").arg(LocaleNumberText(*mean, 3));
        if (best)
            tip += QCoreApplication::translate("SegmentLossModel", ", у лучших %1 с").arg(LocaleNumberText(*best, 3));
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
    return ASection == 0 ? QCoreApplication::translate("SegmentLossModel", "Лыжи") : QCoreApplication::translate("SegmentLossModel", "Участок %1").arg(QLocale().toString(ASection));
}
