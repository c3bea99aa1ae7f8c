#include "analysis/MotionCurves.h"
#include "storage/LSResult.h"

#include "CurveReference.h"
#include "SampleRuns.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <numeric>

using TDoubles = QList<double>;
Q_DECLARE_METATYPE(TDifferenceState)

namespace {

constexpr double kTol = 1e-9;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A measurement with the given segment lengths (m) and times (ms).
void Fill(TLSResult &R, const TDoubles &ADistances, const TDoubles &ATimesMs)
{
    R.ReflectorCount = int(ADistances.size()) + 1;
    for (int i = 0; i < ADistances.size(); ++i) {
        R.ReflectorDistances[std::size_t(i)] = ADistances[i];
        R.ReflectorTimesMs[std::size_t(i)] = ATimesMs[i];
    }
}

// Knot positions 0.2, then every AL metres up to AEnd, then AEnd itself.
TDoubles Knots(int AL, int AEnd)
{
    TDoubles k{0.2};
    for (int m = AL; m <= AEnd; m += AL)
        k << m;
    if (AEnd % AL != 0)
        k << AEnd;
    return k;
}

TDoubles Xs(const std::vector<TTimeSample> &ASamples)
{
    TDoubles x;
    for (const auto &s : ASamples)
        x << s.X;
    return x;
}

bool Near(double A, double B, double ATol = kTol)
{
    return std::fabs(A - B) <= ATol;
}

// Every entry near its counterpart; names the first that is not.
QString Compare(const TDoubles &AActual, const TDoubles &AExpected, double ATol = kTol)
{
    if (AActual.size() != AExpected.size())
        return QStringLiteral("size %1, expected %2").arg(AActual.size()).arg(AExpected.size());
    for (int i = 0; i < AActual.size(); ++i)
        if (!Near(AActual[i], AExpected[i], ATol))
            return QStringLiteral("entry %1 is %2, expected %3").arg(i).arg(AActual[i], 0, 'g', 17).arg(AExpected[i], 0, 'g', 17);
    return QString();
}

} // namespace

class TestMotionCurves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void segmentValues_data();
    void segmentValues();
    void samplingAndKnots_data();
    void samplingAndKnots();
    void parabolicTimeSpline();
    void constantSpeed();
    void speedSets_data();
    void speedSets();
    void failures_data();
    void failures();
    void scopes();
    void failureLeavesNoTrace();
    void longLayoutEnds();
    void referenceSpline();
    void referenceValues_data();
    void referenceValues();
};

void TestMotionCurves::segmentValues_data()
{
    QTest::addColumn<TDoubles>("d");
    QTest::addColumn<TDoubles>("tauMs");
    QTest::addColumn<TDoubles>("D");
    QTest::addColumn<TDoubles>("T");
    QTest::addColumn<TDoubles>("V");
    QTest::addColumn<TDoubles>("A");

    // V = 5, 10, 4 m/s; A_1 = (10 - 5) / 0.5 s, A_2 = (4 - 10) / 2.5 s.
    QTest::newRow("three segments") << TDoubles{5, 5, 10} << TDoubles{1000, 500, 2500} << TDoubles{5, 10, 20}
                                    << TDoubles{1, 1.5, 4} << TDoubles{5, 10, 4} << TDoubles{0, 10, -2.4};
    // The change of speed is divided by the segment's own time (1.5 s), not
    // by the mean of both (1.75 s): (20/3 - 5) / 1.5 = 10/9.
    QTest::newRow("own segment time") << TDoubles{10, 10} << TDoubles{2000, 1500} << TDoubles{10, 20}
                                      << TDoubles{2, 3.5} << TDoubles{5, 20.0 / 3} << TDoubles{0, 10.0 / 9};
    // A segment of length 0 is a standing run there: speed 0, no failure.
    QTest::newRow("zero length") << TDoubles{5, 0, 5} << TDoubles{1000, 1000, 1000} << TDoubles{5, 5, 10}
                                 << TDoubles{1, 2, 3} << TDoubles{5, 0, 5} << TDoubles{0, -5, 5};
    QTest::newRow("one segment") << TDoubles{25} << TDoubles{4000} << TDoubles{25} << TDoubles{4} << TDoubles{6.25}
                                 << TDoubles{0};
}

