/*
 * Fills a read-only table from a copy of the group statistics and the drift model's per-group
 * entries, taken by SetStatistics inside a model reset. Each data() call checks the index against
 * the current counts, finds the row's drift entry by group name, and passes the column to Display,
 * ToolTip or Bold according to the role. The static helpers build the texts shown around the
 * table.
 */
#include "view/GroupSummaryModel.h"

#include "analysis/PValueText.h"
#include "base/NumberText.h"

#include <QFont>
#include <QLocale>

namespace {

// A missing value gives an empty cell rather than a zero; a present one gets three decimals.
QString Seconds(const std::optional<double> &AValue)
{
    return AValue ? LocaleNumberText(*AValue, 3) : QString();
}

QString PText(const std::optional<double> &AP, double AAlpha)
{
    return AP ? PValueText(*AP, AAlpha) : QString();
}

} // namespace

void TGroupSummaryModel::SetStatistics(const TGroupStatistics &AStats, const TDriftModel *ADrift, double AAlpha)
{
    // The reset brackets every change to the copied state, so attached views drop their old rows
    // and columns and ask again.
    beginResetModel();
    FGroups = AStats.Groups;
    FAlpha = AAlpha;
    // Drift figures need all three: a model, a successful fit and a degree above zero; otherwise
    // the entries are emptied, so DriftSki returns null for every group and a previous model's
    // figures cannot linger.
    FHasDrift = ADrift && ADrift->Ok && ADrift->Degree > 0;
    FDegree = FHasDrift ? ADrift->Degree : 0;
    FDriftSkis = FHasDrift ? ADrift->Skis : std::vector<TDriftSki>();
    endResetModel();
}

int TGroupSummaryModel::rowCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : int(FGroups.size());
}

int TGroupSummaryModel::columnCount(const QModelIndex &AParent) const
{
    if (AParent.isValid())
        return 0;
    // colDriftMean is 9, the number of raw columns, so without a drift the four corrected columns
    // are cut off; with one, all ColumnCount (13) show.
    return FHasDrift ? ColumnCount : colDriftMean;
}

const TDriftSki *TGroupSummaryModel::DriftSki(const TGroupStat &AGroup) const
{
    // A linear search by name: the first entry with the group's name wins, and the result is null
    // when there is none.
    for (const TDriftSki &s : FDriftSkis)
        if (s.Name == AGroup.Name)
            return &s;
    return nullptr;
}

QString TGroupSummaryModel::CiText(const std::optional<double> &ALow, const std::optional<double> &AHigh)
{
    if (!ALow || !AHigh)
        return QString();
    return QStringLiteral("%1…%2").arg(LocaleNumberText(*ALow, 3), LocaleNumberText(*AHigh, 3));
}

QString TGroupSummaryModel::Legend() const
{
    QString text = tr("Δ — отставание от эталона, ДИ — его 95 % доверительный интервал (t Уэлча). "
                      "p — с поправкой Холма на число сравнений; жирным — где такое p < %1.")
                       .arg(LocaleNumberText(FAlpha, 2));
    // The drift sentence is added only while the drift columns are shown.
    if (FHasDrift)
        text += QLatin1Char(' ')
                + tr("«испр.» — по модели с дрейфом степени %1: средние на середину сессии, ДИ и p по остаточному "
                     "разбросу модели, p тоже с поправкой Холма.")
                      .arg(FDegree);
    return text;
}

QString TGroupSummaryModel::DriftText(int ADegree, const TDriftModel &ADrift)
{
    // The checks run in this order: a degree of zero or less reports the correction as off even
    // when a fitted model is passed, and only after that is a refusal reported.
    if (ADegree <= 0)
        return tr("Поправка на дрейф выключена: сравниваются средние как есть.");
    if (!ADrift.Ok)
        return tr("Поправка на дрейф невозможна: %1.").arg(ADrift.Refusal);
    // The first coefficient is shown in seconds per hour; a second one, when present, is added in
    // seconds per hour squared.
    QString text = tr("Дрейф трассы (степень %1): %2 с/ч").arg(ADegree).arg(LocaleNumberText(ADrift.Coefficients.at(0), 3));
    if (ADrift.Coefficients.size() > 1)
        text += tr(", %1 с/ч²").arg(LocaleNumberText(ADrift.Coefficients.at(1), 3));
    // The session middle is converted to local time, and only its hours and minutes are shown.
    text += tr("; остаточное СКО %1 с, степеней свободы %2. Исправленное время — на середину сессии (%3).")
                .arg(LocaleNumberText(ADrift.ResidualSd, 3))
                .arg(ADrift.DegreesOfFreedom)
                .arg(QLocale().toString(ADrift.Middle.toLocalTime().time(), QStringLiteral("HH:mm")));
    return text;
}

