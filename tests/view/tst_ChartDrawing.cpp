// What the chart draws for one measurement in every graph mode, sub-mode,
// with and without smoothing and with time or distance along X.
#include "SampleRuns.h"

#include "storage/LSResult.h"
#include "view/ChartDrawing.h"

#include <QtTest>

#include <cmath>

using TPoints = QList<QPointF>;
// Registering the enum lets TLSGraphMode serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(TLSGraphMode)

namespace {

// Absolute tolerance, shared by Same and by the bottom-axis maximum check in modes.
constexpr double kTol = 1e-9;

// 25 m in five segments of 5 m; the run speeds up to the middle and slows
// down again: segments of 1.5, 1.2, 1.0, 1.1 and 1.3 s.
void FillRun(TLSResult &R)
{
    R.Descr = QStringLiteral("Лыжа 1");
    // Six reflectors bound five segments, so only indexes 0 to 4 of the distance and time arrays
    // are filled.
    R.ReflectorCount = 6;
    // These sum to 6100 ms, which is where the 6.1 s bottom maximum in the time-axis rows comes
    // from.
    const double times[] = {1500, 1200, 1000, 1100, 1300};
    for (int j = 0; j < 5; ++j) {
        R.ReflectorDistances[std::size_t(j)] = 5.0;
        R.ReflectorTimesMs[std::size_t(j)] = times[j];
    }
}

// Session bests at the end of each segment and over each segment, s.
TLSSessionReflectorStats Bests()
{
    // In seconds and indexed by segment. For example, the last segment ends 6.1 − 5.9 = 0.2 s
    // behind the best total.
    const double finals[] = {1.4, 2.6, 3.6, 4.7, 5.9};
    const double segments[] = {1.4, 1.1, 0.95, 1.0, 1.2};
    TLSSessionReflectorStats s(5);
    for (std::size_t j = 0; j < 5; ++j)
        s[j] = {finals[j], segments[j]};
    return s;
}

// Cumulative distance in metres at the end of each segment, matching the five 5 m segments of
// FillRun.
const double D[] = {5, 10, 15, 20, 25};
// Cumulative time in seconds, the running sum of Tau: 1.5, then 1.5 + 1.2 = 2.7, and so on.
const double T[] = {1.5, 2.7, 3.7, 4.8, 6.1};
const double Tau[] = {1.5, 1.2, 1.0, 1.1, 1.3};
double V(int j)
{
    // Mean speed over segment j; for example, V(0) = 5 / 1.5 ≈ 3.333 m/s and V(2) = 5.0 m/s.
    return 5.0 / Tau[j];
}
double A(int j)
{
    // The change in mean speed from the previous segment, divided by this segment's time; the
    // first segment has no predecessor and gets 0. For example, A(1) = (4.1667 − 3.3333) / 1.2 ≈
    // 0.694.
    return j == 0 ? 0.0 : (V(j) - V(j - 1)) / Tau[j];
}

// Builds the expected unsmoothed points, one per segment. AFromZero prepends the origin, so the
// time curves have six points and the speed curves five.
TPoints Segments(const std::function<QPointF(int)> &APoint, bool AFromZero = false)
{
    TPoints p;
    if (AFromZero)
        p << QPointF(0, 0);
    for (int j = 0; j < 5; ++j)
        p << APoint(j);
    return p;
}

// The time sub-mode goes to FTimeGraphMode and the acceleration sub-mode to FAccMode; modes()
// zeroes whichever one the chosen graph mode does not use.
TChartModes Modes(TLSGraphMode AMode, int ATimeSub, int AAccSub, bool ASpline, bool ATimeAxis)
{
    TChartModes m;
    m.FGraphMode = AMode;
    m.FTimeGraphMode = ATimeSub;
    m.FAccMode = AAccSub;
    m.FSplineMode = ASpline;
    m.FXAxisTimeMode = ATimeAxis;
    return m;
}

bool Same(double A, double B)
{
    // NaN matches NaN, so an expected gap compares equal to a drawn gap. Any other pair must agree
    // within kTol.
    return (std::isnan(A) && std::isnan(B)) || std::fabs(A - B) <= kTol;
}

QString Compare(const std::vector<QPointF> &AActual, const TPoints &AExpected)
{
    // Sizes are checked first so the loop below never indexes past the end of the actual points.
    if (qsizetype(AActual.size()) != AExpected.size())
        return QStringLiteral("%1 points, expected %2").arg(AActual.size()).arg(AExpected.size());
    for (qsizetype i = 0; i < AExpected.size(); ++i) {
        const QPointF &a = AActual[std::size_t(i)];
        const QPointF &e = AExpected[i];
        // Only the first differing point is reported, printed with 17 significant digits so that
        // values differing past kTol do not print alike.
        if (!Same(a.x(), e.x()) || !Same(a.y(), e.y()))
            return QStringLiteral("point %1 is (%2, %3), expected (%4, %5)")
                .arg(i).arg(a.x(), 0, 'g', 17).arg(a.y(), 0, 'g', 17).arg(e.x(), 0, 'g', 17).arg(e.y(), 0, 'g', 17);
    }
    // An empty string means a match; tests compare against QString() so that a failure prints this
    // text.
    return QString();
}

} // namespace