void TestMotionCurves::segmentValues()
{
    QFETCH(TDoubles, d);
    QFETCH(TDoubles, tauMs);
    QFETCH(TDoubles, D);
    QFETCH(TDoubles, T);
    QFETCH(TDoubles, V);
    QFETCH(TDoubles, A);
    TLSResult r;
    Fill(r, d, tauMs);
    TMotionCurves curves;
    TSegmentValues out;
    QVERIFY(curves.CalcSegmentValues(r, out));
    TDoubles length, time, dist, elapsed, velo, acc;
    for (const TSegmentValue &s : out.Segments) {
        length << s.Length;
        time << s.Time;
        dist << s.Distance;
        elapsed << s.ElapsedTime;
        velo << s.Velocity;
        acc << s.Acceleration;
    }
    TDoubles tauS;
    for (double t : tauMs)
        tauS << t / 1000;
    QCOMPARE(Compare(length, d), QString());
    QCOMPARE(Compare(time, tauS), QString());
    QCOMPARE(Compare(dist, D), QString());
    QCOMPARE(Compare(elapsed, T), QString());
    QCOMPARE(Compare(velo, V), QString());
    QCOMPARE(Compare(acc, A), QString());
    QVERIFY(Near(out.TotalDistance, D.last()));
    QVERIFY(Near(out.TotalTime, T.last()));
}

void TestMotionCurves::samplingAndKnots_data()
{
    QTest::addColumn<TDoubles>("d");
    QTest::addColumn<TDoubles>("tauMs");
    QTest::addColumn<TDoubles>("knots");
    QTest::addColumn<int>("timeSamples");
    QTest::addColumn<double>("lastX");
    QTest::addColumn<int>("accSamples");
    QTest::addColumn<double>("lastAccX");

    // The default layout of a slope: 6 reflectors 5 m apart, a run speeding
    // up. L = nearest(2.5) = 2; 25 is a knot only as the last sample; the
    // first pass samples 0 ... 25 (126 samples), the second 0.2 ... 24.6
    // (accelerations from its second sample, 0.4).
    QTest::newRow("default layout") << TDoubles{5, 5, 5, 5, 5} << TDoubles{1200, 1000, 900, 850, 820}
                                    << TDoubles{0.2, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 25} << 126 << 25.0
                                    << 122 << 24.6;
    // Knot spacing from the first segment, at 5 m/s; 20 m in all.
    QTest::newRow("first 10 m: L 5") << TDoubles{10, 10} << TDoubles{2000, 2000} << Knots(5, 20) << 101 << 20.0
                                     << 97 << 19.6;
    QTest::newRow("first 9 m: L 4 (4.5 to even)") << TDoubles{9, 11} << TDoubles{1800, 2200} << Knots(4, 20) << 101
                                                  << 20.0 << 97 << 19.6;
    QTest::newRow("first 7 m: L 4 (3.5 to even)") << TDoubles{7, 13} << TDoubles{1400, 2600} << Knots(4, 20) << 101
                                                  << 20.0 << 97 << 19.6;
    QTest::newRow("first 5 m: L 2") << TDoubles{5, 15} << TDoubles{1000, 3000} << Knots(2, 20) << 101 << 20.0 << 97
                                    << 19.6;
    QTest::newRow("first 3 m: L 2 (1.5 to even)") << TDoubles{3, 17} << TDoubles{600, 3400} << Knots(2, 20) << 101
                                                  << 20.0 << 97 << 19.6;
    // 12.5 m is no multiple of 0.2 m: the first pass ends after 12.6, the
    // first sample beyond the end; the last knot is then 12, the second
    // pass runs 0.2 ... 11.6.
    QTest::newRow("end 12.5 m") << TDoubles{5, 5, 2.5} << TDoubles{1000, 1000, 500} << Knots(2, 12) << 64 << 12.6
                                << 57 << 11.6;
    QTest::newRow("two reflectors") << TDoubles{5} << TDoubles{1000} << TDoubles{0.2, 2, 4, 5} << 26 << 5.0 << 22
                                    << 4.6;
    // L = 1 over 402 m: 403 knots, more than the table's first room of 300.
    TDoubles longD{2}, longT{400};
    for (int i = 0; i < 100; ++i) {
        longD << 4;
        longT << 800;
    }
    QTest::newRow("403 knots") << longD << longT << Knots(1, 402) << 2011 << 402.0 << 2007 << 401.6;
}

