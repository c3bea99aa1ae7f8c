/*
 * Shows a TSkiSummary as a read-only table model. SetSummary replaces the stored copy inside a
 * model reset, so attached views re-read every row. data formats each column with locale-aware
 * numbers and marks significant gaps in bold. headerData gives the rank in the vertical header and
 * translated titles in the horizontal one.
 */
#include "view/SummaryTableModel.h"

#include "base/NumberText.h"

#include <QCoreApplication>
#include <QFont>
#include <QLocale>

namespace {

// Times in seconds always use three decimals.
QString Seconds(double AValue)
{
    return LocaleNumberText(AValue, 3);
}

// A missing value gives an empty cell. This happens, for example, for the standard deviation of a
// group with too few runs.
QString Optional(const std::optional<double> &AValue, int ADecimals)
{
    return AValue ? LocaleNumberText(*AValue, ADecimals) : QString();
}

} // namespace

void TSummaryTableModel::SetSummary(const TSkiSummary &ASummary)
{
    beginResetModel();
    FSummary = ASummary;
    endResetModel();
}

int TSummaryTableModel::rowCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : int(FSummary.Groups.size());
}

int TSummaryTableModel::columnCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : ColumnCount;
}

QString TSummaryTableModel::PText(double AP)
{
    // Example: 0.0004 gives "< " followed by 0.001 in the locale's notation, while 0.0123 is
    // written with three decimals.
    if (AP < 0.001)
        return QStringLiteral("< ") + LocaleNumberText(0.001, 3);
    return LocaleNumberText(AP, 3);
}

QString TSummaryTableModel::Legend()
{
    // The significance level in the text is taken from SkiSummary::SignificanceLevel, so the
    // legend and the bold marking cannot disagree.
    return QCoreApplication::translate("SummaryTableModel", "Жирным — отставание значимо: p < %1 (t-тест Уэлча против лучших лыж); "
                          "p пусто, где у лыж меньше двух заездов.")
        .arg(LocaleNumberText(SkiSummary::SignificanceLevel, 2));
}

QVariant TSummaryTableModel::data(const QModelIndex &AIndex, int ARole) const
{
    // The row and column are checked before the unsigned index is formed, so an out-of-range index
    // yields an empty QVariant.
    if (!AIndex.isValid() || AIndex.row() >= rowCount() || AIndex.column() >= ColumnCount)
        return QVariant();
    const TSkiGroupStat &g = FSummary.Groups[std::size_t(AIndex.row())];
    const int col = AIndex.column();
    switch (ARole) {
    case Qt::DisplayRole:
        switch (col) {
        case colName: return g.Name;
        case colCount: return QLocale().toString(g.Count);
        case colMean: return Seconds(g.Mean);
        case colSd: return Optional(g.Sd, 3);
        case colBest: return Seconds(g.Best);
        case colBehind: return Seconds(g.Behind);
        case colBehindPercent: return LocaleNumberText(g.BehindPercent, 2);
        // A group without a p-value shows an empty cell, as the legend says.
        case colP: return g.P ? PText(*g.P) : QString();
        default: return QVariant();
        }
    case Qt::ToolTipRole:
        // Only the best-time cell has a tooltip: the number of the run that set it.
        if (col == colBest)
            return QCoreApplication::translate("SummaryTableModel", "Заезд %1").arg(g.BestRun);
        return QVariant();
    case Qt::FontRole:
        // Only the two gap columns and the p column turn bold, and only when the group's
        // difference is significant.
        if (g.Significant() && (col == colBehind || col == colBehindPercent || col == colP)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        // Names are left-aligned and every numeric column is right-aligned, so the decimal places
        // line up.
        return col == colName ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant TSummaryTableModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    // Only display text is supplied for headers. Other roles use the view's defaults.
    if (ARole != Qt::DisplayRole)
        return QVariant();
    // Rows are numbered by rank: equal means share one.
    if (AOrientation == Qt::Vertical)
        return ASection >= 0 && ASection < rowCount() ? QVariant(QLocale().toString(FSummary.Groups[std::size_t(ASection)].Rank))
                                                       : QVariant();
    // QT_TRANSLATE_NOOP only marks the titles for extraction. The translation happens at call
    // time, so a language change takes effect on the next header repaint.
    static const char *const kTitles[ColumnCount] = {
        QT_TRANSLATE_NOOP("SummaryTableModel", "Лыжи"),          QT_TRANSLATE_NOOP("SummaryTableModel", "Заездов"),
        QT_TRANSLATE_NOOP("SummaryTableModel", "Среднее, с"),    QT_TRANSLATE_NOOP("SummaryTableModel", "СКО, с"),
        QT_TRANSLATE_NOOP("SummaryTableModel", "Лучший, с"),     QT_TRANSLATE_NOOP("SummaryTableModel", "Отставание, с"),
        QT_TRANSLATE_NOOP("SummaryTableModel", "Отставание, %"), "p"};
    return ASection >= 0 && ASection < ColumnCount ? QCoreApplication::translate("SummaryTableModel", kTitles[ASection])
                                                   : QVariant();
}
