#pragma once

#include <interpolation.h> // ALGLIB one-dimensional splines

#include <vector>

class TLSResult;

// Motion quantities of one measurement against distance: time, velocity and
// acceleration, either per segment or smoothed by cubic splines.
// Units: metres, seconds, m/s, m/s².

// One segment, from reflector j to reflector j+1.
struct TSegmentValue
{
    double Length = 0.0;       // d_j: length of the segment, m
    double Time = 0.0;         // tau_j: time over the segment, s
    double Distance = 0.0;     // D_j: d_0 + ... + d_j, distance at the segment's end, m
    double ElapsedTime = 0.0;  // T_j: time at the segment's end since the first reflector, s
    double Velocity = 0.0;     // V_j = d_j / tau_j, mean velocity over the segment, m/s
    double Acceleration = 0.0; // A_j = (V_j - V_{j-1}) / tau_j; 0 for the first segment, m/s²
};

// The segment values of a measurement, in segment order.
struct TSegmentValues
{
    std::vector<TSegmentValue> Segments;
    double TotalDistance = 0.0; // D_{n-1}: length of the layout, m (0 without segments)
    double TotalTime = 0.0;     // T_{n-1}: time of the run, s (0 without segments)
};

// Time t at distance x, from the time spline (held where the spline dips).
struct TTimeSample
{
    double X = 0.0; // m
    double T = 0.0; // s
};

// Velocity at x: distance over time of the last 0.2 m before x.
struct TVelocitySample
{
    double X = 0.0; // m
    double V = 0.0; // m/s
};

// Velocity v (from the velocity spline) and acceleration a at x.
struct TAccelerationSample
{
    double X = 0.0; // m
    double V = 0.0; // m/s
    double A = 0.0; // m/s²
};

// At speed U, by how much the magnitude of the acceleration while speeding
// up exceeds that of the deceleration while slowing down.
struct TDifferenceSample
{
    double U = 0.0;     // m/s
    double Value = 0.0; // m/s²
};

enum class TDifferenceState {
    dsNotComputed, // not asked for
    dsTooFewPairs, // one sign set has 2 or fewer pairs: there is no curve
    dsFailed,      // the speeds of one set are not distinct (or a value overflows): the curve is empty
    dsDone         // the curve is computed (it may still be empty when its range is)
};

// How much of the smoothed curves to compute. Each scope includes the ones
// above it, and a measurement fails in every scope where it fails in the
// first: the later steps only sample at positions the first pass has
// already checked.
enum class TSmoothedScope {
    ssTimeVelocity, // time and velocity samples: the time and velocity views
    ssAcceleration, // and the acceleration samples: acceleration over distance or over speed
    ssAll           // and the speed-difference curve
};

// The smoothed curves of a measurement, each in the order it is drawn.
// Positions are accumulated in steps of 0.2 m; where the layout's end is no
// multiple of 0.2 m, the first two curves end at the first sample beyond it.
struct TSmoothedCurves
{
    std::vector<TTimeSample> Time;                 // every 0.2 m from x = 0 to the layout's end
    std::vector<TVelocitySample> Velocity;         // every 0.2 m from x = 0.2 to the layout's end
    std::vector<TAccelerationSample> Acceleration; // every 0.2 m from x = 0.4 to 0.4 m before the last velocity knot (scope ssAcceleration)
    std::vector<TDifferenceSample> Difference;     // speed-difference curve (scope ssAll), empty unless DifferenceState is dsDone
    TDifferenceState DifferenceState = TDifferenceState::dsNotComputed;
    double TotalDistance = 0.0; // as TSegmentValues
    double TotalTime = 0.0;     // as TSegmentValues
};

// Computes the curves of one measurement at a time. The working fields are
// overwritten by the next measurement, so one object serves a whole redraw
// and keeps its buffers; pass the same output structs again to keep theirs.
//
// A measurement whose numbers cannot be turned into curves (a segment time of
// 0, two reflectors at one position, a dip of the time spline, a first
// segment of 1 m or shorter, too few reflectors, numbers that are not finite
// or a layout needing more than MaxSamples samples) is a failure of that
// measurement only: the call answers false and leaves the output empty.
class TMotionCurves
{
public:
    static constexpr double Step = 0.2;            // distance between samples, m; also the first velocity knot
    static constexpr double Tolerance = 1e-5;      // equality of sample positions, m
    static constexpr int DifferenceResolution = 100;
    static constexpr double MaxSamples = 1e6;      // per pass; more fails the measurement

    TMotionCurves();
    ~TMotionCurves();
    TMotionCurves(const TMotionCurves &) = delete;
    TMotionCurves &operator=(const TMotionCurves &) = delete;

    // Segment values and totals. False when a segment time is 0, a number is
    // not finite or a value overflows.
    bool CalcSegmentValues(const TLSResult &AResult, TSegmentValues &AOut);

    // Smoothed curves and totals, as far as AScope asks. False on any
    // failure of the time, velocity or acceleration curves. The
    // speed-difference curve fails on its own: it then stays empty
    // (DifferenceState dsFailed) and the rest is kept.
    bool CalcSmoothedCurves(const TLSResult &AResult, TSmoothedCurves &AOut,
                            TSmoothedScope AScope = TSmoothedScope::ssAll);

    // The working fields of the last smoothed computation, for inspection.
    const std::vector<double> &BaseX() const { return FBaseX; }   // time knots: distance
    const std::vector<double> &BaseY() const { return FBaseY; }   // time knots: time
    const std::vector<double> &BaseXv() const { return FBaseXv; } // velocity knots: distance
    const std::vector<double> &BaseYv() const { return FBaseYv; } // velocity knots: velocity
    const std::vector<double> &vHiX() const { return FvHiX; }     // speed-up pairs: velocity
    const std::vector<double> &vHiY() const { return FvHiY; }     // speed-up pairs: acceleration >= 0
    const std::vector<double> &vLoX() const { return FvLoX; }     // slow-down pairs: velocity
    const std::vector<double> &vLoY() const { return FvLoY; }     // slow-down pairs: acceleration < 0

private:
    bool Smooth(const TLSResult &AResult, TSmoothedCurves &AOut, TSmoothedScope AScope);
    void TimeSpline(int AReflectorCount);
    bool FirstPass(double AXLast, int AKnotSpacing, TSmoothedCurves &AOut);
    bool SecondPass(TSmoothedCurves &AOut);
    void DifferenceCurve(TSmoothedCurves &AOut);

    std::vector<double> FBaseX, FBaseY;
    alglib::spline1dinterpolant FBaseInterpolant;
    std::vector<double> FBaseXv, FBaseYv;
    alglib::spline1dinterpolant FBaseInterpolantV;
    std::vector<double> FvHiX, FvHiY, FvLoX, FvLoY;
    // Range of the speeds of each set, for the difference curve.
    double FHiMin = 0.0, FHiMax = 0.0, FLoMin = 0.0, FLoMax = 0.0;
    TSegmentValues FSegments;
};
