#pragma once

#include "storage/SessionNames.h"

#include <QString>

#include <optional>

// The summary of a session as text for scripts (the command line's
// --summary): the group statistics against the reference and, when a drift
// degree is asked for, the drift model's adjusted figures and every run's
// corrected time. Numbers are locale-free ("." decimals, no grouping):
// seconds with six decimals, percentages with four, p-values with six
// significant digits; an empty field (null in JSON) where a figure does not
// exist. Column and key names are fixed identifiers; the reasons and notes
// are the user's texts.
//
// CSV (",", fields quoted where needed, quotes doubled) and TSV (tabs; tabs
// and line breaks inside a field become blanks) hold tables one after the
// other, each with its header row, separated by an empty line:
//   groups:  group, reference, n, averaged_runs, mean_s, sd_s, best_s,
//            best_run, delta_s, delta_pct, ci_low_s, ci_high_s, p, p_holm,
//            no_p_reason, mixed_layouts, and with a drift model
//            drift_mean_s, drift_mean_se_s, drift_delta_s, drift_delta_se_s,
//            drift_ci_low_s, drift_ci_high_s, drift_p, drift_p_holm;
//   left_out: run, group, reason (when any);
//   runs (with a drift degree): run, group, finished, time_s,
//            corrected_s (empty when the model was refused);
//   note: the reference text, the p legend, warnings, the drift refusal.
// JSON: one object with the same content (reference, reference_marked,
// notes, groups, left_out, drift {degree, ok, refusal, middle,
// coefficients, residual_sd_s, dof, runs}).
class TSummaryExport
{
public:
    enum class TFormat { sfCsv, sfTsv, sfJson };

    struct TOptions
    {
        QString Reference;         // marked reference; empty: best mean
        std::optional<int> Drift;  // degree 0-2 of the drift model; none: no model
        TFormat Format = TFormat::sfCsv;
    };

    // "csv", "tsv" or "json" in any letter case; false for anything else.
    static bool ParseFormat(const QString &AText, TFormat &AFormat);
    static QString Build(const TResultList &AList, const TOptions &AOptions);
};