QString TGroupSummaryModel::WarningText(const TGroupStatistics &AStats, int AMaxRuns)
{
    QStringList lines = AStats.Warnings;
    if (!AStats.LeftOut.empty()) {
        QStringList runs;
        for (const TLeftOutRun &r : AStats.LeftOut) {
            // With AMaxRuns 20 and 25 runs left out, 20 are named and rest becomes 5, which is
            // added as a count; an AMaxRuns of zero or less names none and counts them all.
            if (runs.size() >= AMaxRuns)
                break;
            runs.append(tr("%1 (%2): %3").arg(r.Descr, r.Group, r.Reason));
        }
        QString text = tr("Не сравниваются: %1").arg(runs.join(QStringLiteral("; ")));
        const int rest = int(AStats.LeftOut.size()) - int(runs.size());
        if (rest > 0)
            text += tr("; и ещё %1").arg(rest);
        lines.append(text);
    }
    return lines.join(QLatin1Char('\n'));
}

QVariant TGroupSummaryModel::Display(const TGroupStat &AGroup, const TDriftSki *ASki, int AColumn) const
{
    switch (AColumn) {
    case colName:
        return AGroup.Name.isEmpty() ? tr("(без имени)") : AGroup.Name;
    case colCount:
        // A group built from averaged runs shows how many runs went into the averages instead of
        // its own count.
        if (AGroup.FromAverages)
            return tr("%1 (усредн.)").arg(QLocale().toString(AGroup.AveragedRuns));
        return QLocale().toString(AGroup.Count);
    case colMean: return Seconds(AGroup.Mean);
    case colSd: return Seconds(AGroup.Sd);
    case colBest: return Seconds(AGroup.Best);
    // The reference is the baseline, so its Δ cell names it instead of a number; Δ % and the
    // interval show whatever the statistics hold.
    case colDelta: return AGroup.IsReference ? tr("эталон") : Seconds(AGroup.Delta);
    case colDeltaPercent: return AGroup.DeltaPercent ? LocaleNumberText(*AGroup.DeltaPercent, 2) : QString();
    case colCi: return CiText(AGroup.CiLow, AGroup.CiHigh);
    case colP: return PText(AGroup.PAdjusted, FAlpha);
    // Corrected cells stay empty for a group that has no entry in the drift model.
    case colDriftMean: return ASki ? Seconds(ASki->AdjustedMean) : QString();
    case colDriftDelta:
        if (AGroup.IsReference)
            return tr("эталон");
        return ASki ? Seconds(ASki->Delta) : QString();
    case colDriftCi: return ASki ? CiText(ASki->CiLow, ASki->CiHigh) : QString();
    case colDriftP: return ASki ? PText(ASki->PAdjusted, FAlpha) : QString();
    default: return QVariant();
    }
}

QVariant TGroupSummaryModel::ToolTip(const TGroupStat &AGroup, const TDriftSki *ASki, int AColumn) const
{
    switch (AColumn) {
    case colName: {
        QStringList tips;
        // The name tooltip joins whichever notes apply, one per line; with none, the null variant
        // means no tooltip.
        if (AGroup.IsReference)
            tips << tr("Эталон: все сравнения — с этой группой");
        if (AGroup.MixedLayouts)
            tips << tr("В группе есть прогоны с другой разметкой трассы: они не сравниваются");
        return tips.isEmpty() ? QVariant() : QVariant(tips.join(QLatin1Char('\n')));
    }
    case colCount:
        if (AGroup.FromAverages)
            return tr("Группа из усреднённых прогонов: среднее по %1 прогонам, без разброса").arg(AGroup.AveragedRuns);
        return QVariant();
    case colBest:
        return tr("Прогон %1").arg(AGroup.BestRun);
    case colP:
        // The reference is not tested against itself, so its p has no tooltip; a missing p shows
        // the reason the statistics recorded.
        if (AGroup.IsReference)
            return QVariant();
        if (!AGroup.PAdjusted)
            return tr("p нет: %1").arg(AGroup.NoPReason);
        return tr("p без поправки %1, с поправкой Холма %2")
            .arg(PText(AGroup.P, FAlpha), PText(AGroup.PAdjusted, FAlpha));
    case colDriftP:
        if (AGroup.IsReference || !ASki)
            return QVariant();
        // For the corrected p, the only reason given is a difference without spread.
        if (!ASki->PAdjusted)
            return tr("p нет: у разницы нет разброса");
        return tr("p без поправки %1, с поправкой Холма %2").arg(PText(ASki->P, FAlpha), PText(ASki->PAdjusted, FAlpha));
    case colDriftMean:
        if (!ASki)
            return QVariant();
        return tr("Среднее на середину сессии ± %1 с (стандартная ошибка)").arg(LocaleNumberText(ASki->MeanSe, 3));
    default:
        return QVariant();
    }
}