void TestMotionCurves::samplingAndKnots()
{
    QFETCH(TDoubles, d);
    QFETCH(TDoubles, tauMs);
    QFETCH(TDoubles, knots);
    QFETCH(int, timeSamples);
    QFETCH(double, lastX);
    QFETCH(int, accSamples);
    QFETCH(double, lastAccX);
    TLSResult r;
    Fill(r, d, tauMs);
    TMotionCurves curves;
    TSmoothedCurves out;
    QVERIFY(curves.CalcSmoothedCurves(r, out));

    const TDoubles knotX(curves.BaseXv().begin(), curves.BaseXv().end());
    QCOMPARE(Compare(knotX, knots), QString());
    QCOMPARE(curves.BaseYv().size(), curves.BaseXv().size());

    // Samples every 0.2 m from 0.
    QCOMPARE(int(out.Time.size()), timeSamples);
    TDoubles expectedX;
    for (int i = 0; i < timeSamples; ++i)
        expectedX << 0.2 * i;
    QCOMPARE(Compare(Xs(out.Time), expectedX), QString());
    QVERIFY(Near(out.Time.back().X, lastX));
    QCOMPARE(out.Time.front().T, 0.0);

    // A velocity for every time sample after the first, at its position.
    QCOMPARE(int(out.Velocity.size()), timeSamples - 1);
    for (int i = 0; i < timeSamples - 1; ++i)
        QCOMPARE(out.Velocity[std::size_t(i)].X, out.Time[std::size_t(i) + 1].X);

    QCOMPARE(int(out.Acceleration.size()), accSamples);
    QVERIFY(Near(out.Acceleration.front().X, 0.4));
    QVERIFY(Near(out.Acceleration.back().X, lastAccX));

    double total = 0;
    for (double t : tauMs)
        total += t / 1000;
    QVERIFY(Near(out.TotalTime, total));
    QVERIFY(Near(out.TotalDistance, std::accumulate(d.begin(), d.end(), 0.0)));
}

// Through three knots the parabolically terminated cubic spline is the
// parabola through them: (0, 0), (10, 2), (20, 3.5) give
// t(x) = 0.225 x - 0.0025 x², and the velocity over the 0.2 m before x is
// 0.2 / (t(x) - t(x - 0.2)) = 0.2 / (0.0451 - 0.001 x).
void TestMotionCurves::parabolicTimeSpline()
{
    TLSResult r;
    Fill(r, {10, 10}, {2000, 1500});
    TMotionCurves curves;
    TSmoothedCurves out;
    QVERIFY(curves.CalcSmoothedCurves(r, out));
    QCOMPARE(out.Time.size(), std::size_t(101));
    for (const TTimeSample &s : out.Time)
        QVERIFY2(Near(s.T, 0.225 * s.X - 0.0025 * s.X * s.X), qPrintable(QString::number(s.X)));
    for (const TVelocitySample &s : out.Velocity)
        QVERIFY2(Near(s.V, 0.2 / (0.0451 - 0.001 * s.X)), qPrintable(QString::number(s.X)));
    // Knots every 5 m (L = 5) carry the velocities at their positions.
    const TDoubles expectedKnots{0.2, 5, 10, 15, 20};
    QCOMPARE(Compare(TDoubles(curves.BaseXv().begin(), curves.BaseXv().end()), expectedKnots), QString());
    for (std::size_t k = 0; k < curves.BaseXv().size(); ++k)
        QVERIFY(Near(curves.BaseYv()[k], 0.2 / (0.0451 - 0.001 * expectedKnots[int(k)])));
    QVERIFY(Near(curves.BaseYv()[0], 0.2 / 0.0449));

    // The run only speeds up: every pair is a speed-up pair, and without
    // slow-down pairs there is no difference curve.
    QCOMPARE(curves.vHiX().size(), out.Acceleration.size());
    QVERIFY(curves.vLoX().empty());
    for (const TAccelerationSample &s : out.Acceleration)
        QVERIFY(s.A > 0);
    QCOMPARE(out.DifferenceState, TDifferenceState::dsTooFewPairs);
    QVERIFY(out.Difference.empty());
}