// Each private slot is one test, and each slot ending in _data supplies the rows for the slot of
// the same name.
class TestChartDrawing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startState();
    void modes_data();
    void modes();
    void gapAtThirty_data();
    void gapAtThirty();
    void failureEmptiesOnlyTheLine_data();
    void failureEmptiesOnlyTheLine();
    void damagedRunDrawsNothing_data();
    void damagedRunDrawsNothing();
    void relativeBeyondTheBests();
    void unnamedMeasurement();
    void noDifferenceCurve();
    void lastMeasurementLeavesAxes();
};

// A drawing that has drawn nothing yet already has its distance title along the bottom, and has no
// left title, no reflector lines and no points.
void TestChartDrawing::startState()
{
    TChartDrawing d;
    QCOMPARE(d.Axes().Bottom.Title, QStringLiteral("Расстояние, м"));
    QVERIFY(d.Axes().Left.Title.isEmpty());
    QVERIFY(d.ReflectorLines().empty());
    QVERIFY(d.Line().Points.empty());
}

void TestChartDrawing::modes_data()
{
    QTest::addColumn<TLSGraphMode>("mode");
    QTest::addColumn<int>("sub"); // sub-mode of the selected mode
    QTest::addColumn<bool>("spline");
    QTest::addColumn<bool>("timeAxis");
    QTest::addColumn<TPoints>("points");
    QTest::addColumn<QString>("bottomTitle");
    QTest::addColumn<bool>("bottomAuto");
    QTest::addColumn<double>("bottomMax");
    QTest::addColumn<QString>("leftTitle");
    QTest::addColumn<bool>("reflectorLines");

    const auto time = TLSGraphMode::gmTime;
    const auto velo = TLSGraphMode::gmVelocity;
    const auto acc = TLSGraphMode::gmAcceleration;
    const QString dist = QStringLiteral("Расстояние, м");
    const QString secs = QStringLiteral("Время, с");
    const QString speed = QStringLiteral("Скорость, м/с");
    const QString behind = QStringLiteral("Время от мин., с");
    const QString behindSegment = QStringLiteral("Время от мин. на уч., c");
    // The title ends in the Latin c, unlike the Cyrillic letter in the other titles, and the
    // expected string must match it exactly.
    QVERIFY(behindSegment.endsWith(QChar(0x0063))); // a Latin c
    const QString none;

    // Without smoothing: one point per segment.
    QTest::newRow("time, absolute") << time << 0 << false << false
                                    << Segments([](int j) { return QPointF(D[j], T[j]); }, true)
                                    << dist << false << 25.0 << secs << true;
    // Points are the cumulative time minus the best total at that reflector; for example, 1.5 −
    // 1.4 = 0.1 at 5 m.
    QTest::newRow("time, behind best total") << time << 1 << false << false
                                             << Segments([](int j) { return QPointF(D[j], T[j] - Bests()[j].MinFinalTime); }, true)
                                             << dist << false << 25.0 << behind << true;
    // Points are this segment's time minus the best for that segment; for example, 1.0 − 0.95 =
    // 0.05 at 15 m.
    QTest::newRow("time, behind best segment") << time << 2 << false << false
                                               << Segments([](int j) { return QPointF(D[j], Tau[j] - Bests()[j].MinSegmentTime); }, true)
                                               << dist << false << 25.0 << behindSegment << true;
    // With the time axis on, the axes swap: time runs along the bottom up to 6.1 s and distance
    // goes up the left. All three sub-modes give the same absolute points, and there are no
    // reflector lines.
    for (int sub : {0, 1, 2})
        QTest::addRow("time %d, time axis", sub) << time << sub << false << true
                                                 << Segments([](int j) { return QPointF(T[j], D[j]); }, true)
                                                 << secs << false << 6.1 << dist << false;
    // Speed is placed at the middle of its segment, so the first point is (2.5, 3.333). There is
    // no origin point and no left title.
    QTest::newRow("velocity") << velo << 0 << false << false
                              << Segments([](int j) { return QPointF(D[j] - 2.5, V(j)); })
                              << dist << false << 25.0 << none << true;
    // Along time, each speed sits at the segment's middle time; for example, 1.5 − 0.75 = 0.75 s.
    QTest::newRow("velocity, time axis") << velo << 0 << false << true
                                         << Segments([](int j) { return QPointF(T[j] - Tau[j] / 2, V(j)); })
                                         << secs << false << 6.1 << none << false;
    // Acceleration is placed at the segment's end distance, and the first point has acceleration
    // 0.
    QTest::newRow("acceleration") << acc << 0 << false << false
                                  << Segments([](int j) { return QPointF(D[j], A(j)); })
                                  << dist << false << 25.0 << none << true;
    QTest::newRow("acceleration, time axis") << acc << 0 << false << true
                                             << Segments([](int j) { return QPointF(T[j], A(j)); })
                                             << secs << false << 6.1 << none << false;
    // Sub-modes 1 and 2 both plot acceleration over speed with an automatic speed axis, whether or
    // not the time axis is on. The 0.0 maximum is never checked because the axis is automatic.
    for (int sub : {1, 2})
        for (bool timeAxis : {false, true})
            QTest::addRow("acceleration %d%s", sub, timeAxis ? ", time axis" : "")
                << acc << sub << false << timeAxis << Segments([](int j) { return QPointF(V(j), A(j)); })
                << speed << true << 0.0 << none << false;

    // With smoothing: the samples of the curves.
    TLSResult r;
    FillRun(r);
    TMotionCurves curves;
    TSmoothedCurves c;
    // The expected smoothed points are taken from the same curve calculation, so these rows check
    // what is drawn from the samples, not the smoothing itself.
    QVERIFY(curves.CalcSmoothedCurves(r, c));
    QCOMPARE(c.DifferenceState, TDifferenceState::dsDone);
    TPoints times, velocities, byDistance, bySpeed, difference;
    for (const TTimeSample &s : c.Time)
        times << QPointF(s.X, s.T);
    for (const TVelocitySample &s : c.Velocity)
        velocities << QPointF(s.X, s.V);
    for (const TAccelerationSample &s : c.Acceleration) {
        byDistance << QPointF(s.X, s.A);
        bySpeed << QPointF(s.V, s.A);
    }
    for (const TDifferenceSample &s : c.Difference)
        difference << QPointF(s.U, s.Value);
    // The origin is the first of the 126 time samples, and the difference curve has 99 samples.
    QCOMPARE(times.size(), 126);
    QCOMPARE(times.first(), QPointF(0, 0));
    QCOMPARE(difference.size(), 99);

    // Absolute time in every sub-mode, under the sub-mode's title.
    QTest::newRow("smoothed time") << time << 0 << true << false << times << dist << false << 25.0 << secs << true;
    QTest::newRow("smoothed time, behind best total") << time << 1 << true << false << times << dist << false << 25.0 << behind << true;
    QTest::newRow("smoothed time, behind best segment") << time << 2 << true << false << times << dist << false << 25.0 << behindSegment << true;
    QTest::newRow("smoothed velocity") << velo << 0 << true << false << velocities << dist << false << 25.0 << none << true;
    QTest::newRow("smoothed acceleration") << acc << 0 << true << false << byDistance << dist << false << 25.0 << none << true;
    // Over speed, each acceleration sample is drawn at its own speed.
    QTest::newRow("smoothed acceleration over speed") << acc << 1 << true << false << bySpeed << speed << true << 0.0 << none << false;
    // Sub-mode 2 draws the difference samples as (U, Value) under the speed title.
    QTest::newRow("smoothed difference curve") << acc << 2 << true << false << difference << speed << true << 0.0 << none << false;
}

