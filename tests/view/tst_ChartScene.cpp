// The whole chart of one view from every measurement: which runs set the
// axes and the reflector lines, what the relative-time views draw, and the
// titles of every view.
#include "analysis/ReflectorStat.h"
#include "storage/LSResult.h"
#include "view/ChartScene.h"

#include <QtTest>

#include <cmath>
#include <memory>

using TDoubles = QList<double>;

namespace {

// Tolerance for every comparison of computed doubles in this file: the axis maximum and each entry
// checked by Compare.
constexpr double kTol = 1e-9;

// A run: segment lengths (m), segment times (ms), shown or hidden.
struct TRun
{
    // Length of each segment in metres; entry j becomes reflector distance j of the record.
    TDoubles Distances;
    // Time of segment j in milliseconds, paired index by index with Distances.
    TDoubles TimesMs;
    // Copied into TLSResult::Active, which both CalcReflectorStat with srShown and the scene read
    // as the shown state.
    bool Shown = true;
    // Copied into Descr; left empty, the scene titles the line by position, as linesOfEveryRun
    // checks with "Измер. №1".
    QString Name;
};
using TRuns = QList<TRun>;

TRun Run(const TDoubles &ADistances, const TDoubles &ATimesMs, bool AShown = true, const QString &AName = {})
{
    // The fields are set in declaration order, so the arguments must keep that order.
    return {ADistances, ATimesMs, AShown, AName};
}

// 35 m in seven segments of 5 m, speeding up; AScale stretches the times.
TRun Run35(double AScale = 1.0, bool AShown = true)
{
    // The seven base times sum to 5940 ms, so Run35(1.2) ends at 7.128 s, the time-axis maximum
    // expected below.
    TDoubles t;
    for (double ms : {1000, 900, 850, 820, 800, 790, 780})
        t << ms * AScale;
    return Run(TDoubles(7, 5.0), t, AShown);
}

// 20 m in four segments of 5 m.
TRun Run20(double AScale = 1.0, bool AShown = true)
{
    // The four base times sum to 3570 ms; the run ends at 20 m, short of Run35's 35 m.
    TDoubles t;
    for (double ms : {1000, 900, 850, 820})
        t << ms * AScale;
    return Run(TDoubles(4, 5.0), t, AShown);
}

// 24 m in three segments of 8 m.
TRun Run24(bool AShown = true)
{
    // Reflectors at 8, 16 and 24 m, a layout distinct from the 5 m steps of Run35 and Run20.
    return Run({8, 8, 8}, {1600, 1500, 1450}, AShown);
}

// Owned keeps each record alive for the test, while List holds the raw pointers in run order that
// Draw and CalcReflectorStat take. A test may append nullptr to List or shrink it without freeing
// anything in Owned.
struct TRecords
{
    std::vector<std::unique_ptr<TLSResult>> Owned;
    std::vector<TLSResult *> List;

    explicit TRecords(const TRuns &ARuns)
    {
        for (const TRun &run : ARuns) {
            auto r = std::make_unique<TLSResult>();
            r->Descr = run.Name;
            // The reflector count is one more than the segment count, so Run35 gives 8 reflectors
            // for 7 segments.
            r->ReflectorCount = int(run.Distances.size()) + 1;
            for (int j = 0; j < run.Distances.size(); ++j) {
                r->ReflectorDistances[std::size_t(j)] = run.Distances[j];
                r->ReflectorTimesMs[std::size_t(j)] = run.TimesMs[j];
            }
            // Called only after every segment time is stored, so the final time is taken from the
            // filled record.
            r->RecalcFinalTimeMs();
            r->Active = run.Shown;
            // The pointer is taken before the move into Owned, which empties r.
            List.push_back(r.get());
            Owned.push_back(std::move(r));
        }
    }
};

// ASub goes to FTimeGraphMode only for gmTime and to FAccMode only for gmAcceleration; for
// gmVelocity it is dropped. For example, Modes(gmAcceleration, 2, true, false) selects the
// smoothed difference curve.
TChartModes Modes(TLSGraphMode AMode, int ASub, bool ASpline, bool ATimeAxis)
{
    TChartModes m;
    m.FGraphMode = AMode;
    if (AMode == TLSGraphMode::gmTime)
        m.FTimeGraphMode = ASub;
    if (AMode == TLSGraphMode::gmAcceleration)
        m.FAccMode = ASub;
    m.FSplineMode = ASpline;
    m.FXAxisTimeMode = ATimeAxis;
    return m;
}

// Positions from 0 through AEnd inclusive; the 1e-9 slack keeps AEnd despite rounding as steps add
// up. Steps(5, 35) gives 0, 5, …, 35, eight values.
TDoubles Steps(double AStep, double AEnd)
{
    TDoubles x;
    for (double p = 0; p <= AEnd + 1e-9; p += AStep)
        x << p;
    return x;
}

// An empty string means a match; otherwise the text names the first size or entry mismatch.
// QCOMPARE against QString() then prints that text on failure.
QString Compare(const std::vector<double> &AActual, const TDoubles &AExpected)
{
    if (int(AActual.size()) != AExpected.size())
        return QStringLiteral("%1 entries, expected %2").arg(AActual.size()).arg(AExpected.size());
    for (int i = 0; i < AExpected.size(); ++i)
        if (std::fabs(AActual[std::size_t(i)] - AExpected[i]) > kTol)
            return QStringLiteral("entry %1 is %2, expected %3").arg(i).arg(AActual[std::size_t(i)]).arg(AExpected[i]);
    return QString();
}

} // namespace