// At 5 m/s the time knots lie on a line, and so do the splines.
void TestMotionCurves::constantSpeed()
{
    TLSResult r;
    Fill(r, {5, 5, 5, 5, 5}, {1000, 1000, 1000, 1000, 1000});
    TMotionCurves curves;
    TSmoothedCurves out;
    QVERIFY(curves.CalcSmoothedCurves(r, out));
    for (const TTimeSample &s : out.Time)
        QVERIFY(Near(s.T, s.X / 5));
    for (const TVelocitySample &s : out.Velocity)
        QVERIFY(Near(s.V, 5));
    for (const TAccelerationSample &s : out.Acceleration) {
        QVERIFY(Near(s.V, 5));
        QVERIFY(Near(s.A, 0));
    }
}

void TestMotionCurves::speedSets_data()
{
    QTest::addColumn<TDoubles>("d");
    QTest::addColumn<TDoubles>("tauMs");
    QTest::addColumn<TDifferenceState>("state");

    // 5, 6.25, 7.1, 6.25, 5 m/s: both sets, a difference curve.
    QTest::newRow("up then down") << TDoubles{5, 5, 5, 5, 5} << TDoubles{1000, 800, 700, 800, 1000}
                                  << TDifferenceState::dsDone;
    QTest::newRow("only up") << TDoubles{5, 5, 5, 5, 5} << TDoubles{1200, 1000, 900, 850, 820}
                             << TDifferenceState::dsTooFewPairs;
    // Constant speed: the accelerations are rounding noise of both signs at
    // speeds that repeat, which the linear builder refuses. Only the
    // difference curve is lost; time, velocity and acceleration stay.
    QTest::newRow("constant speed") << TDoubles{5, 5, 5, 5, 5} << TDoubles{1000, 1000, 1000, 1000, 1000}
                                    << TDifferenceState::dsFailed;
    QTest::newRow("two reflectors, constant speed") << TDoubles{5} << TDoubles{1000} << TDifferenceState::dsFailed;
}

void TestMotionCurves::speedSets()
{
    QFETCH(TDoubles, d);
    QFETCH(TDoubles, tauMs);
    QFETCH(TDifferenceState, state);
    TLSResult r;
    Fill(r, d, tauMs);
    TMotionCurves curves;
    TSmoothedCurves out;
    QVERIFY(curves.CalcSmoothedCurves(r, out));
    QVERIFY(!out.Time.empty());
    QVERIFY(!out.Velocity.empty());
    QVERIFY(!out.Acceleration.empty());
    QCOMPARE(out.DifferenceState, state);

    // The pairs split the acceleration samples by sign, in order.
    std::vector<double> hiV, loV;
    double hiMax = 0, loMax = 0, hiMin = 1000, loMin = 1000;
    for (const TAccelerationSample &s : out.Acceleration) {
        if (s.A >= 0) {
            hiV.push_back(s.V);
            hiMin = std::min(hiMin, s.V);
            hiMax = std::max(hiMax, s.V);
        } else {
            loV.push_back(s.V);
            loMin = std::min(loMin, s.V);
            loMax = std::max(loMax, s.V);
        }
    }
    QCOMPARE(curves.vHiX(), hiV);
    QCOMPARE(curves.vLoX(), loV);
    QCOMPARE(curves.vHiY().size(), hiV.size());
    QCOMPARE(curves.vLoY().size(), loV.size());

    if (state != TDifferenceState::dsDone) {
        QVERIFY(out.Difference.empty());
        return;
    }
    // 99 speeds in steps of a hundredth of the shared range, stopping one
    // step before its top.
    QCOMPARE(out.Difference.size(), std::size_t(99));
    const double from = std::max(hiMin, loMin);
    const double to = std::min(hiMax, loMax);
    QVERIFY(from < to);
    const double step = (to - from) / 100;
    for (std::size_t k = 0; k < out.Difference.size(); ++k) {
        QVERIFY(Near(out.Difference[k].U, from + double(k) * step));
        QVERIFY(std::isfinite(out.Difference[k].Value));
    }
}

