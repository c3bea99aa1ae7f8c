/*
 * Student-t helpers on ALGLIB: a quantile, Welch's test and the sample standard deviation. They
 * answer NaN or empty where the input is out of range or the library raises ap_error.
 */
#include "analysis/StudentT.h"

#include <specialfunctions.h>
#include <statistics.h>

#include <algorithm>
#include <cmath>
#include <limits>

double StudentT::Quantile(double ADf, double AP)
{
    // Because the comparisons are negated, NaN arguments also give NaN.
    if (!(ADf > 0.0) || !std::isfinite(ADf) || !(AP > 0.0) || !(AP < 1.0))
        return std::numeric_limits<double>::quiet_NaN();
    try {
        // Whole degrees of freedom below 1e9 fit the library's integer routine; all others go
        // through the inverse incomplete beta.
        if (ADf == std::floor(ADf) && ADf < 1e9)
            return alglib::invstudenttdistribution(alglib::ae_int_t(ADf), AP);
        // P(|T| > t) = I_x(df/2, 1/2) with x = df / (df + t^2).
        const double tail = 2.0 * std::min(AP, 1.0 - AP);
        const double x = alglib::invincompletebeta(ADf / 2.0, 0.5, tail);
        const double t = std::sqrt(ADf * (1.0 - x) / x);
        return AP < 0.5 ? -t : t;
    } catch (const alglib::ap_error &) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

double StudentT::TwoSided(double ADf, double AConfidence)
{
    // A confidence of 0.95 asks for the 0.975 quantile.
    return Quantile(ADf, (1.0 + AConfidence) / 2.0);
}

std::optional<double> StudentT::WelchP(const std::vector<double> &AX, const std::vector<double> &AY)
{
    if (AX.size() < 2 || AY.size() < 2)
        return std::nullopt;
    try {
        alglib::real_1d_array x;
        alglib::real_1d_array y;
        x.setcontent(alglib::ae_int_t(AX.size()), AX.data());
        y.setcontent(alglib::ae_int_t(AY.size()), AY.data());
        double both = 0.0;
        double left = 0.0;
        double right = 0.0;
        alglib::unequalvariancettest(x, x.length(), y, y.length(), both, left, right);
        if (!std::isfinite(both))
            return std::nullopt;
        return both;
    } catch (const alglib::ap_error &) {
        return std::nullopt;
    }
}

std::optional<double> StudentT::SampleSd(const std::vector<double> &AValues, double AMean)
{
    if (AValues.size() < 2)
        return std::nullopt;
    double sum = 0.0;
    for (double v : AValues)
        sum += (v - AMean) * (v - AMean);
    // For {1, 3} with mean 2, the squares sum to 2; divided by n - 1 = 1, that gives about 1.414.
    return std::sqrt(sum / double(AValues.size() - 1));
}
