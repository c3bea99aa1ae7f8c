#pragma once

// A plain second computation of the smoothed motion curves, written from the
// description of the algorithm and not from the code under test: cubic
// splines by their second derivatives (a tridiagonal system solved by
// elimination), linear interpolants by binary search. Tests compare the
// curve code with it.

#include "storage/LSResult.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

namespace CurveReference {

// A cubic spline through the knots whose first and last pieces are
// parabolas: the second derivative is equal at both ends of each of them.
// Through two knots it is the straight line.
class TCubic
{
public:
    TCubic(std::vector<double> AX, std::vector<double> AY)
        : FX(std::move(AX)), FY(std::move(AY)), FM(FX.size(), 0.0)
    {
        const std::size_t n = FX.size();
        if (n < 3)
            return;
        // Rows a_i M_{i-1} + b_i M_i + c_i M_{i+1} = d_i.
        std::vector<double> a(n, 0.0), b(n, 0.0), c(n, 0.0), d(n, 0.0);
        b[0] = 1.0;
        c[0] = -1.0;
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const double h0 = FX[i] - FX[i - 1];
            const double h1 = FX[i + 1] - FX[i];
            a[i] = h0;
            b[i] = 2.0 * (h0 + h1);
            c[i] = h1;
            d[i] = 6.0 * ((FY[i + 1] - FY[i]) / h1 - (FY[i] - FY[i - 1]) / h0);
        }
        a[n - 1] = -1.0;
        b[n - 1] = 1.0;
        // Forward elimination, then back substitution.
        for (std::size_t i = 1; i < n; ++i) {
            const double w = a[i] / b[i - 1];
            b[i] -= w * c[i - 1];
            d[i] -= w * d[i - 1];
        }
        FM[n - 1] = d[n - 1] / b[n - 1];
        for (std::size_t i = n - 1; i-- > 0;)
            FM[i] = (d[i] - c[i] * FM[i + 1]) / b[i];
    }

    // Beyond the knots the end pieces go on.
    double operator()(double x) const
    {
        const std::size_t i = Piece(FX, x);
        const double h = FX[i + 1] - FX[i];
        const double l = FX[i + 1] - x;
        const double r = x - FX[i];
        return FM[i] * l * l * l / (6.0 * h) + FM[i + 1] * r * r * r / (6.0 * h) + (FY[i] / h - FM[i] * h / 6.0) * l
               + (FY[i + 1] / h - FM[i + 1] * h / 6.0) * r;
    }

    // The piece holding x: the last knot at or before it, the end pieces
    // for positions outside.
    static std::size_t Piece(const std::vector<double> &AX, double x)
    {
        const auto it = std::upper_bound(AX.begin() + 1, AX.end() - 1, x);
        return std::size_t(it - AX.begin()) - 1;
    }

private:
    std::vector<double> FX, FY, FM;
};

