/*
 * Fits per-ski mean times plus a polynomial drift over time in one linear least-squares solve over
 * all runs. From that fit it derives each ski's difference from the reference, with standard
 * errors, Student-t intervals and Holm-adjusted p-values. Fit checks its inputs first and, at the
 * first failed check, returns a model with Ok false that carries only a Refusal text. The
 * TGroupStatistics overload only converts the compared runs and forwards them. A fitted model's
 * Middle and Coefficients drive DriftAt and CorrectedSeconds, which Fit itself uses to fill
 * Corrected in run order.
 */
#include "analysis/DriftModel.h"

#include "analysis/GroupStatistics.h"
#include "analysis/HolmAdjust.h"
#include "storage/LSResult.h"

#include <QCoreApplication>

#include <interpolation.h>
#include <specialfunctions.h>

#include <algorithm>
#include <cmath>

namespace {

// Hours divides a millisecond span by this, so 90 minutes gives 1.5.
constexpr double kMsPerHour = 3600.0 * 1000.0;
// Below this reciprocal condition number the skis and the drift cannot be
// told apart (each ski run in its own block of time, say).
constexpr double kMinRCond = 1e-10;

// Every field keeps its default, Ok stays false, and only the reason is set.
TDriftModel Refuse(const QString &AReason)
{
    TDriftModel m;
    m.Refusal = AReason;
    return m;
}

} // namespace

// Signed: moments before Middle give negative hours.
double TDriftModel::Hours(const QDateTime &AWhen) const
{
    return double(Middle.msecsTo(AWhen)) / kMsPerHour;
}

double TDriftModel::DriftAt(const QDateTime &AWhen) const
{
    // A degree-0 model has no coefficients, so its drift is 0 at every moment.
    if (!Ok || Coefficients.empty() || !AWhen.isValid())
        return 0.0;
    const double x = Hours(AWhen);
    double drift = 0.0;
    double power = 1.0;
    // Sums c1·x + c2·x² with no constant term. Example: c = {0.6, -0.2} at x = 0.5 h gives 0.3 -
    // 0.05 = 0.25 s.
    for (double c : Coefficients) {
        power *= x;
        drift += c * power;
    }
    return drift;
}

double TDriftModel::CorrectedSeconds(double ASeconds, const QDateTime &AFinished) const
{
    // The drift at the middle is 0 by the model's form.
    return ASeconds - DriftAt(AFinished);
}

const TDriftSki *TDriftModel::Find(const QString &AName) const
{
    const auto it = std::find_if(Skis.begin(), Skis.end(), [&AName](const TDriftSki &s) { return s.Name == AName; });
    return it == Skis.end() ? nullptr : &*it;
}

TDriftModel TDriftModel::Fit(const TGroupStatistics &AStats, int ADegree, double AConfidence)
{
    std::vector<TDriftRun> runs;
    // A single run has Averaged 0, so max(1, …) gives it weight 1. The skis follow the Groups
    // order, which puts the reference first.
    for (const TComparedRun &c : AStats.Compared)
        runs.push_back({c.Run->Descr, c.Group, c.Run->FinalTimeMs / 1000.0, c.Run->Finished, std::max(1, c.Run->Averaged)});
    QStringList skis;
    for (const TGroupStat &g : AStats.Groups)
        skis.append(g.Name);
    return Fit(runs, skis, {ADegree, AStats.ReferenceName, AConfidence});
}