void TestChartDrawing::modes()
{
    QFETCH(TLSGraphMode, mode);
    QFETCH(int, sub);
    QFETCH(bool, spline);
    QFETCH(bool, timeAxis);
    QFETCH(TPoints, points);
    QFETCH(QString, bottomTitle);
    QFETCH(bool, bottomAuto);
    QFETCH(double, bottomMax);
    QFETCH(QString, leftTitle);
    QFETCH(bool, reflectorLines);
    const bool accMode = mode == TLSGraphMode::gmAcceleration;
    // The single "sub" column feeds FAccMode in acceleration mode and FTimeGraphMode otherwise.
    const TChartModes modes = Modes(mode, accMode ? 0 : sub, accMode ? sub : 0, spline, timeAxis);

    TLSResult r;
    FillRun(r);
    TChartDrawing d;
    // The last argument is the measurement number. It only shows in the title when Descr is empty,
    // as in unnamedMeasurement.
    QVERIFY(d.DrawResult(r, spline, modes, Bests(), 1));
    QCOMPARE(d.Line().Title, QStringLiteral("Лыжа 1"));
    QCOMPARE(Compare(d.Line().Points, points), QString());

    const TChartAxis &bottom = d.Axes().Bottom;
    QCOMPARE(bottom.Title, bottomTitle);
    QCOMPARE(bottom.AutoMinimum, bottomAuto);
    QCOMPARE(bottom.AutoMaximum, bottomAuto);
    // A fixed bottom axis must run from 0 to the expected maximum; an automatic one has no bounds
    // to check.
    if (!bottomAuto) {
        QCOMPARE(bottom.Minimum, 0.0);
        QVERIFY2(std::fabs(bottom.Maximum - bottomMax) < kTol, qPrintable(QString::number(bottom.Maximum)));
    }
    QCOMPARE(d.Axes().Left.Title, leftTitle);
    QVERIFY(d.Axes().Left.AutoMaximum);
    // There is one line per reflector, at 0 m and at each cumulative distance.
    if (reflectorLines)
        QCOMPARE(d.ReflectorLines(), std::vector<double>({0, 5, 10, 15, 20, 25}));
    else
        QVERIFY(d.ReflectorLines().empty());
}

