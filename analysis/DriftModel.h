#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TGroupStatistics;

// Snow and track change during a test, so a run's time depends on when it
// was made. The model, fitted to all runs at once by linear least squares:
//   time = mean of its ski + drift(finish time) + noise,
// the drift a polynomial of degree 0 (none), 1 or 2 in the hours from the
// session's middle (halfway between the first and the last finish) without
// a constant term, so each ski's mean is its time at that middle. An
// averaged run weighs as the runs it stands for (its noise is smaller by
// the square root of their number). Standard errors come from the residual
// variance; intervals and p-values use Student's t on the model's degrees
// of freedom (runs minus parameters); p-values are Holm-adjusted over the
// comparisons with the reference. A run's corrected time is its time minus
// the drift at its finish plus the drift at the middle (which is 0), so it
// stays on the real scale.
struct TDriftRun
{
    QString Descr;
    QString Group;
    double Seconds = 0.0;
    QDateTime Finished;
    int Weight = 1; // runs it stands for
};

struct TDriftOptions
{
    int Degree = 1;            // 0, 1 or 2
    QString Reference;         // the ski every difference is against
    double Confidence = 0.95;
};

struct TDriftSki
{
    QString Name;
    bool IsReference = false;
    int Runs = 0;
    double AdjustedMean = 0.0;
    double MeanSe = 0.0;
    // Against the reference; empty for the reference itself.
    std::optional<double> Delta;
    std::optional<double> DeltaSe;
    std::optional<double> CiLow;
    std::optional<double> CiHigh;
    std::optional<double> P;
    std::optional<double> PAdjusted;
};

class TDriftModel
{
public:
    // ASkis: every ski the model must hold, in the order wanted (a ski
    // without runs refuses the model); empty: the groups of ARuns in order
    // of their first run. The reference must be one of them.
    static TDriftModel Fit(const std::vector<TDriftRun> &ARuns, const QStringList &ASkis, const TDriftOptions &AOptions);
    // The runs a group comparison compared, with their finishes, the
    // reference and the skis in its order.
    static TDriftModel Fit(const TGroupStatistics &AStats, int ADegree, double AConfidence = 0.95);

    bool Ok = false;
    QString Refusal; // why the model could not be fitted
    int Degree = 0;
    int Parameters = 0;
    int DegreesOfFreedom = 0;
    double ResidualSd = 0.0;
    QDateTime Middle;
    // Drift coefficients for hours from Middle, power 1 then 2 (s/h, s/h²).
    std::vector<double> Coefficients;
    std::vector<TDriftSki> Skis; // in the order of ASkis
    // Per run of ARuns: its time corrected to the middle of the session.
    std::vector<double> Corrected;

    // The drift at a moment against the middle, in seconds; 0 when the model
    // is not fitted.
    double DriftAt(const QDateTime &AWhen) const;
    double CorrectedSeconds(double ASeconds, const QDateTime &AFinished) const;
    const TDriftSki *Find(const QString &AName) const;

private:
    double Hours(const QDateTime &AWhen) const;
};
