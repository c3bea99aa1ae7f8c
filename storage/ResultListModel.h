#pragma once

#include "storage/SessionNames.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

#include <memory>

class TLSResult;

// The runs of the current session as a list model: it owns the records (in
// list order) and the multi-select marks, and tells its views of every
// change through the model signals. A row's shown state and colour are the
// record's own; the chart, the summary and the exports read the records.
// A damaged run (its file lacks a value or holds an impossible one) is
// listed, with the reason, but never shown: its square cannot switch it on.
// Its tooltip names the run and then each problem of the row.
class TResultListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum TRole {
        rlName = Qt::UserRole + 1, // QString
        rlFinalTime,               // double, ms
        rlColor,                   // quint32, ARGB
        rlShown,                   // bool; setData is the user's toggle
        rlMarked,                  // bool; setData marks in multi-select mode
        rlMultiSelect,             // bool, the same for every row
        rlDamaged,                 // bool: the file is damaged, the run is no result
        rlProblem,                 // QString: why the file is damaged; empty when it is not
        rlGroup,                   // QString: the ski (wax, structure) the run counts in
        rlGroupDerived,            // bool: the group comes from the name, the file names none
        rlCurveProblem,            // QString: why the run's line cannot be drawn; empty when it can
    };

    explicit TResultListModel(QObject *AParent = nullptr);
    ~TResultListModel() override;

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
    // rlShown toggles the run's shown state and then emits ShownEdited;
    // rlMarked sets the mark (multi-select mode only).
    bool setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole) override;
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override;
    QHash<int, QByteArray> roleNames() const override;

    const TResultList &Results() const { return FResults; }
    int Count() const { return int(FResults.size()); }
    // The record of ARow; null outside the list.
    TLSResult *Result(int ARow) const;
    // The row of ARecord; -1 when it is not in the list.
    int IndexOf(const TLSResult *ARecord) const;

    // Replaces every record (a loaded session, a new order); marks are cleared.
    void Reset(TResultList AList);
    // Takes every record out, leaving the list empty.
    TResultList TakeAll();
    void Clear();
    void Insert(int ARow, std::unique_ptr<TLSResult> ARecord);
    void Append(std::unique_ptr<TLSResult> ARecord);
    std::unique_ptr<TLSResult> Take(int ARow);
    // Puts ARecord in the place of the record of ARow.
    void Replace(int ARow, std::unique_ptr<TLSResult> ARecord);
    // Shows or hides a run without telling ShownEdited (the program's own
    // change, not the user's). A damaged run is never shown.
    void SetShown(int ARow, bool AShown);
    // Says why ARun's line cannot be drawn in the present view (a glitch,
    // a failed curve), for a mark on its row; an empty AWhy clears it. The
    // hint goes with the record: a record taken out of the list loses it.
    void SetCurveProblem(const TLSResult *ARun, const QString &AWhy);
    QString CurveProblem(const TLSResult *ARun) const { return FCurveProblems.value(ARun); }

    bool MultiSelect() const { return FMultiSelect; }
    // Switching the mode clears every mark.
    void SetMultiSelect(bool AValue);
    bool IsMarked(int ARow) const;
    void SetMarked(int ARow, bool AValue);
    // The marked rows in list order.
    QList<int> MarkedRows() const;

Q_SIGNALS:
    // The user switched the shown state of ARow's run.
    void ShownEdited(int ARow);
    void MultiSelectChanged(bool AValue);

private:
    void RowChanged(int ARow, const QList<int> &ARoles);

    TResultList FResults;
    QSet<const TLSResult *> FMarked;
    QHash<const TLSResult *, QString> FCurveProblems;
    bool FMultiSelect = false;
};
