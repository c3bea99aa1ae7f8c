#pragma once

#include <optional>
#include <vector>

// Quantiles of Student's t distribution for real degrees of freedom (the
// Welch test and a least-squares model give fractional ones), from ALGLIB's
// inverse incomplete beta function; whole degrees of freedom use ALGLIB's
// own inverse t distribution.
namespace StudentT {

// The t with P(T <= t) = AP for ADf > 0 degrees of freedom, 0 < AP < 1;
// NaN outside that range.
double Quantile(double ADf, double AP);

// The half width factor of a two-sided interval at AConfidence (0.95):
// Quantile(ADf, (1 + AConfidence) / 2).
double TwoSided(double ADf, double AConfidence);

// The sample standard deviation (n - 1) of AValues around AMean; none for
// fewer than two values.
std::optional<double> SampleSd(const std::vector<double> &AValues, double AMean);

// The two-sided p-value of Welch's test that two samples have one mean
// (ALGLIB's unequalvariancettest); none for a sample of fewer than two
// values or a result that is not a number.
std::optional<double> WelchP(const std::vector<double> &AX, const std::vector<double> &AY);

} // namespace StudentT
