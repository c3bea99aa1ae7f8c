/*
 * Turns a session's runs into rows of display text for a read-only table. SetRuns builds the
 * header and every row in one model reset, and data and headerData then only read those stored
 * strings. The corrected-time column and the notes column appear only when they have content. The
 * number of segment columns follows the run with the most segments, and FNoteColumn marks where
 * the right-aligned numeric columns end.
 */
#include "view/RunTableModel.h"

#include "base/NumberText.h"
#include "storage/LSResult.h"

#include <QLocale>

#include <algorithm>
#include <map>

QString TRunTableModel::FinishText(const QDateTime &AFinished, bool ADerived)
{
    // An invalid time gives an empty cell.
    if (!AFinished.isValid())
        return QString();
    const QString time = AFinished.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    // A derived time reads, for example, "≈ 14:03:27".
    return ADerived ? QStringLiteral("≈ ") + time : time;
}

void TRunTableModel::SetRuns(const TResultList &AList, const TGroupStatistics &AStats, const TDriftModel *ADrift)
{
    beginResetModel();
    // Corrected is matched to Compared by index, so the corrected times are used only when the fit
    // is Ok, has a positive degree and has one value per compared run.
    const bool drift = ADrift && ADrift->Ok && ADrift->Degree > 0 && ADrift->Corrected.size() == AStats.Compared.size();
    // Keyed by run pointer, so the lookup below matches a run by identity, not by name.
    std::map<const TLSResult *, double> corrected;
    if (drift)
        for (std::size_t k = 0; k < AStats.Compared.size(); ++k)
            corrected[AStats.Compared[k].Run] = ADrift->Corrected[k];
    // Keyed by run name; emplace keeps the first reason when two left-out runs share a name.
    std::map<QString, QString> reasons;
    for (const TLeftOutRun &r : AStats.LeftOut)
        reasons.emplace(r.Descr, r.Reason);
    int segments = 0;
    for (const auto &r : AList)
        if (r)
            segments = std::max(segments, r->SegmentCount());

    FHeader = QStringList({tr("Прогон"), tr("Группа"), tr("Финиш"), tr("Итог, с")});
    if (drift)
        FHeader << tr("Испр., с");
    for (int j = 1; j <= segments; ++j)
        FHeader << tr("Уч. %1").arg(QLocale().toString(j));
    // Taken after the segment columns but before any notes header, so it is the index of the notes
    // column and bounds the numeric columns even when that column is dropped.
    FNoteColumn = int(FHeader.size());

    FRows.clear();
    FDerivedGroups = false;
    for (const auto &r : AList) {
        if (!r)
            continue;
        QStringList row;
        FDerivedGroups = FDerivedGroups || r->GroupDerived;
        row << r->Descr << (r->GroupDerived ? r->SkiGroup() + QLatin1Char('*') : r->SkiGroup())
            << FinishText(r->Finished, r->FinishedDerived) << LocaleNumberText(r->FinalTimeMs / 1000.0, 3);
        if (drift) {
            const auto it = corrected.find(r.get());
            row << (it == corrected.end() ? QString() : LocaleNumberText(it->second, 3));
        }
        // A run with fewer segments gets blanks: with a maximum of 4 and a run of 2, the last two
        // cells are empty.
        for (int j = 0; j < segments; ++j)
            row << (j < r->SegmentCount() ? LocaleNumberText(r->ReflectorTimesMs[std::size_t(j)] / 1000.0, 3) : QString());
        QStringList notes;
        if (r->Averaged > 0)
            notes << tr("среднее из %1").arg(r->Averaged);
        const auto reason = reasons.find(r->Descr);
        if (reason != reasons.end())
            notes << tr("не сравнивается: %1").arg(reason->second);
        row << notes.join(QStringLiteral("; "));
        FRows.push_back(row);
    }
    // The notes only where some run has one.
    const bool notes = std::any_of(FRows.begin(), FRows.end(), [](const QStringList &ARow) { return !ARow.last().isEmpty(); });
    // Every row was built with a notes entry last, so without notes that entry is removed from
    // each row, keeping rows as wide as the header.
    if (notes)
        FHeader << tr("Примечание");
    else
        for (QStringList &row : FRows)
            row.removeLast();
    endResetModel();
}

int TRunTableModel::rowCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : int(FRows.size());
}

int TRunTableModel::columnCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : int(FHeader.size());
}

QVariant TRunTableModel::data(const QModelIndex &AIndex, int ARole) const
{
    if (!AIndex.isValid() || AIndex.row() >= rowCount() || AIndex.column() >= columnCount())
        return QVariant();
    if (ARole == Qt::DisplayRole)
        return FRows[std::size_t(AIndex.row())].value(AIndex.column());
    if (ARole == Qt::TextAlignmentRole) {
        // Columns from the final time (index 3) up to the notes column are right-aligned; name,
        // group, finish and notes are left-aligned.
        const bool number = AIndex.column() >= FFirstNumber && AIndex.column() < FNoteColumn;
        return number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return QVariant();
}

QVariant TRunTableModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (ARole != Qt::DisplayRole || AOrientation != Qt::Horizontal || ASection < 0 || ASection >= columnCount())
        return QVariant();
    return FHeader[ASection];
}
