#include "analysis/MotionCurves.h"
#include "storage/LSResult.h"

#include <interpolation.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

// How long the curves of measurements take: the chart recomputes every
// loaded run on each redraw, and a redraw of 100 runs must fit in a frame
// (16 ms). Each figure stands beside its floor, the same number of bare
// ALGLIB spline evaluations in a plain loop, so the ratio tells what the
// computation adds to the library's own work.

namespace {

volatile double GSink = 0;

double MedianUs(int ARepetitions, const std::function<void()> &AWork)
{
    std::vector<double> times;
    times.reserve(std::size_t(ARepetitions));
    for (int i = 0; i < ARepetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        AWork();
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// ASegments segments of 5 m; the run speeds up to the middle and slows down
// again, so both sets of pairs and the difference curve are computed.
void FillRun(TLSResult &R, int ASegments, double AVariation)
{
    R.ReflectorCount = ASegments + 1;
    for (int j = 0; j < ASegments; ++j) {
        const double phase = ASegments > 1 ? double(j) / (ASegments - 1) : 0.0;
        R.ReflectorDistances[std::size_t(j)] = 5.0;
        R.ReflectorTimesMs[std::size_t(j)] = 1000.0 - 300.0 * std::sin(3.14159265358979 * phase) + AVariation;
    }
}

// Spline evaluations the computation makes: the time spline in the first
// pass, the velocity spline in the second (which reuses the times), both
// interpolants for the difference curve.
std::size_t Evaluations(const TSmoothedCurves &ACurves)
{
    return ACurves.Time.size() + (ACurves.Acceleration.size() + 1) + 2 * ACurves.Difference.size();
}

// The floor: AEvaluations bare evaluations of a time spline of the layout.
double FloorUs(const TLSResult &R, std::size_t AEvaluations, int ARepetitions, int ATimes = 1)
{
    const int n = R.SegmentCount();
    alglib::real_1d_array x, y;
    x.setlength(n + 1);
    y.setlength(n + 1);
    x[0] = y[0] = 0;
    for (int j = 0; j < n; ++j) {
        x[j + 1] = x[j] + R.ReflectorDistances[std::size_t(j)];
        y[j + 1] = y[j] + R.ReflectorTimesMs[std::size_t(j)] / 1000;
    }
    alglib::spline1dinterpolant c;
    alglib::spline1dbuildcubic(x, y, n + 1, 0, 0.0, 0, 0.0, c);
    const double length = x[n];
    return MedianUs(ARepetitions, [&] {
        double sum = 0;
        for (int k = 0; k < ATimes; ++k)
            for (std::size_t i = 0; i < AEvaluations; ++i)
                sum += alglib::spline1dcalc(c, length * double(i) / double(AEvaluations));
        GSink = sum;
    });
}

void Row(const char *ACase, double AUs, double AFloorUs)
{
    std::printf("%-44s %12.1f us   floor %12.1f us   ratio %5.2f\n", ACase, AUs, AFloorUs, AUs / AFloorUs);
}

void OneMeasurement(const char *ALayout, int ASegments)
{
    TLSResult r;
    FillRun(r, ASegments, 0);
    TMotionCurves curves;
    TSegmentValues segments;
    TSmoothedCurves smoothed;
    if (!curves.CalcSmoothedCurves(r, smoothed) || smoothed.DifferenceState != TDifferenceState::dsDone) {
        std::printf("%s: the test run does not give every curve\n", ALayout);
        return;
    }
    const std::size_t evaluations = Evaluations(smoothed);
    const std::size_t timeEvaluations = smoothed.Time.size();
    const int reps = 2001;
    const double floorUs = FloorUs(r, evaluations, reps);
    const double timeFloorUs = FloorUs(r, timeEvaluations, reps);
    char label[128];

    const double all = MedianUs(reps, [&] {
        curves.CalcSegmentValues(r, segments);
        curves.CalcSmoothedCurves(r, smoothed, TSmoothedScope::ssAll);
    });
    std::snprintf(label, sizeof label, "%s: segment values + all smoothed curves", ALayout);
    Row(label, all, floorUs);

    const double timeOnly = MedianUs(reps, [&] { curves.CalcSmoothedCurves(r, smoothed, TSmoothedScope::ssTimeVelocity); });
    std::snprintf(label, sizeof label, "%s: time and velocity only", ALayout);
    Row(label, timeOnly, timeFloorUs);

    const double segmentsOnly = MedianUs(reps, [&] { curves.CalcSegmentValues(r, segments); });
    std::snprintf(label, sizeof label, "%s: segment values only", ALayout);
    std::printf("%-44s %12.2f us\n", label, segmentsOnly);

    std::printf("%-44s %12.2f ms (all curves)   %.2f ms (time and velocity)   frame 16 ms\n",
                "  -> 100 runs of this layout", all * 100 / 1000, timeOnly * 100 / 1000);
    std::printf("  (%zu spline evaluations for all curves, %zu for time and velocity)\n\n", evaluations,
                timeEvaluations);
}

void ThousandMeasurements()
{
    const int count = 1000;
    std::vector<TLSResult> runs(count);
    for (int i = 0; i < count; ++i)
        FillRun(runs[std::size_t(i)], 5, (i % 37) * 3.0);
    TMotionCurves curves;
    TSegmentValues segments;
    TSmoothedCurves smoothed;
    std::size_t evaluations = 0;
    for (const TLSResult &r : runs)
        if (curves.CalcSmoothedCurves(r, smoothed))
            evaluations += Evaluations(smoothed);
    const int reps = 51;
    const double floorUs = FloorUs(runs[0], evaluations / count, reps, count);
    const double all = MedianUs(reps, [&] {
        for (const TLSResult &r : runs) {
            curves.CalcSegmentValues(r, segments);
            curves.CalcSmoothedCurves(r, smoothed);
        }
    });
    Row("1000 measurements, 25 m: all curves", all, floorUs);
}

} // namespace

int main()
{
    std::printf("Median over repetitions; floor = the same number of bare spline1dcalc calls.\n\n");
    OneMeasurement("25 m (6 reflectors)", 5);
    OneMeasurement("200 m (41 reflectors)", 40);
    ThousandMeasurements();
    return 0;
}