// Registered with Qt's meta-type system so that they can serve as QTest data columns.
Q_DECLARE_METATYPE(TRuns)
Q_DECLARE_METATYPE(TChartModes)

class TestChartScene : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void axesFromShownLines_data();
    void axesFromShownLines();
    void relativeTimeAsTitled_data();
    void relativeTimeAsTitled();
    void titles_data();
    void titles();
    void linesOfEveryRun();
};

// Each row gives the runs, the view, whether the bottom axis is left automatic, its expected fixed
// maximum (minimum is always 0), and the expected reflector lines.
void TestChartScene::axesFromShownLines_data()
{
    QTest::addColumn<TRuns>("runs");
    QTest::addColumn<TChartModes>("modes");
    QTest::addColumn<bool>("automatic"); // bottom axis follows the lines
    QTest::addColumn<double>("maximum");
    QTest::addColumn<TDoubles>("reflectors");

    const TChartModes timeSmoothed = Modes(TLSGraphMode::gmTime, 0, true, false);
    const TChartModes veloPlain = Modes(TLSGraphMode::gmVelocity, 0, false, false);
    const TChartModes veloOverTime = Modes(TLSGraphMode::gmVelocity, 0, false, true);
    const TChartModes accSmoothed = Modes(TLSGraphMode::gmAcceleration, 0, true, false);
    // Acceleration sub-mode 2 with smoothing on is the difference curve, as titled in titles_data.
    const TChartModes differenceCurve = Modes(TLSGraphMode::gmAcceleration, 2, true, false);

    // The hidden Run20 is last and also faster (scale 0.8), yet the bottom axis still ends at 35
    // m.
    QTest::newRow("a hidden 20 m run last does not cut the 35 m runs")
        << TRuns{Run35(), Run35(1.1), Run20(0.8, false)} << timeSmoothed << false << 35.0 << Steps(5, 35);
    QTest::newRow("a hidden 20 m run last, plain velocity")
        << TRuns{Run35(), Run35(1.1), Run20(0.8, false)} << veloPlain << false << 35.0 << Steps(5, 35);
    // Only Run20 is shown, so both the axis and the lines stop at 20 m, although the hidden run
    // reaches 35 m.
    QTest::newRow("a hidden longer run sets nothing")
        << TRuns{Run20(), Run35(0.9, false)} << timeSmoothed << false << 20.0 << Steps(5, 20);
    QTest::newRow("a shown 20 m run last does not cut the 35 m runs")
        << TRuns{Run35(), Run20()} << timeSmoothed << false << 35.0 << Steps(5, 35);
    // Every distinct layout shown keeps its reflectors.
    QTest::newRow("two layouts shown") << TRuns{Run24(), Run35()} << veloPlain << false << 35.0
                                       << TDoubles{0, 5, 8, 10, 15, 16, 20, 24, 25, 30, 35};
    // Run24 is hidden, so no lines appear at 8, 16 or 24 m.
    QTest::newRow("a hidden layout sets no reflector lines")
        << TRuns{Run35(), Run24(false)} << veloPlain << false << 35.0 << Steps(5, 35);
    // Along time: the slowest shown run (35 m at 1.2 times the base:
    // 5.94 s * 1.2 = 7.128 s), not the slower hidden one nor the last.
    QTest::newRow("time axis: slowest shown run")
        << TRuns{Run35(), Run35(1.2), Run35(1.5, false), Run20()} << veloOverTime << false << 7.128 << TDoubles{};
    // A segment time of 0 fails the last line: the others set the axes,
    // and the failed run's reflectors (8, 16, 24) are not drawn.
    QTest::newRow("a failed curve last leaves proper ranges")
        << TRuns{Run35(), Run35(1.1), Run({8, 8, 8}, {1600, 0, 1450})} << accSmoothed << false << 35.0
        << Steps(5, 35);
    // A run at constant speed has no difference curve: the speed axis
    // still follows the lines drawn.
    QTest::newRow("a failed difference curve last leaves the speed axis automatic")
        << TRuns{Run({5, 5, 5, 5, 5}, {1000, 800, 700, 800, 1000}), Run({5, 5, 5, 5, 5}, {1000, 1000, 1000, 1000, 1000})}
        << differenceCurve << true << 0.0 << TDoubles{};
    // With every run hidden, nothing fixes the bottom axis and no reflector line is drawn.
    QTest::newRow("nothing shown") << TRuns{Run35(1.0, false), Run20(1.0, false)} << timeSmoothed << true << 0.0
                                   << TDoubles{};
    // The only run is shown but has a zero time, so no line is drawn and the axis stays automatic.
    QTest::newRow("nothing drawn") << TRuns{Run({5, 5}, {1000, 0})} << veloPlain << true << 0.0 << TDoubles{};
}

