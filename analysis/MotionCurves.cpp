#include "analysis/MotionCurves.h"

#include "base/AppError.h"
#include "base/Rounding.h"
#include "storage/LSResult.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double h = TMotionCurves::Step;
constexpr double eps = TMotionCurves::Tolerance;
// Initial room of the velocity knot table; it grows beyond it.
constexpr std::size_t KnotRoom = 300;

// A quotient that must be a number: a zero divisor (also 0/0) and an
// overflow fail instead of giving an infinity or a NaN.
bool Divide(double ANumerator, double ADenominator, double &AQuotient)
{
    if (ADenominator == 0.0)
        return false;
    AQuotient = ANumerator / ADenominator;
    return std::isfinite(AQuotient);
}

// ALGLIB reads the knots in place; the arrays must not change size while
// the view lives.
class TArrayView
{
public:
    explicit TArrayView(std::vector<double> &AValues)
    {
        FArray.attach_to_ptr(alglib::ae_int_t(AValues.size()), AValues.data());
    }
    const alglib::real_1d_array &operator*() const { return FArray; }

private:
    alglib::real_1d_array FArray;
};

// Parabolically terminated cubic spline through the first N knots.
void BuildCubic(std::vector<double> &AX, std::vector<double> &AY, int AN, alglib::spline1dinterpolant &AOut)
{
    const TArrayView x(AX), y(AY);
    alglib::spline1dbuildcubic(*x, *y, AN, 0, 0.0, 0, 0.0, AOut);
}

// Linear interpolant through the pairs (AX, AY) without the last one.
// ALGLIB's builder sorts the points itself, in quadratic time for some
// orders (speeds that rise and fall in turn over a long layout: minutes for
// a few hundred thousand pairs); sorted here by speed first, the same
// interpolant is built in n log n. Equal speeds still fail in the builder.
void BuildLinearBySpeed(const std::vector<double> &AX, const std::vector<double> &AY, alglib::spline1dinterpolant &AOut)
{
    const std::size_t n = AX.size() - 1;
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&AX](std::size_t A, std::size_t B) { return AX[A] < AX[B]; });
    std::vector<double> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = AX[order[i]];
        y[i] = AY[order[i]];
    }
    const TArrayView xs(x), ys(y);
    alglib::spline1dbuildlinear(*xs, *ys, alglib::ae_int_t(n), AOut);
}

// Room for the samples of a pass from AFrom to ATo, with the sample beyond
// an end that is no multiple of the step; one when ATo lies before AFrom.
std::size_t SampleRoom(double AFrom, double ATo)
{
    return ATo < AFrom ? 1 : std::size_t((ATo - AFrom) / h) + 3;
}

bool SegmentValues(const TLSResult &AResult, TSegmentValues &AOut)
{
    AOut.Segments.clear();
    AOut.TotalDistance = 0.0;
    AOut.TotalTime = 0.0;
    const int n = AResult.SegmentCount();
    AOut.Segments.reserve(std::size_t(n));
    double distance = 0.0;
    double time = 0.0;
    double prevVelocity = 0.0;
    for (int j = 0; j < n; ++j) {
        const double d = AResult.ReflectorDistances[std::size_t(j)];
        const double tauMs = AResult.ReflectorTimesMs[std::size_t(j)];
        if (!std::isfinite(d) || !std::isfinite(tauMs))
            return false;
        distance += d;
        time += tauMs / 1000.0;
        if (!std::isfinite(distance) || !std::isfinite(time))
            return false;
        TSegmentValue s;
        s.Length = d;
        s.Time = tauMs / 1000.0;
        s.Distance = distance;
        s.ElapsedTime = time;
        if (!Divide(1000.0 * d, tauMs, s.Velocity))
            return false;
        // The change of mean velocity per this segment's own time.
        if (j >= 1 && !Divide(1000.0 * (s.Velocity - prevVelocity), tauMs, s.Acceleration))
            return false;
        prevVelocity = s.Velocity;
        AOut.Segments.push_back(s);
    }
    AOut.TotalDistance = distance;
    AOut.TotalTime = time;
    return true;
}

void Clear(TSegmentValues &AOut)
{
    AOut.Segments.clear();
    AOut.TotalDistance = 0.0;
    AOut.TotalTime = 0.0;
}

void Clear(TSmoothedCurves &AOut)
{
    AOut.Time.clear();
    AOut.Velocity.clear();
    AOut.Acceleration.clear();
    AOut.Difference.clear();
    AOut.DifferenceState = TDifferenceState::dsNotComputed;
    AOut.TotalDistance = 0.0;
    AOut.TotalTime = 0.0;
}

} // namespace

TMotionCurves::TMotionCurves() = default;
TMotionCurves::~TMotionCurves() = default;