TDriftModel TDriftModel::Fit(const std::vector<TDriftRun> &ARuns, const QStringList &ASkis, const TDriftOptions &AOptions)
{
    if (AOptions.Degree < 0 || AOptions.Degree > 2)
        return Refuse(QCoreApplication::translate("DriftModel", "Степень дрейфа должна быть 0, 1 или 2"));
    QStringList skis = ASkis;
    // With no ski list given, the groups appear in order of their first run.
    if (skis.isEmpty())
        for (const TDriftRun &r : ARuns)
            if (!skis.contains(r.Group))
                skis.append(r.Group);
    if (skis.isEmpty())
        return Refuse(QCoreApplication::translate("DriftModel", "Нет прогонов"));
    if (!skis.contains(AOptions.Reference))
        return Refuse(QCoreApplication::translate("DriftModel", "Эталон «%1» не участвует в сравнении").arg(AOptions.Reference));

    // A run whose group is not in the list refuses the model, as does a listed ski with no runs.
    std::vector<int> counts(std::size_t(skis.size()), 0);
    for (const TDriftRun &r : ARuns) {
        const qsizetype k = skis.indexOf(r.Group);
        if (k < 0)
            return Refuse(QCoreApplication::translate("DriftModel", "Прогон «%1» относится к группе «%2», которой нет в сравнении").arg(r.Descr, r.Group));
        ++counts[std::size_t(k)];
    }
    for (qsizetype k = 0; k < skis.size(); ++k)
        if (counts[std::size_t(k)] == 0)
            return Refuse(QCoreApplication::translate("DriftModel", "У лыжи «%1» нет прогонов").arg(skis[k]));

    const int degree = AOptions.Degree;
    const int n = int(ARuns.size());
    // One parameter per ski plus one per drift power. At least one more run than parameters keeps
    // DegreesOfFreedom at 1 or more, so the division in ResidualSd and the t quantile stay
    // defined.
    const int params = int(skis.size()) + degree;
    if (n <= params)
        return Refuse(QCoreApplication::translate("DriftModel", "Прогонов (%1) должно быть больше, чем параметров модели (%2)").arg(n).arg(params));

    QDateTime first;
    QDateTime last;
    std::vector<qint64> moments;
    // Finish times are needed only for a drift. With degree 0 the loop ends at once, and Middle
    // stays an invalid default.
    for (const TDriftRun &r : ARuns) {
        if (degree == 0)
            break;
        if (!r.Finished.isValid())
            return Refuse(QCoreApplication::translate("DriftModel", "У прогона «%1» нет времени финиша").arg(r.Descr));
        if (!first.isValid() || r.Finished < first)
            first = r.Finished;
        if (!last.isValid() || r.Finished > last)
            last = r.Finished;
        if (std::find(moments.begin(), moments.end(), r.Finished.toMSecsSinceEpoch()) == moments.end())
            moments.push_back(r.Finished.toMSecsSinceEpoch());
    }
    // With a single finish moment the hours column is a constant and cannot be told apart from the
    // ski columns. Degree d needs d + 1 distinct moments.
    if (degree > 0 && moments.size() == 1)
        return Refuse(QCoreApplication::translate("DriftModel", "Все прогоны сделаны в одно время: дрейф не определить"));
    if (degree > 0 && int(moments.size()) <= degree)
        return Refuse(QCoreApplication::translate("DriftModel", "Для дрейфа степени %1 нужны прогоны не менее чем в %2 разных моментах")
                          .arg(degree)
                          .arg(degree + 1));

    TDriftModel m;
    m.Degree = degree;
    m.Parameters = params;
    m.DegreesOfFreedom = n - params;
    // Halfway between the extremes: finishes 10:00 and 11:00 give a Middle of 10:30, so the hours
    // run from -0.5 to 0.5.
    if (degree > 0)
        m.Middle = first.addMSecs(first.msecsTo(last) / 2);

    // One column per ski (1 where the run is of that ski), then the powers
    // of the hours from the middle.
    alglib::real_2d_array f;
    f.setlength(n, params);
    alglib::real_1d_array y;
    y.setlength(n);
    alglib::real_1d_array w;
    w.setlength(n);
    bool weighted = false;
    // Example with skis A and B at degree 1: a run of B finishing 10:45, with Middle 10:30, gives
    // the row [0, 1, 0.25].
    for (int i = 0; i < n; ++i) {
        const TDriftRun &r = ARuns[std::size_t(i)];
        const qsizetype ski = skis.indexOf(r.Group);
        for (int k = 0; k < params; ++k)
            f[i][k] = 0.0;
        f[i][ski] = 1.0;
        const double x = degree > 0 ? m.Hours(r.Finished) : 0.0;
        double power = 1.0;
        for (int d = 0; d < degree; ++d) {
            power *= x;
            f[i][skis.size() + d] = power;
        }
        y[i] = r.Seconds;
        // The square root of the weight scales the residual, so its square counts Weight times.
        // The unweighted solver is used when every weight is 1, which gives the same fit.
        w[i] = std::sqrt(double(std::max(1, r.Weight)));
        weighted = weighted || r.Weight > 1;
    }

    alglib::ae_int_t info = 0;
    alglib::real_1d_array c;
    alglib::lsfitreport rep;
    try {
        if (weighted)
            alglib::lsfitlinearw(y, w, f, info, c, rep);
        else
            alglib::lsfitlinear(y, f, info, c, rep);
    } catch (const alglib::ap_error &) {
        // An ALGLIB error is treated like a failed solve and refuses the model.
        info = -1;
    }
    // info 1 is ALGLIB's success code. A tiny reciprocal condition number means the ski and drift
    // columns are nearly dependent.
    if (info != 1 || rep.taskrcond < kMinRCond)
        return Refuse(QCoreApplication::translate("DriftModel", "Лыжи и дрейф не разделить: прогоны каждой лыжи сделаны в своё время"));

    m.Ok = true;
    for (int d = 0; d < degree; ++d)
        m.Coefficients.push_back(c[skis.size() + d]);
    // The residuals are weighted as in the fit, so ResidualSd is the noise of a weight-1 run.
    double rss = 0.0;
    for (int i = 0; i < n; ++i) {
        double fit = 0.0;
        for (int k = 0; k < params; ++k)
            fit += f[i][k] * c[k];
        const double e = w[i] * (y[i] - fit);
        rss += e * e;
    }
    m.ResidualSd = std::sqrt(rss / m.DegreesOfFreedom);
    for (const TDriftRun &r : ARuns)
        m.Corrected.push_back(m.CorrectedSeconds(r.Seconds, r.Finished));

    const int ref = int(skis.indexOf(AOptions.Reference));
    // The quantile at (1 + conf) / 2 gives a two-sided interval: 0.95 becomes 0.975.
    const double t = alglib::invstudenttdistribution(m.DegreesOfFreedom, (1.0 + AOptions.Confidence) / 2.0);
    std::vector<std::optional<double>> p;
    for (int k = 0; k < skis.size(); ++k) {
        TDriftSki s;
        s.Name = skis[k];
        s.IsReference = k == ref;
        s.Runs = counts[std::size_t(k)];
        s.AdjustedMean = c[k];
        // A variance that rounding makes slightly negative is clamped to 0 before the square root.
        s.MeanSe = std::sqrt(std::max(0.0, rep.covpar[k][k]));
        if (k != ref) {
            s.Delta = c[k] - c[ref];
            // Var(a - b) = Var(a) + Var(b) - 2 Cov(a, b), taken from the parameter covariance.
            const double var = rep.covpar[k][k] + rep.covpar[ref][ref] - 2.0 * rep.covpar[k][ref];
            s.DeltaSe = std::sqrt(std::max(0.0, var));
            s.CiLow = *s.Delta - t * *s.DeltaSe;
            s.CiHigh = *s.Delta + t * *s.DeltaSe;
            // With a zero standard error, P stays empty. Otherwise it is twice the lower tail at
            // -|t|.
            if (*s.DeltaSe > 0.0) {
                const double tv = std::abs(*s.Delta) / *s.DeltaSe;
                s.P = 2.0 * alglib::studenttdistribution(m.DegreesOfFreedom, -tv);
            }
        }
        p.push_back(s.P);
        m.Skis.push_back(std::move(s));
    }
    // The reference's p is empty, so Holm's m counts only the other skis.
    const std::vector<std::optional<double>> adjusted = HolmAdjust(p);
    for (std::size_t k = 0; k < m.Skis.size(); ++k)
        m.Skis[k].PAdjusted = adjusted[k];
    return m;
}