void TestChartScene::axesFromShownLines()
{
    QFETCH(TRuns, runs);
    QFETCH(TChartModes, modes);
    QFETCH(bool, automatic);
    QFETCH(double, maximum);
    QFETCH(TDoubles, reflectors);
    TRecords records(runs);
    TChartScene scene;
    // The statistics come from the shown runs only, the same selection the scene is expected to
    // use for its axes.
    const TLSSessionReflectorStats stats = CalcReflectorStat(records.List, TStatRuns::srShown);
    scene.Draw(records.List, modes, stats);

    const TChartAxis &bottom = scene.Axes().Bottom;
    QCOMPARE(bottom.AutoMinimum, automatic);
    QCOMPARE(bottom.AutoMaximum, automatic);
    if (!automatic) {
        QCOMPARE(bottom.Minimum, 0.0);
        QVERIFY2(std::fabs(bottom.Maximum - maximum) < kTol, qPrintable(QString::number(bottom.Maximum, 'g', 17)));
    }
    // In every row the vertical axis stays automatic, whatever the view.
    QVERIFY(scene.Axes().Left.AutoMinimum && scene.Axes().Left.AutoMaximum);
    QCOMPARE(Compare(scene.ReflectorLines(), reflectors), QString());

    // A second drawing with the same object gives the same.
    scene.Draw(records.List, modes, stats);
    QCOMPARE(scene.Axes().Bottom, bottom);
    QCOMPARE(Compare(scene.ReflectorLines(), reflectors), QString());
}

void TestChartScene::relativeTimeAsTitled_data()
{
    QTest::addColumn<int>("sub");
    QTest::addColumn<bool>("smoothing");
    QTest::addColumn<TDoubles>("behind");
    QTest::addColumn<QString>("title");

    // Run 1: segments of 1.5, 1.2, 1.0, 1.1, 1.3 s (at reflectors 1.5, 2.7,
    // 3.7, 4.8, 6.1 s). Shown run 2: 1.4, 1.3, 0.95, 1.2, 1.2 s (1.4, 2.7,
    // 3.65, 4.85, 6.05 s). The hidden run 3 is faster everywhere and sets
    // no best. Bests at reflectors 1.4, 2.7, 3.65, 4.8, 6.05 s; over
    // segments 1.4, 1.2, 0.95, 1.1, 1.2 s. Run 1 lies behind them by:
    const TDoubles atReflectors{0, 0.1, 0, 0.05, 0, 0.05};
    // Point k is run 1's k-th segment time less the best time for that segment; point 0, at the
    // start, is 0. For example, point 5 is 1.3 − 1.2 = 0.1 s.
    const TDoubles overSegments{0, 0.1, 0, 0.05, 0, 0.1};
    const QString reflectorTitle = QStringLiteral("Время от мин., с");
    const QString segmentTitle = QStringLiteral("Время от мин. на уч., c");
    // Sub-mode 1 measures at the reflectors and sub-mode 2 over segments. Both smoothing settings
    // expect the same numbers, because these views are drawn unsmoothed.
    QTest::newRow("at reflectors, smoothing on") << 1 << true << atReflectors << reflectorTitle;
    QTest::newRow("at reflectors, smoothing off") << 1 << false << atReflectors << reflectorTitle;
    QTest::newRow("over segments, smoothing on") << 2 << true << overSegments << segmentTitle;
    QTest::newRow("over segments, smoothing off") << 2 << false << overSegments << segmentTitle;
}

