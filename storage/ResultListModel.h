#pragma once

#include "storage/SessionNames.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>

#include <memory>

class TLSResult;

// The runs of the current session as a list model: it owns the records (in
// list order) and the multi-select marks, and tells its views of every
// change through the model signals. A row's shown state and colour are the
// record's own; the chart, the summary and the exports read the records.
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
    // change, not the user's).
    void SetShown(int ARow, bool AShown);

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
    bool FMultiSelect = false;
};
