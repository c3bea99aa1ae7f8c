#pragma once

#include "analysis/DriftModel.h"
#include "analysis/GroupStatistics.h"
#include "storage/SessionNames.h"

#include <QAbstractTableModel>
#include <QDateTime>

// Every run of a session, in list order, for the report: "Прогон",
// "Группа" (marked "*" where it comes from the name, not the file), "Финиш" (local time to
// the second, "≈" where it is the file's time), "Итог, с", with a fitted
// drift model "Испр., с" (the time corrected to the session's middle, for
// the runs compared), "Уч. 1" … up to the most segments any run has,
// and, where some run has one, "Примечание": why a run is left out of the
// comparison, or that it is an average. Seconds with three decimals and the locale's separator; a
// segment a run does not have stays empty. Widget-free; it keeps the
// texts, not the runs.
class TRunTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // ADrift: the model fitted to AStats, or null.
    void SetRuns(const TResultList &AList, const TGroupStatistics &AStats, const TDriftModel *ADrift);

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

    // Some group is marked as taken from the run's name.
    bool HasDerivedGroups() const { return FDerivedGroups; }

    static QString FinishText(const QDateTime &AFinished, bool ADerived);

private:
    QStringList FHeader;
    std::vector<QStringList> FRows;
    int FFirstNumber = 3; // columns from here on are numbers
    int FNoteColumn = 0;
    bool FDerivedGroups = false;
};
