#pragma once

#include "analysis/DriftModel.h"
#include "analysis/GroupStatistics.h"

#include <QAbstractTableModel>

// The groups of a session compared with the reference, one row per group,
// the reference first: the raw figures ("Лыжи", "Прогонов", "Среднее, с",
// "СКО, с", "Лучшее, с", "Δ, с", "Δ, %", "ДИ Δ, с" (95 %), "p (Холм)") and,
// where a drift model of degree 1 or 2 was fitted, the corrected ones beside
// them ("Ср. испр., с", "Δ испр., с", "ДИ испр., с", "p испр.", the
// last also Holm-adjusted). Rows are numbered by rank. Numbers use the locale's
// decimal separator, p-values PValueText; a difference is bold (Δ, Δ % and
// p, raw and corrected each on its own) only where its Holm-adjusted p is
// below the threshold. An empty p tells why in its tooltip. Widget-free.
class TGroupSummaryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn {
        colName, colCount, colMean, colSd, colBest, colDelta, colDeltaPercent, colCi, colP,
        colDriftMean, colDriftDelta, colDriftCi, colDriftP, ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    // ADrift: the model fitted to AStats; its figures are shown when it is
    // fitted and has a drift (degree 1 or 2).
    void SetStatistics(const TGroupStatistics &AStats, const TDriftModel *ADrift = nullptr, double AAlpha = 0.05);
    bool HasDrift() const { return FHasDrift; }
    const std::vector<TGroupStat> &Groups() const { return FGroups; }

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

    // "lo…hi" of an interval, seconds with three decimals; empty when
    // either end is missing.
    static QString CiText(const std::optional<double> &ALow, const std::optional<double> &AHigh);
    // What bold means and which p is shown, for the line under the table.
    QString Legend() const;

    // The drift model's state in words: off, refused with the reason, or the
    // drift found.
    static QString DriftText(int ADegree, const TDriftModel &ADrift);
    // The warnings and the runs left out, one per line; at most AMaxRuns
    // runs are named, the rest counted.
    static QString WarningText(const TGroupStatistics &AStats, int AMaxRuns = 20);

private:
    QVariant Display(const TGroupStat &AGroup, const TDriftSki *ASki, int AColumn) const;
    QVariant ToolTip(const TGroupStat &AGroup, const TDriftSki *ASki, int AColumn) const;
    bool Bold(const TGroupStat &AGroup, const TDriftSki *ASki, int AColumn) const;
    const TDriftSki *DriftSki(const TGroupStat &AGroup) const;

    std::vector<TGroupStat> FGroups;
    std::vector<TDriftSki> FDriftSkis;
    bool FHasDrift = false;
    int FDegree = 0;
    double FAlpha = 0.05;
};
