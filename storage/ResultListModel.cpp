/*
 * Presents the session's run records as a flat Qt list model, answering each role from the
 * record's fields or from the model's own state for that record. The records sit in FResults in
 * row order. The marks in FMarked and the curve hints in FCurveProblems are keyed by record
 * pointer, so every path that takes out or replaces a record drops or moves its entries there.
 * Each change is wrapped in the matching reset, insert or remove calls, or followed by dataChanged
 * for the roles it touches, so attached views stay in step.
 */
#include "storage/ResultListModel.h"

#include "storage/LSResult.h"

#include <QStringList>

#include <algorithm>

TResultListModel::TResultListModel(QObject *AParent)
    : QAbstractListModel(AParent)
{
}

TResultListModel::~TResultListModel() = default;

int TResultListModel::rowCount(const QModelIndex &AParent) const
{
    // A valid parent would be a row asking for children; a flat list has none.
    return AParent.isValid() ? 0 : Count();
}

QVariant TResultListModel::data(const QModelIndex &AIndex, int ARole) const
{
    // A stale or out-of-range index gives a null record, and so an empty QVariant for every role.
    const TLSResult *r = AIndex.isValid() ? Result(AIndex.row()) : nullptr;
    if (!r)
        return {};
    switch (ARole) {
    case Qt::DisplayRole:
    case rlName:
        return r->Descr;
    case Qt::ToolTipRole: {
        // The name comes first, then the damage reason when the run is damaged, then the curve
        // hint when there is one; a damaged run with no hint gives two lines.
        QStringList lines{r->Descr};
        if (r->Damaged)
            lines.append(r->DamageReason);
        if (const QString curve = CurveProblem(r); !curve.isEmpty())
            lines.append(curve);
        return lines.join(QLatin1Char('\n'));
    }
    case rlFinalTime:
        return r->FinalTimeMs;
    case rlColor:
        return quint32(r->Color);
    case rlShown:
        // A damaged run reads as hidden even when its Active flag is set.
        return r->Active && !r->Damaged;
    case rlMarked:
        return FMarked.contains(r);
    case rlMultiSelect:
        return FMultiSelect;
    case rlDamaged:
        return r->Damaged;
    case rlProblem:
        return r->Damaged ? r->DamageReason : QString();
    case rlGroup:
        return r->SkiGroup();
    case rlGroupDerived:
        // A record whose file names no group counts as derived even when GroupDerived is false.
        return r->GroupDerived || r->Group.isEmpty();
    case rlCurveProblem:
        return CurveProblem(r);
    default:
        return {};
    }
}

bool TResultListModel::setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole)
{
    TLSResult *r = AIndex.isValid() ? Result(AIndex.row()) : nullptr;
    if (!r)
        return false;
    if (ARole == rlShown) {
        // A damaged run has nothing to draw, and its file is never written.
        if (r->Damaged)
            return false;
        // The value is not compared with the present one, so setting the same state still emits
        // dataChanged and ShownEdited.
        r->Active = AValue.toBool();
        RowChanged(AIndex.row(), {rlShown});
        emit ShownEdited(AIndex.row());
        return true;
    }
    // Outside multi-select mode a mark edit is refused and answers false.
    if (ARole == rlMarked && FMultiSelect) {
        SetMarked(AIndex.row(), AValue.toBool());
        return true;
    }
    return false;
}