// Straight pieces through points given in any order of X.
class TLinear
{
public:
    TLinear(const std::vector<double> &AX, const std::vector<double> &AY)
    {
        std::vector<std::size_t> order(AX.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::sort(order.begin(), order.end(), [&AX](std::size_t A, std::size_t B) { return AX[A] < AX[B]; });
        for (std::size_t k : order) {
            FX.push_back(AX[k]);
            FY.push_back(AY[k]);
        }
    }

    double operator()(double x) const
    {
        const std::size_t i = TCubic::Piece(FX, x);
        return FY[i] + (FY[i + 1] - FY[i]) * (x - FX[i]) / (FX[i + 1] - FX[i]);
    }

private:
    std::vector<double> FX, FY;
};

struct TAcceleration
{
    double X = 0.0, V = 0.0, A = 0.0;
};

struct TCurves
{
    bool Ok = false;
    std::vector<double> TimeX, TimeT;      // every 0.2 m from 0
    std::vector<double> VelocityX, VelocityV;
    std::vector<double> KnotX, KnotV;      // velocity knots
    std::vector<TAcceleration> Acceleration;
    std::vector<double> HiV, HiA, LoV, LoA; // speed-up and slow-down pairs
    bool HasDifference = false;
    std::vector<double> DifferenceU, DifferenceValue;
};

// The smoothed curves of a run whose curves can be computed (no failures
// are looked for here: Ok is false only for fewer than two segments).
inline TCurves Compute(const TLSResult &AResult)
{
    constexpr double h = 0.2;
    constexpr double eps = 1e-5;
    TCurves out;
    const int n = AResult.ReflectorCount - 1;
    if (n < 1)
        return out;
    std::vector<double> bx{0.0}, by{0.0};
    double distance = 0.0, time = 0.0;
    for (int j = 0; j < n; ++j) {
        distance += AResult.ReflectorDistances[std::size_t(j)];
        time += AResult.ReflectorTimesMs[std::size_t(j)] / 1000.0;
        bx.push_back(distance);
        by.push_back(time);
    }
    const TCubic timeSpline(bx, by);
    const double xLast = distance;
    // Half the first segment, a half going to the even neighbour.
    const long spacing = std::lrint(std::nearbyint(AResult.ReflectorDistances[0] / 2.0));

    // First pass.
    double x = 0.0, xp = 0.0, tp = 0.0;
    for (int i = 0; std::fabs(xLast + h - x) >= eps; ++i) {
        double t = timeSpline(x);
        if (t > 0.0 && t < tp)
            t = tp;
        out.TimeX.push_back(x);
        out.TimeT.push_back(t);
        if (i >= 1) {
            const double v = (x - xp) / (t - tp);
            out.VelocityX.push_back(x);
            out.VelocityV.push_back(v);
            const double r = std::nearbyint(x);
            const bool knot = x == h || (std::fabs(x - r) < eps && long(r) % spacing == 0)
                              || std::fabs(x - xLast) < eps;
            if (knot) {
                out.KnotX.push_back(x);
                out.KnotV.push_back(v);
            }
        }
        if (x > xLast + eps)
            break; // an end that is no multiple of the step
        xp = x;
        tp = t;
        x = x + h;
    }
    const TCubic velocitySpline(out.KnotX, out.KnotV);

    // Second pass.
    const double xvLast = out.KnotX.back();
    double hiMin = 1000.0, hiMax = 0.0, loMin = 1000.0, loMax = 0.0;
    double vp = 0.0;
    tp = 0.0;
    x = out.KnotX.front();
    for (int i = 0; std::fabs(x - xvLast + h) >= eps; ++i) {
        const double t = timeSpline(x);
        const double v = velocitySpline(x);
        if (i >= 1) {
            const double a = (v - vp) / (t - tp);
            out.Acceleration.push_back({x, v, a});
            if (a >= 0.0) {
                out.HiV.push_back(v);
                out.HiA.push_back(a);
                hiMin = std::min(hiMin, v);
                hiMax = std::max(hiMax, v);
            } else {
                out.LoV.push_back(v);
                out.LoA.push_back(a);
                loMin = std::min(loMin, v);
                loMax = std::max(loMax, v);
            }
        }
        if (x > xvLast - 2.0 * h + eps)
            break;
        tp = t;
        vp = v;
        x = x + h;
    }

    // Difference curve: interpolants without the last pair of each set.
    if (out.HiV.size() > 2 && out.LoV.size() > 2) {
        out.HasDifference = true;
        const auto allButLast = [](const std::vector<double> &A) { return std::vector<double>(A.begin(), A.end() - 1); };
        const TLinear hi(allButLast(out.HiV), allButLast(out.HiA));
        const TLinear lo(allButLast(out.LoV), allButLast(out.LoA));
        const double from = std::max(hiMin, loMin);
        const double to = std::min(hiMax, loMax);
        const double du = (to - from) / 100.0;
        double u = from;
        for (int k = 0; k < 99 && std::fabs(u - to + du) >= eps; ++k) {
            out.DifferenceU.push_back(u);
            out.DifferenceValue.push_back(std::fabs(hi(u)) - std::fabs(lo(u)));
            u = u + du;
        }
    }
    out.Ok = true;
    return out;
}

} // namespace CurveReference