// Under "Время от мин., с" the lines are the time behind the bests, with
// smoothing on too, and the bests come from the shown runs.
void TestChartScene::relativeTimeAsTitled()
{
    QFETCH(int, sub);
    QFETCH(bool, smoothing);
    QFETCH(TDoubles, behind);
    QFETCH(QString, title);
    TRecords records({Run(TDoubles(5, 5.0), {1500, 1200, 1000, 1100, 1300}),
                      Run(TDoubles(5, 5.0), {1400, 1300, 950, 1200, 1200}),
                      Run(TDoubles(5, 5.0), {900, 900, 900, 900, 900}, false)});
    const TChartModes modes = Modes(TLSGraphMode::gmTime, sub, smoothing, false);
    TChartScene scene;
    scene.Draw(records.List, modes, CalcReflectorStat(records.List, TStatRuns::srShown));

    // Smoothing is asked for in half the rows, yet it is neither applied nor reported as available
    // for these views. A non-empty hint is expected so that the user can be told why.
    QVERIFY(!scene.Smoothed());
    QVERIFY(!TChartScene::SmoothingAvailable(modes));
    QVERIFY(!TChartScene::SmoothingUnavailableHint().isEmpty());
    QCOMPARE(scene.Axes().Left.Title, title);
    const std::vector<QPointF> &points = scene.Lines()[0].Line.Points;
    QCOMPARE(int(points.size()), behind.size());
    for (int k = 0; k < behind.size(); ++k) {
        QVERIFY2(std::fabs(points[std::size_t(k)].x() - 5.0 * k) < kTol, qPrintable(QString::number(k)));
        QVERIFY2(std::fabs(points[std::size_t(k)].y() - behind[k]) < kTol,
                 qPrintable(QStringLiteral("%1: %2").arg(k).arg(points[std::size_t(k)].y())));
    }
}

// Each row names the bottom axis title, the left axis title and the view title expected for one
// mode set.
void TestChartScene::titles_data()
{
    QTest::addColumn<TChartModes>("modes");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("view");

    const QString distance = QStringLiteral("Расстояние, м");
    const QString time = QStringLiteral("Время, с");
    const QString speed = QStringLiteral("Скорость, м/с");
    const QString acceleration = QStringLiteral("Ускорение, м/с²");
    using G = TLSGraphMode;
    QTest::newRow("time, smoothed") << Modes(G::gmTime, 0, true, false) << distance << time
                                    << QStringLiteral("Время по расстоянию, сглажено");
    QTest::newRow("time, plain") << Modes(G::gmTime, 0, false, false) << distance << time
                                 << QStringLiteral("Время по расстоянию");
    // Along the time axis the plain time view swaps its axes: time at the bottom, distance on the
    // left.
    QTest::newRow("time over time axis") << Modes(G::gmTime, 0, false, true) << time << distance
                                         << QStringLiteral("Путь по времени");
    QTest::newRow("time behind best at reflectors, smoothing asked")
        << Modes(G::gmTime, 1, true, false) << distance << QStringLiteral("Время от мин., с")
        << QStringLiteral("Отставание от лучшего времени на отражателе");
    QTest::newRow("time behind best over segments")
        << Modes(G::gmTime, 2, false, false) << distance << QStringLiteral("Время от мин. на уч., c")
        << QStringLiteral("Отставание от лучшего времени на участке");
    // Asked for along the time axis, the relative-time view falls back to the path-over-time view,
    // and its title says why.
    QTest::newRow("time behind best, time axis")
        << Modes(G::gmTime, 1, false, true) << time << distance
        << QStringLiteral("Путь по времени (отставание от лучших строится только по расстоянию)");
    QTest::newRow("velocity, smoothed") << Modes(G::gmVelocity, 0, true, false) << distance << speed
                                        << QStringLiteral("Скорость по расстоянию, сглажено");
    QTest::newRow("velocity over time") << Modes(G::gmVelocity, 0, false, true) << time << speed
                                        << QStringLiteral("Скорость по времени");
    QTest::newRow("acceleration over distance") << Modes(G::gmAcceleration, 0, true, false) << distance << acceleration
                                                << QStringLiteral("Ускорение по расстоянию, сглажено");
    QTest::newRow("acceleration over time") << Modes(G::gmAcceleration, 0, false, true) << time << acceleration
                                            << QStringLiteral("Ускорение по времени");
    // Acceleration sub-mode 1 puts speed on the bottom axis instead of distance.
    QTest::newRow("acceleration over speed") << Modes(G::gmAcceleration, 1, false, false) << speed << acceleration
                                             << QStringLiteral("Ускорение по скорости");
    QTest::newRow("difference curve") << Modes(G::gmAcceleration, 2, true, false) << speed
                                      << QStringLiteral("Разность ускорений, м/с²")
                                      << QStringLiteral("Разность разгона и торможения по скорости, сглажено");
    // Without smoothing sub-mode 2 draws what sub-mode 1 draws, and says so.
    QTest::newRow("difference curve without smoothing")
        << Modes(G::gmAcceleration, 2, false, false) << speed << acceleration
        << QStringLiteral("Ускорение по скорости: разность разгона и торможения строится только со сглаживанием");
}