void TestChartDrawing::gapAtThirty_data()
{
    QTest::addColumn<TLSGraphMode>("mode");
    QTest::addColumn<int>("accSub");
    QTest::newRow("velocity") << TLSGraphMode::gmVelocity << 0;
    QTest::newRow("acceleration") << TLSGraphMode::gmAcceleration << 0;
    QTest::newRow("acceleration over speed") << TLSGraphMode::gmAcceleration << 1;
}

// A run far too fast for a slope in its middle: smoothed values of 30 or
// more are gaps at the sample's distance, the rest are drawn.
void TestChartDrawing::gapAtThirty()
{
    QFETCH(TLSGraphMode, mode);
    QFETCH(int, accSub);
    TLSResult r;
    r.ReflectorCount = 6;
    // 5 m in 200 ms is 25 m/s, and in 140 ms about 35.7 m/s, so the middle samples cross 30.
    const double times[] = {200, 160, 140, 160, 200}; // 25 to 36 m/s
    for (int j = 0; j < 5; ++j) {
        r.ReflectorDistances[std::size_t(j)] = 5.0;
        r.ReflectorTimesMs[std::size_t(j)] = times[j];
    }
    TMotionCurves curves;
    TSmoothedCurves c;
    QVERIFY(curves.CalcSmoothedCurves(r, c, TSmoothedScope::ssAcceleration));
    TPoints expected;
    // A value whose magnitude is 30 or more becomes a NaN at the sample's distance X, even over
    // speed, where drawn points use V as X.
    if (mode == TLSGraphMode::gmVelocity) {
        for (const TVelocitySample &s : c.Velocity)
            expected << (std::fabs(s.V) < 30 ? QPointF(s.X, s.V) : QPointF(s.X, qQNaN()));
    } else {
        for (const TAccelerationSample &s : c.Acceleration)
            expected << (std::fabs(s.A) < 30 ? QPointF(accSub == 0 ? s.X : s.V, s.A) : QPointF(s.X, qQNaN()));
    }
    const qsizetype gaps = std::count_if(expected.begin(), expected.end(), [](const QPointF &p) { return std::isnan(p.y()); });
    // At least one gap and at least one drawn point, so both branches above are exercised.
    QVERIFY(gaps > 0 && gaps < expected.size());

    TChartDrawing d;
    // No session bests are passed; these modes draw without them.
    QVERIFY(d.DrawResult(r, true, Modes(mode, 0, accSub, true, false), {}, 1));
    QCOMPARE(Compare(d.Line().Points, expected), QString());
}

