#pragma once

#include "analysis/SkiSummary.h"

#include <QAbstractTableModel>

// The groups of a session summary as a table, one row per group, best
// first: "Лыжи", "Заездов", "Среднее, с", "СКО, с", "Лучший, с",
// "Отставание, с", "Отставание, %", "p". Numbers use the locale's decimal
// separator; a difference whose p-value is below the significance level is
// shown bold (the difference in seconds and percent and its p).
class TSummaryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn { colName, colCount, colMean, colSd, colBest, colBehind, colBehindPercent, colP, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void SetSummary(const TSkiSummary &ASummary);
    const TSkiSummary &Summary() const { return FSummary; }

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

    // The text of a p-value: three decimals, below 0.001 as "< 0.001".
    static QString PText(double AP);
    // What bold means, for the line under the table.
    static QString Legend();

private:
    TSkiSummary FSummary;
};
