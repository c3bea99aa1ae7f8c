#pragma once

#include "analysis/GroupStatistics.h"

#include <QAbstractTableModel>
#include <QColor>

// Where on the track each group loses: one row per group of a comparison
// (the reference first), its name ("Лыжи") and one column per segment, each
// cell the group's mean time over the segment minus the reference's, in
// seconds with the locale's separator. The cells are shaded from white (no
// loss, or a gain) to full red at the largest loss in the table, so the
// places that cost time stand out; the tooltip gives both means.
class TSegmentLossModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Against the reference, over the reference's layout; a segment another
    // group has no time for stays empty.
    void SetStatistics(const TGroupStatistics &AStats);

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

    // The largest loss of any group over any segment; 0 when none loses.
    double MaxLoss() const { return FMaxLoss; }
    // The shade of a loss on the scale up to AMaxLoss: white for no loss or
    // a gain, NoLossColor blended towards MaxLossColor in proportion.
    static QColor LossColor(double ALoss, double AMaxLoss);
    static constexpr QRgb NoLossColor = 0xFFFFFFFF;
    static constexpr QRgb MaxLossColor = 0xFFF06450;

private:
    struct TRow
    {
        QString Name;
        std::vector<std::optional<double>> Means;
        std::vector<std::optional<double>> Loss;
    };

    std::vector<TRow> FRows; // the first is the one compared against
    int FSegments = 0;
    double FMaxLoss = 0.0;
};