void TestChartScene::titles()
{
    QFETCH(TChartModes, modes);
    QFETCH(QString, bottom);
    QFETCH(QString, left);
    QFETCH(QString, view);
    TRecords records({Run35()});
    TChartScene scene;
    // A single Run35 is drawn, and every mode in the table is expected to draw it.
    scene.Draw(records.List, modes, CalcReflectorStat(records.List, TStatRuns::srShown));
    QCOMPARE(scene.Axes().Bottom.Title, bottom);
    QCOMPARE(scene.Axes().Left.Title, left);
    QCOMPARE(scene.ViewTitle(), view);
    // The static TitleOf must give the same title as the drawn scene, so a title is known without
    // drawing.
    QCOMPARE(TChartScene::TitleOf(modes), view);
    QVERIFY(scene.Lines()[0].Drawn);
}

// Every run gets its line, hidden ones too; a failed one an empty line.
void TestChartScene::linesOfEveryRun()
{
    TRecords records({Run35(), Run20(1.0, false), Run({5, 5}, {1000, 0}, true, QStringLiteral("Лыжа 3"))});
    // A null entry in List still gets its own line: it is not shown, not drawn, and has no record.
    records.List.push_back(nullptr);
    records.List[1]->Color = 0xFFFFFF00u; // yellow: 1.07:1 on white
    records.List[2]->Color = 0xFF000000u;
    TChartScene scene;
    // Empty statistics are passed in; this test checks only the lines, not the axes.
    scene.Draw(records.List, Modes(TLSGraphMode::gmVelocity, 0, false, false), {});
    const std::vector<TChartSceneLine> &lines = scene.Lines();
    QCOMPARE(lines.size(), std::size_t(4));
    // An unnamed run's title is "Измер. №" followed by its 1-based position in the list.
    QCOMPARE(lines[0].Line.Title, QStringLiteral("Измер. №1"));
    QCOMPARE(lines[1].Line.Title, QStringLiteral("Измер. №2"));
    QCOMPARE(lines[2].Line.Title, QStringLiteral("Лыжа 3"));
    QVERIFY(lines[0].Shown && lines[0].Drawn);
    // Seven points, one for each 5 m segment, in the velocity view.
    QCOMPARE(lines[0].Line.Points.size(), std::size_t(7));
    QVERIFY(!lines[1].Shown && lines[1].Drawn);
    QCOMPARE(lines[1].Line.Points.size(), std::size_t(4));
    // Velocity of the hidden run's first segment at its midpoint.
    QCOMPARE(lines[1].Line.Points[0], QPointF(2.5, 5.0));
    // Run 3 has a zero second time, so its velocity fails: it stays shown but is not drawn and has
    // no points.
    QVERIFY(lines[2].Shown && !lines[2].Drawn);
    QVERIFY(lines[2].Line.Points.empty());
    QVERIFY(!lines[3].Shown && !lines[3].Drawn && lines[3].Result == nullptr);
    // Each line keeps the record it was drawn from, by pointer.
    QCOMPARE(lines[2].Result, records.List[2]);
    // Drawn in its own colour, but never too pale to be seen on white:
    // yellow darkened to 154/255 of each channel, just 3:1.
    QCOMPARE(lines[2].Color, TAlphaColor(0xFF000000u));
    QCOMPARE(lines[1].Color, TAlphaColor(0xFF9A9A00u));

    // Fewer runs the next time: fewer lines.
    records.List.resize(1);
    scene.Draw(records.List, Modes(TLSGraphMode::gmVelocity, 0, false, false), {});
    QCOMPARE(scene.Lines().size(), std::size_t(1));
}

QTEST_GUILESS_MAIN(TestChartScene)
#include "tst_ChartScene.moc"