bool TGroupSummaryModel::Bold(const TGroupStat &AGroup, const TDriftSki *ASki, int AColumn) const
{
    // Raw columns use the group's own significance test at FAlpha; corrected columns compare the
    // Holm-adjusted p directly, and a missing entry or p is never bold.
    switch (AColumn) {
    case colName:
        return AGroup.IsReference;
    case colDelta:
    case colDeltaPercent:
    case colCi:
    case colP:
        return AGroup.Significant(FAlpha);
    case colDriftDelta:
    case colDriftCi:
    case colDriftP:
        return ASki && ASki->PAdjusted && *ASki->PAdjusted < FAlpha;
    default:
        return false;
    }
}

QVariant TGroupSummaryModel::data(const QModelIndex &AIndex, int ARole) const
{
    // The counts are taken as they stand now, so a cell in a hidden drift column or a row that no
    // longer exists gets nothing.
    if (!AIndex.isValid() || AIndex.row() >= rowCount() || AIndex.column() >= columnCount())
        return QVariant();
    const TGroupStat &g = FGroups[std::size_t(AIndex.row())];
    // Looked up on each call and for each role; null when the group has no drift entry.
    const TDriftSki *ski = DriftSki(g);
    const int col = AIndex.column();
    switch (ARole) {
    case Qt::DisplayRole:
        return Display(g, ski, col);
    case Qt::ToolTipRole:
        return ToolTip(g, ski, col);
    case Qt::FontRole:
        if (Bold(g, ski, col)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        return col == colName ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant TGroupSummaryModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    // Only the text role of an existing row is answered.
    if (AOrientation == Qt::Vertical) {
        // Rows are numbered by rank: equal means share one.
        if (ARole != Qt::DisplayRole || ASection < 0 || ASection >= rowCount())
            return QVariant();
        return QLocale().toString(FGroups[std::size_t(ASection)].Rank);
    }
    // Columns past the current count, that is the drift ones when no drift is shown, get no
    // header.
    if (ASection < 0 || ASection >= columnCount())
        return QVariant();
    if (ARole == Qt::ToolTipRole) {
        // All four corrected columns share one tooltip that names the model's degree.
        if (ASection >= colDriftMean)
            return tr("Исправлено на дрейф трассы (модель степени %1); p с поправкой Холма").arg(FDegree);
        if (ASection == colP)
            return tr("t-тест Уэлча против эталона, p с поправкой Холма");
        if (ASection == colCi)
            return tr("95 % доверительный интервал отставания (Уэлч)");
        return QVariant();
    }
    if (ARole != Qt::DisplayRole)
        return QVariant();
    switch (ASection) {
    case colName: return tr("Лыжи");
    case colCount: return tr("Прогонов");
    case colMean: return tr("Среднее, с");
    case colSd: return tr("СКО, с");
    case colBest: return tr("Лучшее, с");
    case colDelta: return tr("Δ, с");
    case colDeltaPercent: return tr("Δ, %");
    case colCi: return tr("ДИ Δ, с");
    case colP: return tr("p (Холм)");
    case colDriftMean: return tr("Ср. испр., с");
    case colDriftDelta: return tr("Δ испр., с");
    case colDriftCi: return tr("ДИ испр., с");
    case colDriftP: return tr("p испр.");
    default: return QVariant();
    }
}