Qt::ItemFlags TResultListModel::flags(const QModelIndex &AIndex) const
{
    if (!AIndex.isValid())
        return Qt::NoItemFlags;
    // No row carries ItemIsEditable; the shown and mark toggles come in through setData by role.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> TResultListModel::roleNames() const
{
    // The base names are kept so views can still reach the standard roles beside the model's own.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(rlName, "name");
    names.insert(rlFinalTime, "finalTime");
    names.insert(rlColor, "color");
    names.insert(rlShown, "shown");
    names.insert(rlMarked, "marked");
    names.insert(rlMultiSelect, "multiSelect");
    names.insert(rlDamaged, "damaged");
    names.insert(rlProblem, "problem");
    names.insert(rlGroup, "group");
    names.insert(rlGroupDerived, "groupDerived");
    names.insert(rlCurveProblem, "curveProblem");
    return names;
}

TLSResult *TResultListModel::Result(int ARow) const
{
    // The bounds are checked here, so callers may pass any row and test for null.
    return ARow >= 0 && ARow < Count() ? FResults[size_t(ARow)].get() : nullptr;
}

int TResultListModel::IndexOf(const TLSResult *ARecord) const
{
    // A linear search by pointer identity: a different record with the same content is not found.
    const auto it = std::find_if(FResults.begin(), FResults.end(), [ARecord](const auto &p) { return p.get() == ARecord; });
    return it == FResults.end() ? -1 : int(it - FResults.begin());
}

void TResultListModel::Reset(TResultList AList)
{
    beginResetModel();
    // The old records (and their chart lines) go before the views look at
    // the new list.
    FResults.clear();
    // Null entries of AList are dropped, so every row holds a record.
    for (auto &r : AList)
        if (r)
            FResults.push_back(std::move(r));
    // The marks and hints refer to the old records' pointers, which are gone.
    FMarked.clear();
    FCurveProblems.clear();
    endResetModel();
}

TResultList TResultListModel::TakeAll()
{
    beginResetModel();
    TResultList all = std::move(FResults);
    FResults.clear();
    FMarked.clear();
    FCurveProblems.clear();
    // The chart lines go before the views hear of the reset, while the records themselves pass to
    // the caller.
    for (auto &r : all)
        r->ChartSer.reset();
    endResetModel();
    return all;
}

void TResultListModel::Clear()
{
    // The records taken out are destroyed when gone leaves scope, after the reset has been
    // announced.
    TResultList gone = TakeAll();
}

void TResultListModel::Insert(int ARow, std::unique_ptr<TLSResult> ARecord)
{
    if (!ARecord)
        return;
    // With 4 rows, ARow -3 inserts at 0 and ARow 10 at 4, the end.
    const int row = std::clamp(ARow, 0, Count());
    beginInsertRows(QModelIndex(), row, row);
    FResults.insert(FResults.begin() + row, std::move(ARecord));
    endInsertRows();
}

void TResultListModel::Append(std::unique_ptr<TLSResult> ARecord)
{
    Insert(Count(), std::move(ARecord));
}

std::unique_ptr<TLSResult> TResultListModel::Take(int ARow)
{
    if (ARow < 0 || ARow >= Count())
        return nullptr;
    // The record leaves the list, the marks and the hints before endRemoveRows, so views told of
    // the removal find no trace of it.
    beginRemoveRows(QModelIndex(), ARow, ARow);
    std::unique_ptr<TLSResult> r = std::move(FResults[size_t(ARow)]);
    FResults.erase(FResults.begin() + ARow);
    FMarked.remove(r.get());
    FCurveProblems.remove(r.get());
    // A record out of the list has no line on the chart.
    r->ChartSer.reset();
    endRemoveRows();
    return r;
}

void TResultListModel::Replace(int ARow, std::unique_ptr<TLSResult> ARecord)
{
    if (!ARecord || ARow < 0 || ARow >= Count())
        return;
    std::unique_ptr<TLSResult> old = std::move(FResults[size_t(ARow)]);
    // The mark moves from the old record's pointer to the new one, so a marked row stays marked.
    const bool marked = FMarked.remove(old.get());
    if (marked)
        FMarked.insert(ARecord.get());
    // The new record's line is drawn anew, and tells its own problem.
    FCurveProblems.remove(old.get());
    FResults[size_t(ARow)] = std::move(ARecord);
    old.reset();
    // Every role but rlMultiSelect may differ with the new record; the mode belongs to the model.
    RowChanged(ARow, {Qt::DisplayRole, Qt::ToolTipRole, rlName, rlFinalTime, rlColor, rlShown, rlMarked, rlDamaged,
                      rlProblem, rlGroup, rlGroupDerived, rlCurveProblem});
}

void TResultListModel::SetShown(int ARow, bool AShown)
{
    TLSResult *r = Result(ARow);
    // Hiding a damaged run is still allowed; only showing it is refused.
    if (!r || r->Active == AShown || (AShown && r->Damaged))
        return;
    r->Active = AShown;
    RowChanged(ARow, {rlShown});
}

void TResultListModel::SetCurveProblem(const TLSResult *ARun, const QString &AWhy)
{
    const int row = IndexOf(ARun);
    // A record outside the list gets no hint, and an unchanged hint emits nothing.
    if (row < 0 || CurveProblem(ARun) == AWhy)
        return;
    if (AWhy.isEmpty())
        FCurveProblems.remove(ARun);
    else
        FCurveProblems.insert(ARun, AWhy);
    RowChanged(row, {Qt::ToolTipRole, rlCurveProblem});
}

void TResultListModel::SetMultiSelect(bool AValue)
{
    // Marks are cleared and every row refreshed even when the mode stays the same; only
    // MultiSelectChanged waits for a real change.
    const bool changed = FMultiSelect != AValue;
    FMultiSelect = AValue;
    FMarked.clear();
    if (Count() > 0)
        emit dataChanged(index(0), index(Count() - 1), {rlMarked, rlMultiSelect});
    if (changed)
        emit MultiSelectChanged(AValue);
}

bool TResultListModel::IsMarked(int ARow) const
{
    const TLSResult *r = Result(ARow);
    return r && FMarked.contains(r);
}

void TResultListModel::SetMarked(int ARow, bool AValue)
{
    const TLSResult *r = Result(ARow);
    if (!r || !FMultiSelect)
        return;
    if (AValue)
        FMarked.insert(r);
    else
        FMarked.remove(r);
    RowChanged(ARow, {rlMarked});
}

QList<int> TResultListModel::MarkedRows() const
{
    QList<int> rows;
    // Walking the list rather than FMarked gives ascending rows, whatever order they were marked
    // in.
    for (int i = 0; i < Count(); ++i)
        if (FMarked.contains(FResults[size_t(i)].get()))
            rows.append(i);
    return rows;
}

void TResultListModel::RowChanged(int ARow, const QList<int> &ARoles)
{
    const QModelIndex i = index(ARow);
    emit dataChanged(i, i, ARoles);
}