void TestMotionCurves::failures_data()
{
    QTest::addColumn<int>("reflectors");
    QTest::addColumn<TDoubles>("d");
    QTest::addColumn<TDoubles>("tauMs");
    QTest::addColumn<bool>("segmentsOk");

    // Without smoothing a run draws; with it the line stays empty.
    // The time knots (5, 1), (10, 1.01), (15, 2.01) make the spline swing
    // back between 5 and 10 m: the held time divides by zero.
    QTest::newRow("time spline dips") << 4 << TDoubles{5, 5, 5} << TDoubles{1000, 10, 1000} << true;
    QTest::newRow("segment of length 0") << 4 << TDoubles{5, 0, 5} << TDoubles{1000, 1000, 1000} << true;
    QTest::newRow("first segment 1 m: L 0") << 3 << TDoubles{1, 19} << TDoubles{200, 3800} << true;
    QTest::newRow("one reflector") << 1 << TDoubles{} << TDoubles{} << true;
    QTest::newRow("no reflector") << 0 << TDoubles{} << TDoubles{} << true;
    QTest::newRow("layout of 1e12 m") << 2 << TDoubles{1e12} << TDoubles{1000} << true;
    // Half the first segment does not fit a whole number of metres.
    QTest::newRow("first segment 1e12 m, total 20 m") << 3 << TDoubles{1e12, -1e12 + 20} << TDoubles{1000, 1000}
                                                      << true;
    QTest::newRow("layout ending before its start") << 3 << TDoubles{5, -10} << TDoubles{1000, 1000} << true;

    // Both ways fail.
    QTest::newRow("segment time 0") << 4 << TDoubles{5, 5, 5} << TDoubles{1000, 0, 1000} << false;
    QTest::newRow("segment 0 m in 0 ms") << 3 << TDoubles{5, 0} << TDoubles{1000, 0} << false;
    QTest::newRow("distance NaN") << 3 << TDoubles{5, kNaN} << TDoubles{1000, 1000} << false;
    QTest::newRow("distance infinite") << 3 << TDoubles{kInf, 5} << TDoubles{1000, 1000} << false;
    QTest::newRow("time NaN") << 3 << TDoubles{5, 5} << TDoubles{kNaN, 1000} << false;
    QTest::newRow("time infinite") << 3 << TDoubles{5, 5} << TDoubles{1000, -kInf} << false;
    // 1e306 m in 1 ms: a speed beyond the largest double.
    QTest::newRow("speed overflows") << 2 << TDoubles{1e306} << TDoubles{1} << false;
}

void TestMotionCurves::failures()
{
    QFETCH(int, reflectors);
    QFETCH(TDoubles, d);
    QFETCH(TDoubles, tauMs);
    QFETCH(bool, segmentsOk);
    TLSResult r;
    Fill(r, d, tauMs);
    r.ReflectorCount = reflectors;
    TMotionCurves curves;

    TSegmentValues segments;
    QCOMPARE(curves.CalcSegmentValues(r, segments), segmentsOk);
    if (!segmentsOk) {
        QVERIFY(segments.Segments.empty());
        QCOMPARE(segments.TotalDistance, 0.0);
    }

    TSmoothedCurves out;
    QVERIFY(!curves.CalcSmoothedCurves(r, out));
    QVERIFY(out.Time.empty());
    QVERIFY(out.Velocity.empty());
    QVERIFY(out.Acceleration.empty());
    QVERIFY(out.Difference.empty());
    QCOMPARE(out.TotalDistance, 0.0);
    QCOMPARE(out.TotalTime, 0.0);
}

void TestMotionCurves::scopes()
{
    TLSResult r;
    Fill(r, {5, 5, 5, 5, 5}, {1000, 800, 700, 800, 1000});
    TMotionCurves curves;
    TSmoothedCurves all;
    QVERIFY(curves.CalcSmoothedCurves(r, all, TSmoothedScope::ssAll));

    TSmoothedCurves out;
    QVERIFY(curves.CalcSmoothedCurves(r, out, TSmoothedScope::ssTimeVelocity));
    QCOMPARE(out.Time.size(), all.Time.size());
    QCOMPARE(out.Velocity.size(), all.Velocity.size());
    QCOMPARE(out.Velocity.back().V, all.Velocity.back().V);
    QVERIFY(out.Acceleration.empty());
    QCOMPARE(out.DifferenceState, TDifferenceState::dsNotComputed);
    QCOMPARE(out.TotalTime, all.TotalTime);

    QVERIFY(curves.CalcSmoothedCurves(r, out, TSmoothedScope::ssAcceleration));
    QCOMPARE(out.Acceleration.size(), all.Acceleration.size());
    QCOMPARE(out.Acceleration.back().A, all.Acceleration.back().A);
    QVERIFY(out.Difference.empty());
    QCOMPARE(out.DifferenceState, TDifferenceState::dsNotComputed);

    // A dip fails also where only the time is asked for.
    TLSResult dip;
    Fill(dip, {5, 5, 5}, {1000, 10, 1000});
    QVERIFY(!curves.CalcSmoothedCurves(dip, out, TSmoothedScope::ssTimeVelocity));
    QVERIFY(out.Time.empty());
}