bool TMotionCurves::CalcSegmentValues(const TLSResult &AResult, TSegmentValues &AOut)
{
    if (SegmentValues(AResult, AOut))
        return true;
    Clear(AOut);
    return false;
}

bool TMotionCurves::CalcSmoothedCurves(const TLSResult &AResult, TSmoothedCurves &AOut, TSmoothedScope AScope)
{
    Clear(AOut);
    bool ok = false;
    try {
        ok = Smooth(AResult, AOut, AScope);
    } catch (const alglib::ap_error &) {
        // The spline builders refuse fewer than two knots and knots at one
        // position.
        ok = false;
    } catch (const EConvertError &) {
        // A position too far out to be rounded to a whole metre.
        ok = false;
    }
    if (!ok)
        Clear(AOut);
    return ok;
}

bool TMotionCurves::Smooth(const TLSResult &AResult, TSmoothedCurves &AOut, TSmoothedScope AScope)
{
    for (std::vector<double> *field : {&FBaseX, &FBaseY, &FBaseXv, &FBaseYv, &FvHiX, &FvHiY, &FvLoX, &FvLoY})
        field->clear();
    // The totals, and every failure of the segment values, hold here too.
    if (!SegmentValues(AResult, FSegments))
        return false;
    AOut.TotalDistance = FSegments.TotalDistance;
    AOut.TotalTime = FSegments.TotalTime;
    if (FSegments.Segments.empty())
        return false; // one knot or none: no spline

    const int reflectorCount = int(FSegments.Segments.size()) + 1;
    const double xLast = FSegments.TotalDistance;
    // A damaged file may describe a layout of any length; beyond this many
    // samples it is no layout of a slope.
    if (xLast / h > MaxSamples)
        return false;
    TimeSpline(reflectorCount);

    // Inner velocity knots every L whole metres, L half the first segment.
    const int knotSpacing = RoundHalfEven(FSegments.Segments[0].Length / 2.0);
    if (!FirstPass(xLast, knotSpacing, AOut))
        return false;
    if (FBaseXv.size() < 2)
        return false; // no velocity spline through fewer than two knots
    BuildCubic(FBaseXv, FBaseYv, int(FBaseXv.size()), FBaseInterpolantV);
    if (AScope == TSmoothedScope::ssTimeVelocity)
        return true;
    if (!SecondPass(AOut))
        return false;
    if (AScope == TSmoothedScope::ssAll)
        DifferenceCurve(AOut);
    return true;
}

void TMotionCurves::TimeSpline(int AReflectorCount)
{
    FBaseX.assign(std::size_t(AReflectorCount), 0.0);
    FBaseY.assign(std::size_t(AReflectorCount), 0.0);
    for (std::size_t j = 0; j < FSegments.Segments.size(); ++j) {
        FBaseX[j + 1] = FSegments.Segments[j].Distance;
        FBaseY[j + 1] = FSegments.Segments[j].ElapsedTime;
    }
    BuildCubic(FBaseX, FBaseY, AReflectorCount, FBaseInterpolant);
}

// Samples the time spline every 0.2 m from 0 to the end of the layout, takes
// velocities by backward differences and picks the velocity knots: the first
// sample, every L-th whole metre and the last sample. The position is
// accumulated, as the knot tests compare it within the tolerance.
bool TMotionCurves::FirstPass(double AXLast, int AKnotSpacing, TSmoothedCurves &AOut)
{
    const std::size_t room = SampleRoom(0.0, AXLast);
    AOut.Time.reserve(room);
    AOut.Velocity.reserve(room);
    FBaseXv.clear();
    FBaseYv.clear();
    FBaseXv.reserve(KnotRoom);
    FBaseYv.reserve(KnotRoom);

    double x = 0.0;
    double xPrev = 0.0;
    double tPrev = 0.0;
    for (int i = 0;; ++i) {
        if (std::fabs(AXLast + h - x) < eps)
            break;
        double t = alglib::spline1dcalc(FBaseInterpolant, x);
        if (!std::isfinite(t))
            return false;
        // Time never runs backwards: where the spline dips it is held, and
        // the velocity quotient below then fails for this measurement.
        if (t > 0.0 && t < tPrev)
            t = tPrev;
        AOut.Time.push_back({x, t});
        if (i >= 1) {
            double v = 0.0;
            if (!Divide(x - xPrev, t - tPrev, v))
                return false;
            AOut.Velocity.push_back({x, v});
            bool knot = x == h;
            if (!knot) {
                const int r = RoundHalfEven(x);
                if (std::fabs(x - r) < eps) {
                    if (AKnotSpacing == 0)
                        return false; // knots every 0 m: a first segment of 1 m or shorter
                    knot = r % AKnotSpacing == 0;
                }
            }
            if (!knot)
                knot = std::fabs(x - AXLast) < eps;
            if (knot) {
                FBaseXv.push_back(x);
                FBaseYv.push_back(v);
            }
        }
        // An end that is no multiple of the step is never met: stop after
        // the first sample beyond it.
        if (x > AXLast + eps)
            break;
        xPrev = x;
        tPrev = t;
        x = x + h;
    }
    return true;
}

