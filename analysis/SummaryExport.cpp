/*
 * Renders a session's group statistics, and optionally a drift model fitted to them, as CSV, TSV
 * or JSON text. Build computes TGroupStatistics once, fits TDriftModel when a degree is given and
 * gathers the notes. It then either fills a QJsonObject or writes tables through TTable, whose
 * Field helper applies the format's quoting. Numbers go through Fixed, PText and Json, which turn
 * absent or non-finite values into an empty field or JSON null and use QString::number, so the
 * output does not follow the locale.
 */
#include "analysis/SummaryExport.h"

#include "analysis/DriftModel.h"
#include "analysis/GroupStatistics.h"
#include "storage/LSResult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <cmath>

namespace {

using TFormat = TSummaryExport::TFormat;

// Fixed-point text that never shows "-0.000…".
QString Fixed(double AValue, int ADecimals)
{
    // NaN and infinities become the empty field rather than words a script cannot parse as
    // numbers.
    if (!std::isfinite(AValue))
        return QString();
    QString s = QString::number(AValue, 'f', ADecimals);
    // A negative value that rounds to zero loses its sign: -0.0000004 at 6 decimals is
    // "-0.000000", and after the minus only zeros and the point remain.
    if (s.startsWith(QLatin1Char('-')) && s.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        s.remove(0, 1);
    return s;
}

QString Fixed(const std::optional<double> &AValue, int ADecimals)
{
    return AValue ? Fixed(*AValue, ADecimals) : QString();
}

QString PText(const std::optional<double> &AValue)
{
    // Six significant digits; very small values switch to exponent form, e.g. 0.0000123 prints as
    // "1.23e-05".
    return AValue && std::isfinite(*AValue) ? QString::number(*AValue, 'g', 6) : QString();
}

// JSON has no NaN or infinity, so those and absent values become null.
QJsonValue Json(const std::optional<double> &AValue)
{
    return AValue && std::isfinite(*AValue) ? QJsonValue(*AValue) : QJsonValue(QJsonValue::Null);
}

QString Field(const QString &AText, TFormat AFormat)
{
    // TSV has no quoting, so tabs and line breaks inside a field become blanks and cannot break
    // the row.
    if (AFormat == TFormat::sfTsv) {
        QString s = AText;
        for (QChar c : {QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')})
            s.replace(c, QLatin1Char(' '));
        return s;
    }
    // CSV quotes a field only when it holds a comma, quote or line break, doubling inner quotes:
    // a"b becomes "a""b".
    if (!AText.contains(QLatin1Char(',')) && !AText.contains(QLatin1Char('"')) && !AText.contains(QLatin1Char('\r'))
        && !AText.contains(QLatin1Char('\n')))
        return AText;
    QString s = AText;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Collects rows of one format into a single text; every row ends in a line break, and Break adds
// the empty line that separates two tables.
class TTable
{
public:
    explicit TTable(TFormat AFormat) : FFormat(AFormat) {}
    void Row(const QStringList &AFields)
    {
        QStringList f;
        for (const QString &s : AFields)
            f.append(Field(s, FFormat));
        FText += f.join(FFormat == TFormat::sfTsv ? QLatin1Char('\t') : QLatin1Char(',')) + QLatin1Char('\n');
    }
    void Break() { FText += QLatin1Char('\n'); }
    const QString &Text() const { return FText; }

private:
    TFormat FFormat;
    QString FText;
};

QString Flag(bool AValue)
{
    return AValue ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Trims and lower-cases the text first; AFormat is left untouched when the text is not recognised.
bool TSummaryExport::ParseFormat(const QString &AText, TFormat &AFormat)
{
    const QString t = AText.trimmed().toLower();
    if (t == QLatin1String("csv"))
        AFormat = TFormat::sfCsv;
    else if (t == QLatin1String("tsv"))
        AFormat = TFormat::sfTsv;
    else if (t == QLatin1String("json"))
        AFormat = TFormat::sfJson;
    else
        return false;
    return true;
}

// Both branches carry the same content. JSON always has the left_out array and, with a drift
// degree, the drift object. CSV and TSV write the left_out table only when some run was left out
// and the runs table only with a drift degree.
QString TSummaryExport::Build(const TResultList &AList, const TOptions &AOptions)
{
    // The option's reference is passed as the only marked one; when it is empty the choice of
    // reference is left to TGroupStatistics.
    const TGroupStatistics stats = TGroupStatistics::Calc(AList, {AOptions.Reference});
    std::optional<TDriftModel> model;
    if (AOptions.Drift)
        model = TDriftModel::Fit(stats, *AOptions.Drift);
    // A model that was asked for but refused still gives the runs table and the refusal note, but
    // no drift columns or fitted figures.
    const bool fitted = model && model->Ok;

    QStringList notes;
    // Notes keep a fixed order: the reference text when there is one, the p legend, the warnings,
    // then the drift refusal.
    if (!stats.ReferenceText.isEmpty())
        notes.append(stats.ReferenceText);
    notes.append(stats.PLegend);
    notes.append(stats.Warnings);
    if (model && !model->Ok)
        notes.append(model->Refusal);

    // The JSON branch returns on its own; everything after it writes CSV or TSV only.
    if (AOptions.Format == TFormat::sfJson) {
        QJsonObject root;
        root.insert(QStringLiteral("reference"), stats.ReferenceName);
        root.insert(QStringLiteral("reference_marked"), stats.ReferenceMarked);
        root.insert(QStringLiteral("notes"), QJsonArray::fromStringList(notes));
        QJsonArray groups;
        for (const TGroupStat &g : stats.Groups) {
            QJsonObject o;
            o.insert(QStringLiteral("group"), g.Name);
            o.insert(QStringLiteral("reference"), g.IsReference);
            o.insert(QStringLiteral("n"), g.Count);
            o.insert(QStringLiteral("averaged_runs"), g.AveragedRuns);
            o.insert(QStringLiteral("mean_s"), g.Mean);
            o.insert(QStringLiteral("sd_s"), Json(g.Sd));
            o.insert(QStringLiteral("best_s"), g.Best);
            o.insert(QStringLiteral("best_run"), g.BestRun);
            o.insert(QStringLiteral("delta_s"), Json(g.Delta));
            o.insert(QStringLiteral("delta_pct"), Json(g.DeltaPercent));
            o.insert(QStringLiteral("ci_low_s"), Json(g.CiLow));
            o.insert(QStringLiteral("ci_high_s"), Json(g.CiHigh));
            o.insert(QStringLiteral("p"), Json(g.P));
            o.insert(QStringLiteral("p_holm"), Json(g.PAdjusted));
            o.insert(QStringLiteral("no_p_reason"), g.NoPReason);
            o.insert(QStringLiteral("mixed_layouts"), g.MixedLayouts);
            // Once fitted, every group object gets all eight drift keys, null for a group the
            // model has no entry for, so each group has the same keys.
            if (fitted) {
                const TDriftSki *s = model->Find(g.Name);
                o.insert(QStringLiteral("drift_mean_s"), s ? QJsonValue(s->AdjustedMean) : QJsonValue());
                o.insert(QStringLiteral("drift_mean_se_s"), s ? QJsonValue(s->MeanSe) : QJsonValue());
                o.insert(QStringLiteral("drift_delta_s"), s ? Json(s->Delta) : QJsonValue());
                o.insert(QStringLiteral("drift_delta_se_s"), s ? Json(s->DeltaSe) : QJsonValue());
                o.insert(QStringLiteral("drift_ci_low_s"), s ? Json(s->CiLow) : QJsonValue());
                o.insert(QStringLiteral("drift_ci_high_s"), s ? Json(s->CiHigh) : QJsonValue());
                o.insert(QStringLiteral("drift_p"), s ? Json(s->P) : QJsonValue());
                o.insert(QStringLiteral("drift_p_holm"), s ? Json(s->PAdjusted) : QJsonValue());
            }
            groups.append(o);
        }
        root.insert(QStringLiteral("groups"), groups);
        QJsonArray left;
        for (const TLeftOutRun &l : stats.LeftOut)
            left.append(QJsonObject{{QStringLiteral("run"), l.Descr},
                                    {QStringLiteral("group"), l.Group},
                                    {QStringLiteral("reason"), l.Reason}});
        root.insert(QStringLiteral("left_out"), left);
        // The drift object appears whenever a degree was asked for; middle, coefficients, residual
        // SD and degrees of freedom only when the fit succeeded.
        if (model) {
            QJsonObject d;
            d.insert(QStringLiteral("degree"), *AOptions.Drift);
            d.insert(QStringLiteral("ok"), model->Ok);
            d.insert(QStringLiteral("refusal"), model->Refusal);
            if (fitted) {
                d.insert(QStringLiteral("middle"), TLSResult::FormatFinished(model->Middle));
                QJsonArray c;
                for (double v : model->Coefficients)
                    c.append(v);
                d.insert(QStringLiteral("coefficients"), c);
                d.insert(QStringLiteral("residual_sd_s"), model->ResidualSd);
                d.insert(QStringLiteral("dof"), model->DegreesOfFreedom);
            }
            QJsonArray runs;
            // Corrected is indexed in step with stats.Compared: the i-th corrected time belongs to
            // the i-th compared run.
            for (std::size_t i = 0; i < stats.Compared.size(); ++i) {
                const TComparedRun &c = stats.Compared[i];
                // Final times are held in milliseconds and written in seconds: 12345 ms gives
                // 12.345.
                runs.append(QJsonObject{
                    {QStringLiteral("run"), c.Run->Descr},
                    {QStringLiteral("group"), c.Group},
                    {QStringLiteral("finished"), TLSResult::FormatFinished(c.Run->Finished)},
                    {QStringLiteral("time_s"), c.Run->FinalTimeMs / 1000.0},
                    {QStringLiteral("corrected_s"), fitted ? QJsonValue(model->Corrected[i]) : QJsonValue()}});
            }
            d.insert(QStringLiteral("runs"), runs);
            root.insert(QStringLiteral("drift"), d);
        }
        // Indented UTF-8 JSON, turned back into a QString so that both branches return the same
        // type.
        return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
    }

    TTable t(AOptions.Format);
    // The header and each row must keep one column order; the drift columns are added to both only
    // when the model was fitted.
    QStringList head{"group", "reference", "n", "averaged_runs", "mean_s", "sd_s", "best_s", "best_run", "delta_s",
                     "delta_pct", "ci_low_s", "ci_high_s", "p", "p_holm", "no_p_reason", "mixed_layouts"};
    if (fitted)
        head << "drift_mean_s" << "drift_mean_se_s" << "drift_delta_s" << "drift_delta_se_s" << "drift_ci_low_s"
             << "drift_ci_high_s" << "drift_p" << "drift_p_holm";
    t.Row(head);
    for (const TGroupStat &g : stats.Groups) {
        QStringList row{g.Name,
                        Flag(g.IsReference),
                        QString::number(g.Count),
                        QString::number(g.AveragedRuns),
                        Fixed(g.Mean, 6),
                        Fixed(g.Sd, 6),
                        Fixed(g.Best, 6),
                        g.BestRun,
                        Fixed(g.Delta, 6),
                        Fixed(g.DeltaPercent, 4),
                        Fixed(g.CiLow, 6),
                        Fixed(g.CiHigh, 6),
                        PText(g.P),
                        PText(g.PAdjusted),
                        g.NoPReason,
                        Flag(g.MixedLayouts)};
        if (fitted) {
            const TDriftSki *s = model->Find(g.Name);
            // A group without a drift entry gets eight empty fields, so its row keeps the header's
            // width.
            row << (s ? Fixed(s->AdjustedMean, 6) : QString()) << (s ? Fixed(s->MeanSe, 6) : QString())
                << (s ? Fixed(s->Delta, 6) : QString()) << (s ? Fixed(s->DeltaSe, 6) : QString())
                << (s ? Fixed(s->CiLow, 6) : QString()) << (s ? Fixed(s->CiHigh, 6) : QString())
                << (s ? PText(s->P) : QString()) << (s ? PText(s->PAdjusted) : QString());
        }
        t.Row(row);
    }
    // Unlike the JSON array, this table is written only when some run was left out.
    if (!stats.LeftOut.empty()) {
        t.Break();
        t.Row({"run", "group", "reason"});
        for (const TLeftOutRun &l : stats.LeftOut)
            t.Row({l.Descr, l.Group, l.Reason});
    }
    // The runs table shows even for a refused model, with an empty corrected time in every row.
    if (model) {
        t.Break();
        t.Row({"run", "group", "finished", "time_s", "corrected_s"});
        for (std::size_t i = 0; i < stats.Compared.size(); ++i) {
            const TComparedRun &c = stats.Compared[i];
            t.Row({c.Run->Descr, c.Group, TLSResult::FormatFinished(c.Run->Finished), Fixed(c.Run->FinalTimeMs / 1000.0, 6),
                   fitted ? Fixed(model->Corrected[i], 6) : QString()});
        }
    }
    // The note table always closes the text, one note per row, quoted like any other field when
    // needed.
    t.Break();
    t.Row({"note"});
    for (const QString &n : notes)
        t.Row({n});
    return t.Text();
}