// One object and one output serve a whole redraw: a failed measurement
// between two good ones changes neither of them.
void TestMotionCurves::failureLeavesNoTrace()
{
    TLSResult good, bad;
    Fill(good, {5, 5, 5, 5, 5}, {1000, 800, 700, 800, 1000});
    Fill(bad, {5, 5, 5}, {1000, 0, 1000});
    TMotionCurves fresh, reused;
    TSmoothedCurves expected, out;
    QVERIFY(fresh.CalcSmoothedCurves(good, expected));

    QVERIFY(reused.CalcSmoothedCurves(good, out));
    QVERIFY(!reused.CalcSmoothedCurves(bad, out));
    QVERIFY(out.Time.empty());
    QVERIFY(out.Difference.empty());
    QVERIFY(reused.CalcSmoothedCurves(good, out));
    QCOMPARE(out.Time.size(), expected.Time.size());
    QCOMPARE(out.Difference.size(), expected.Difference.size());
    for (std::size_t k = 0; k < out.Difference.size(); ++k) {
        QCOMPARE(out.Difference[k].U, expected.Difference[k].U);
        QCOMPARE(out.Difference[k].Value, expected.Difference[k].Value);
    }
    QCOMPARE(reused.BaseXv(), fresh.BaseXv());

    TSegmentValues segments;
    QVERIFY(reused.CalcSegmentValues(good, segments));
    QVERIFY(!reused.CalcSegmentValues(bad, segments));
    QVERIFY(segments.Segments.empty());
    QVERIFY(reused.CalcSegmentValues(good, segments));
    QCOMPARE(segments.Segments.size(), std::size_t(5));
}

// A first segment of 131072 m (a damaged file) and 45 of 5 m: within the
// bound on samples, its speeds rise and fall in turn over 650 000 pairs.
// Handed to ALGLIB's linear builder in that order, they were sorted there in
// quadratic time and the redraw stood still for many minutes; this test
// then ran into its time limit.
void TestMotionCurves::longLayoutEnds()
{
    TDoubles d{131072}, tauMs{1000};
    for (int i = 0; i < 45; ++i) {
        d << 5;
        tauMs << 1000;
    }
    TLSResult r;
    Fill(r, d, tauMs);
    TMotionCurves curves;
    TSmoothedCurves c;
    QVERIFY(curves.CalcSmoothedCurves(r, c));
    QCOMPARE(c.Time.size(), std::size_t(131297 * 5 + 1));
    QVERIFY(curves.vHiX().size() + curves.vLoX().size() > 600000);
    QVERIFY(c.DifferenceState == TDifferenceState::dsDone || c.DifferenceState == TDifferenceState::dsFailed);
}

// The reference spline itself: a parabola has the same second derivative
// everywhere, so the spline with parabolic ends through any of its points
// is the parabola, between the knots and beyond them.
void TestMotionCurves::referenceSpline()
{
    const auto parabola = [](double x) { return 0.3 * x * x - x + 2.0; };
    std::vector<double> x{0, 1.5, 4, 5, 9, 10}, y;
    for (double k : x)
        y.push_back(parabola(k));
    const CurveReference::TCubic spline(x, y);
    for (double at : {-1.0, 0.0, 0.7, 4.0, 4.6, 8.2, 10.0, 10.4})
        QVERIFY2(Near(spline(at), parabola(at)), qPrintable(QString::number(at)));
    const CurveReference::TCubic line({2, 6}, {1, 3});
    QVERIFY(Near(line(4), 2));
    QVERIFY(Near(line(8), 4));
}