// Samples both splines every 0.2 m from the first velocity knot to 0.4 m
// before the last, giving accelerations and the two sets of (speed,
// acceleration) pairs split by the sign of the acceleration.
bool TMotionCurves::SecondPass(TSmoothedCurves &AOut)
{
    const double xFirst = FBaseXv.front();
    const double xLast = FBaseXv.back();
    const double xEnd = xLast - 2.0 * h;
    const std::size_t room = SampleRoom(xFirst, xEnd);
    AOut.Acceleration.reserve(room);
    for (std::vector<double> *pairs : {&FvHiX, &FvHiY, &FvLoX, &FvLoY}) {
        pairs->clear();
        pairs->reserve(room);
    }
    FHiMin = FLoMin = 1000.0;
    FHiMax = FLoMax = 0.0;

    // The pass starts at the first pass's second sample and steps alike, so
    // the time spline's values at its positions are known already: no time
    // was held there, or the first pass would have failed.
    std::size_t known = 1;
    double x = xFirst;
    double tPrev = 0.0;
    double vPrev = 0.0;
    for (int i = 0;; ++i, ++known) {
        if (std::fabs(x - xLast + h) < eps)
            break;
        const double t = known < AOut.Time.size() && AOut.Time[known].X == x ? AOut.Time[known].T
                                                                                : alglib::spline1dcalc(FBaseInterpolant, x);
        const double v = alglib::spline1dcalc(FBaseInterpolantV, x);
        if (!std::isfinite(t) || !std::isfinite(v))
            return false;
        if (i >= 1) {
            double a = 0.0;
            if (!Divide(v - vPrev, t - tPrev, a))
                return false;
            AOut.Acceleration.push_back({x, v, a});
            if (a >= 0.0) {
                FvHiX.push_back(v);
                FvHiY.push_back(a);
                if (v < FHiMin)
                    FHiMin = v;
                if (v > FHiMax)
                    FHiMax = v;
            } else {
                FvLoX.push_back(v);
                FvLoY.push_back(a);
                if (v < FLoMin)
                    FLoMin = v;
                if (v > FLoMax)
                    FLoMax = v;
            }
        }
        if (x > xEnd + eps)
            break;
        tPrev = t;
        vPrev = v;
        x = x + h;
    }
    return true;
}

// Over the speeds both sets share, the magnitude of the speed-up
// acceleration less that of the slow-down one, from linear interpolants
// through each set without its last pair. Its own failure leaves only this
// curve empty: it is drawn in one view of the chart, the other curves in the
// rest.
void TMotionCurves::DifferenceCurve(TSmoothedCurves &AOut)
{
    AOut.Difference.clear();
    AOut.DifferenceState = TDifferenceState::dsTooFewPairs;
    if (FvHiX.size() <= 2 || FvLoX.size() <= 2)
        return;
    try {
        alglib::spline1dinterpolant hi, lo;
        BuildLinearBySpeed(FvHiX, FvHiY, hi);
        BuildLinearBySpeed(FvLoX, FvLoY, lo);
        const double vStart = std::max(FHiMin, FLoMin);
        const double vEnd = std::min(FHiMax, FLoMax);
        const double dv = (vEnd - vStart) / DifferenceResolution;
        if (!std::isfinite(dv)) {
            AOut.DifferenceState = TDifferenceState::dsFailed;
            return;
        }
        AOut.Difference.reserve(DifferenceResolution - 1);
        // Normally 99 samples stopping one step before vEnd; the count bound
        // ends the loop also where rounding would carry u past it.
        double u = vStart;
        for (int k = 0; k < DifferenceResolution - 1 && std::fabs(u - vEnd + dv) >= eps; ++k) {
            const double value = std::fabs(alglib::spline1dcalc(hi, u)) - std::fabs(alglib::spline1dcalc(lo, u));
            if (!std::isfinite(value)) {
                AOut.Difference.clear();
                AOut.DifferenceState = TDifferenceState::dsFailed;
                return;
            }
            AOut.Difference.push_back({u, value});
            u = u + dv;
        }
        AOut.DifferenceState = TDifferenceState::dsDone;
    } catch (const alglib::ap_error &) {
        // Speeds that are not distinct (a run at constant speed).
        AOut.Difference.clear();
        AOut.DifferenceState = TDifferenceState::dsFailed;
    }
}