void TestChartDrawing::failureEmptiesOnlyTheLine_data()
{
    QTest::addColumn<bool>("spline");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("timeMs");
    QTest::newRow("segment time 0") << false << 5.0 << 0.0;
    QTest::newRow("segment time 0, smoothed") << true << 5.0 << 0.0;
    // A zero-length segment is only listed smoothed; the unsmoothed case is not part of this set.
    QTest::newRow("segment of 0 m, smoothed") << true << 0.0 << 1000.0;
}

// A measurement that cannot be drawn leaves its line empty and the axes as
// the measurement before left them, apart from the bottom axis starting at
// 0; there are no reflector lines.
void TestChartDrawing::failureEmptiesOnlyTheLine()
{
    QFETCH(bool, spline);
    QFETCH(double, length);
    QFETCH(double, timeMs);
    TChartDrawing d;
    TLSResult good;
    FillRun(good);
    const TChartModes overSpeed = Modes(TLSGraphMode::gmAcceleration, 0, 1, spline, false);
    // A good run is drawn first so that the failing draw has axes to leave behind.
    QVERIFY(d.DrawResult(good, spline, overSpeed, Bests(), 1));
    QVERIFY(!d.Line().Points.empty());
    QVERIFY(d.Axes().Bottom.AutoMinimum);

    TLSResult bad;
    FillRun(bad);
    bad.ReflectorDistances[2] = length;
    bad.ReflectorTimesMs[2] = timeMs;
    // The third segment is spoiled. DrawResult returns false, empties the points and still sets
    // the title.
    QVERIFY(!d.DrawResult(bad, spline, overSpeed, Bests(), 2));
    QVERIFY(d.Line().Points.empty());
    QCOMPARE(d.Line().Title, QStringLiteral("Лыжа 1"));
    QCOMPARE(d.Axes().Bottom.Title, QStringLiteral("Скорость, м/с"));
    // The only axis change on failure: the bottom minimum is pinned at 0 and the maximum stays
    // automatic.
    QVERIFY(!d.Axes().Bottom.AutoMinimum);
    QCOMPARE(d.Axes().Bottom.Minimum, 0.0);
    QVERIFY(d.Axes().Bottom.AutoMaximum);

    // Along distance the reflector lines of the good run go with the bad one.
    const TChartModes time = Modes(TLSGraphMode::gmTime, 0, 0, spline, false);
    QVERIFY(d.DrawResult(good, spline, time, Bests(), 1));
    QCOMPARE(d.ReflectorLines().size(), std::size_t(6));
    // The six reflector lines from the good draw are cleared by the failing one.
    QVERIFY(!d.DrawResult(bad, spline, time, Bests(), 2));
    QVERIFY(d.ReflectorLines().empty());
    QVERIFY(d.Line().Points.empty());
}

void TestChartDrawing::damagedRunDrawsNothing_data()
{
    QTest::addColumn<bool>("spline");
    QTest::newRow("segments") << false;
    QTest::newRow("smoothed") << true;
}

// A damaged run, even with values that could be drawn, gets no line and no
// reflector lines.
void TestChartDrawing::damagedRunDrawsNothing()
{
    QFETCH(bool, spline);
    TChartDrawing d;
    TLSResult good;
    FillRun(good);
    const TChartModes time = Modes(TLSGraphMode::gmTime, 0, 0, spline, false);
    QVERIFY(d.DrawResult(good, spline, time, Bests(), 1));
    TLSResult damaged;
    FillRun(damaged);
    damaged.ReflectorTimesMs[4] = 1e300;
    // The Damaged flag alone makes the draw fail, even though the times are finite.
    damaged.Damaged = true;
    QVERIFY(!d.DrawResult(damaged, spline, time, Bests(), 2));
    QVERIFY(d.Line().Points.empty());
    QVERIFY(d.ReflectorLines().empty());
}