void TestMotionCurves::referenceValues_data()
{
    QTest::addColumn<TDoubles>("d");
    QTest::addColumn<TDoubles>("tauMs");
    QTest::addColumn<TDifferenceState>("state");

    QTest::newRow("default layout, up then down") << TDoubles{5, 5, 5, 5, 5} << TDoubles{1000, 800, 700, 800, 1000}
                                                  << TDifferenceState::dsDone;
    QTest::newRow("default layout, speeding up") << TDoubles{5, 5, 5, 5, 5} << TDoubles{1200, 1000, 900, 850, 820}
                                                 << TDifferenceState::dsTooFewPairs;
    // Knots every 4 m (first segment 7 m), speeds 3.3, 4.4, 4.7, 4.3, 3.9 m/s.
    QTest::newRow("uneven layout") << TDoubles{3, 7, 4.5, 10, 5.5} << TDoubles{900, 1600, 950, 2300, 1400}
                                   << TDifferenceState::dsDone;
    // 12.5 m: the first pass ends beyond the layout, outside the knots.
    QTest::newRow("end 12.5 m") << TDoubles{5, 5, 2.5} << TDoubles{1100, 900, 520} << TDifferenceState::dsDone;
    // A run on a slope, whole milliseconds: steep start, flat end.
    TLSResult glide;
    FillRun60(glide, 0.05);
    TDoubles d, tau;
    for (int j = 0; j < glide.SegmentCount(); ++j) {
        d << glide.ReflectorDistances[std::size_t(j)];
        tau << glide.ReflectorTimesMs[std::size_t(j)];
    }
    QTest::newRow("60 m glide") << d << tau << TDifferenceState::dsDone;
}

// Every time, velocity and acceleration sample, both pair sets and the
// difference curve agree with the reference computation.
void TestMotionCurves::referenceValues()
{
    QFETCH(TDoubles, d);
    QFETCH(TDoubles, tauMs);
    QFETCH(TDifferenceState, state);
    TLSResult r;
    Fill(r, d, tauMs);
    const CurveReference::TCurves ref = CurveReference::Compute(r);
    QVERIFY(ref.Ok);
    TMotionCurves curves;
    TSmoothedCurves out;
    QVERIFY(curves.CalcSmoothedCurves(r, out));
    QCOMPARE(out.DifferenceState, state);
    QCOMPARE(ref.HasDifference, state == TDifferenceState::dsDone);

    const auto list = [](const std::vector<double> &A) { return TDoubles(A.begin(), A.end()); };
    TDoubles tx, tt, vx, vv, ax, av, aa, du, dv;
    for (const TTimeSample &s : out.Time)
        {
        tx << s.X;
        tt << s.T;
    }
    for (const TVelocitySample &s : out.Velocity)
        {
        vx << s.X;
        vv << s.V;
    }
    for (const TAccelerationSample &s : out.Acceleration)
        {
        ax << s.X;
        av << s.V;
        aa << s.A;
    }
    for (const TDifferenceSample &s : out.Difference)
        {
        du << s.U;
        dv << s.Value;
    }
    TDoubles rax, rav, raa;
    for (const CurveReference::TAcceleration &s : ref.Acceleration)
        {
        rax << s.X;
        rav << s.V;
        raa << s.A;
    }

    QCOMPARE(Compare(tx, list(ref.TimeX)), QString());
    QCOMPARE(Compare(tt, list(ref.TimeT)), QString());
    QCOMPARE(Compare(vx, list(ref.VelocityX)), QString());
    QCOMPARE(Compare(vv, list(ref.VelocityV)), QString());
    QCOMPARE(Compare(list(curves.BaseXv()), list(ref.KnotX)), QString());
    QCOMPARE(Compare(list(curves.BaseYv()), list(ref.KnotV)), QString());
    QCOMPARE(Compare(ax, rax), QString());
    QCOMPARE(Compare(av, rav), QString());
    QCOMPARE(Compare(aa, raa), QString());
    QCOMPARE(Compare(list(curves.vHiX()), list(ref.HiV)), QString());
    QCOMPARE(Compare(list(curves.vHiY()), list(ref.HiA)), QString());
    QCOMPARE(Compare(list(curves.vLoX()), list(ref.LoV)), QString());
    QCOMPARE(Compare(list(curves.vLoY()), list(ref.LoA)), QString());
    QCOMPARE(Compare(du, list(ref.DifferenceU)), QString());
    QCOMPARE(Compare(dv, list(ref.DifferenceValue)), QString());
    if (state == TDifferenceState::dsDone)
        QCOMPARE(out.Difference.size(), std::size_t(99));
}

QTEST_GUILESS_MAIN(TestMotionCurves)
#include "tst_MotionCurves.moc"