// A run with more segments than the bests hold (recorded after a session
// was loaded empty) has no line behind the best; smoothed, it draws
// absolute time.
void TestChartDrawing::relativeBeyondTheBests()
{
    TLSResult r;
    FillRun(r);
    TLSSessionReflectorStats shorter = Bests();
    // Four bests now cover only four of the five segments.
    shorter.resize(4);
    TChartDrawing d;
    for (int sub : {1, 2}) {
        // Unsmoothed, a relative sub-mode fails with too few bests and again with none.
        QVERIFY(!d.DrawResult(r, false, Modes(TLSGraphMode::gmTime, sub, 0, false, false), shorter, 1));
        QVERIFY(d.Line().Points.empty());
        QVERIFY(!d.DrawResult(r, false, Modes(TLSGraphMode::gmTime, sub, 0, false, false), {}, 1));
        // Smoothed, the same sub-modes succeed without bests and draw the 126 absolute time
        // samples.
        QVERIFY(d.DrawResult(r, true, Modes(TLSGraphMode::gmTime, sub, 0, true, false), {}, 1));
        QCOMPARE(d.Line().Points.size(), std::size_t(126));
    }
    // Absolute time needs no bests.
    QVERIFY(d.DrawResult(r, false, Modes(TLSGraphMode::gmTime, 0, 0, false, false), {}, 1));
    // Six points: the origin plus one per segment.
    QCOMPARE(d.Line().Points.size(), std::size_t(6));
}

void TestChartDrawing::unnamedMeasurement()
{
    TLSResult r;
    FillRun(r);
    r.Descr.clear();
    TChartDrawing d;
    // With default modes and an empty Descr, the title is built from the measurement number.
    QVERIFY(d.DrawResult(r, true, TChartModes(), {}, 3));
    QCOMPARE(d.Line().Title, QStringLiteral("Измер. №3"));
    // A failing one is titled all the same.
    r.ReflectorTimesMs[0] = 0;
    // A first segment time of 0 makes the draw fail, yet the title still takes the new number 12.
    QVERIFY(!d.DrawResult(r, true, TChartModes(), {}, 12));
    QCOMPARE(d.Line().Title, QStringLiteral("Измер. №12"));
}

// A run that only speeds up has no slow-down pairs: no difference curve,
// but the view is drawn (axes over speed), not failed.
void TestChartDrawing::noDifferenceCurve()
{
    TLSResult r;
    FillRun25(r, 0.3);
    TChartDrawing d;
    // Sub-mode 2 is the difference curve. Success with no points tells "nothing to draw" apart
    // from a failure, which also leaves the line empty.
    QVERIFY(d.DrawResult(r, true, Modes(TLSGraphMode::gmAcceleration, 0, 2, true, false), {}, 1));
    QVERIFY(d.Line().Points.empty());
    QCOMPARE(d.Axes().Bottom.Title, QStringLiteral("Скорость, м/с"));
    QVERIFY(d.Axes().Bottom.AutoMaximum);
}

// With the time axis on, the bottom axis ends at the total time of the
// measurement drawn last.
void TestChartDrawing::lastMeasurementLeavesAxes()
{
    TLSResult fast, slow;
    FillRun25(fast, 0.26);
    FillRun25(slow, 0.36);
    QVERIFY(slow.FinalTimeMs > fast.FinalTimeMs);
    const TChartModes timeAxis = Modes(TLSGraphMode::gmTime, 0, 0, false, true);
    TChartDrawing d;
    QVERIFY(d.DrawResult(slow, false, timeAxis, {}, 1));
    // The slow run was drawn first, yet the maximum drops to the fast run's total, so the axis is
    // not kept as a running maximum.
    QVERIFY(d.DrawResult(fast, false, timeAxis, {}, 2));
    QCOMPARE(d.Axes().Bottom.Maximum, fast.FinalTimeMs / 1000.0);
    QVERIFY(d.DrawResult(slow, false, timeAxis, {}, 2));
    // Redrawing the slow run moves the maximum back to its own total time.
    QCOMPARE(d.Axes().Bottom.Maximum, slow.FinalTimeMs / 1000.0);
}

// Runs the tests with a QCoreApplication, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestChartDrawing)
#include "tst_ChartDrawing.moc"
