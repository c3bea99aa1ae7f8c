/*
 * Tests TGroupStatistics::Calc, HolmAdjust, PValueText and StudentT::Quantile against fixed
 * figures. The helpers build TLSResult records from TRunInput. Run spreads a time over segments,
 * List and Groups assemble whole lists with names numbered in order, FourAgainstR gives the main
 * five-group session, and Names reads back the group order. Each slot builds its own list, so no
 * state passes between slots. Each data-driven check pairs a _data table with the slot of the same
 * name.
 */
#include "LocaleGuard.h"

#include "analysis/GroupStatistics.h"
#include "analysis/HolmAdjust.h"
#include "analysis/PValueText.h"
#include "analysis/StudentT.h"
#include "storage/LSResult.h"

#include <QtTest>

#include <cmath>

// Expected figures come from an independent computation in 30-digit
// arithmetic (Welch's t with the Satterthwaite degrees of freedom, the t
// distribution through the regularised incomplete beta function, Holm's
// step-down by hand).
namespace {

// One run as a test describes it. Averaged gives the number of runs an averaged record stands for,
// and 0 means a single run.
struct TRunInput
{
    QString Descr;
    double Seconds = 0.0;
    QString Group;   // empty: derived from the name
    // Two segments is the layout most runs share, which makes the other layouts the odd ones.
    int Segments = 2;
    bool Active = true;
    int Averaged = 0;
};

// Builds a run whose segment times add up to A.Seconds. The last segment, over 15 m, takes 60 %,
// and the earlier ones share 40 % evenly, the first over 10 m. Example: 10 s with two segments
// gives 4000 ms and 6000 ms.
std::unique_ptr<TLSResult> Run(const TRunInput &A)
{
    auto r = std::make_unique<TLSResult>();
    r->Descr = A.Descr;
    r->Group = A.Group;
    r->ReflectorCount = A.Segments + 1;
    r->Active = A.Active;
    r->Averaged = A.Averaged;
    const double ms = A.Seconds * 1000.0;
    for (int j = 0; j < A.Segments; ++j) {
        r->ReflectorDistances[std::size_t(j)] = j == 0 ? 10.0 : 15.0;
        // Segments other than the last get an equal share of the 40 %, and the last gets the 60 %.
        r->ReflectorTimesMs[std::size_t(j)] = j + 1 < A.Segments ? 0.4 * ms / (A.Segments - 1) : 0.6 * ms;
    }
    // With a single segment the loop gave it 60 %, so the whole time replaces that. With zero
    // segments no time is set at all.
    if (A.Segments == 1)
        r->ReflectorTimesMs[0] = ms;
    r->RecalcFinalTimeMs();
    return r;
}

TResultList List(const QList<TRunInput> &AInputs)
{
    TResultList list;
    for (const TRunInput &s : AInputs)
        list.push_back(Run(s));
    return list;
}

// Runs of explicit groups: {group, {seconds…}}, numbered in order.
TResultList Groups(const QList<std::pair<QString, QList<double>>> &AGroups)
{
    QList<TRunInput> inputs;
    int n = 1;
    for (const auto &[group, times] : AGroups)
        for (double t : times)
            inputs.append({QStringLiteral("%1_%2").arg(group).arg(n++, 2, 10, QLatin1Char('0')), t, group, 2, true, 0});
    return List(inputs);
}

// The session of the Welch and Holm figures: R is the best mean.
TResultList FourAgainstR()
{
    // The means are R 10.15, A 10.5, B 10.4, C 10.2 and D 10.4833, with three or four runs each,
    // so the variances and counts differ as Welch's test expects.
    return Groups({{QStringLiteral("R"), {10.0, 10.2, 10.1, 10.3}},
                   {QStringLiteral("A"), {10.4, 10.6, 10.5}},
                   {QStringLiteral("B"), {10.2, 10.5, 10.3, 10.6}},
                   {QStringLiteral("C"), {10.1, 10.3, 10.2}},
                   {QStringLiteral("D"), {10.4, 10.6, 10.45}}});
}

// The group names in the order Calc ranks them.
QStringList Names(const TGroupStatistics &S)
{
    QStringList n;
    for (const TGroupStat &g : S.Groups)
        n.append(g.Name);
    return n;
}

} // namespace

class TestGroupStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void welchAndHolm();
    void markedReference();
    void groupsByRunNumber_data();
    void groupsByRunNumber();
    void ties_data();
    void ties();
    void tieIsExactZero();
    void noP_data();
    void noP();
    void leftOutTimes();
    void damagedLeftOut();
    void mixedLayouts();
    void averagedRuns();
    void holm_data();
    void holm();
    void pValueText_data();
    void pValueText();
    void studentQuantile_data();
    void studentQuantile();
};

void TestGroupStatistics::welchAndHolm()
{
    const TGroupStatistics s = TGroupStatistics::Calc(FourAgainstR());
    // With no reference marked, the groups follow their means and the best mean becomes the
    // reference.
    QCOMPARE(Names(s), (QStringList{"R", "C", "B", "D", "A"}));
    QCOMPARE(s.ReferenceName, QStringLiteral("R"));
    QVERIFY(!s.ReferenceMarked);
    QVERIFY(s.ReferenceText.contains(QStringLiteral("«R»")));
    // Four groups have a p against R, which is Holm's factor for the smallest p.
    QCOMPARE(s.Comparisons, 4);
    QVERIFY(s.Groups[0].IsReference);
    QVERIFY(!s.Groups[0].Delta && !s.Groups[0].P);

    struct TExpect
    {
        const char *Name;
        double Delta, Lo, Hi, P, PAdj;
        bool Significant;
    };
    // D's Holm value is lifted to A's by the step-down's running maximum
    // (3 x 0.01331 = 0.0399 < 4 x 0.01008 = 0.0403).
    const TExpect expect[] = {
        {"A", 0.35, 0.126828851866121, 0.573171148133879, 0.0100769433479889, 0.0403077733919555, true},
        {"B", 0.25, -0.0311131012435687, 0.531113101243569, 0.0716299758483216, 0.143259951696643, false},
        {"C", 0.05, -0.173171148133879, 0.273171148133879, 0.588921549285826, 0.588921549285826, false},
        {"D", 1.0 / 3.0, 0.105450132298833, 0.561216534367834, 0.0133094739306892, 0.0403077733919555, true},
    };
    for (const TExpect &e : expect) {
        const TGroupStat *g = s.Find(QString::fromLatin1(e.Name));
        QVERIFY(g);
        QVERIFY(g->Delta && g->CiLow && g->CiHigh && g->P && g->PAdjusted);
        QVERIFY2(std::abs(*g->Delta - e.Delta) < 1e-9, e.Name);
        // DeltaPercent is relative to the reference mean of 10.15.
        QVERIFY2(std::abs(*g->DeltaPercent - 100.0 * e.Delta / 10.15) < 1e-9, e.Name);
        QVERIFY2(std::abs(*g->CiLow - e.Lo) < 1e-9, e.Name);
        QVERIFY2(std::abs(*g->CiHigh - e.Hi) < 1e-9, e.Name);
        QVERIFY2(std::abs(*g->P - e.P) < 1e-9, e.Name);
        QVERIFY2(std::abs(*g->PAdjusted - e.PAdj) < 1e-9, e.Name);
        QCOMPARE(g->Significant(), e.Significant);
        QVERIFY(g->NoPReason.isEmpty());
        QCOMPARE(int(g->SegmentDelta.size()), 2);
        // Each run splits 40/60 between its two segments (see Run), so the segment differences are
        // those fractions of the total difference.
        QVERIFY(std::abs(*g->SegmentDelta[0] - 0.4 * e.Delta) < 1e-9);
        QVERIFY(std::abs(*g->SegmentDelta[1] - 0.6 * e.Delta) < 1e-9);
    }
    QCOMPARE(s.Find(QStringLiteral("R"))->Rank, 1);
    // Rank follows the mean order, from R at 1 to A at 5.
    QCOMPARE(s.Find(QStringLiteral("A"))->Rank, 5);
}

void TestGroupStatistics::markedReference()
{
    // Marked, B is the reference although R is faster: no choosing after
    // the fact.
    const TGroupStatistics s = TGroupStatistics::Calc(FourAgainstR(), {QStringLiteral("B")});
    QCOMPARE(s.Groups.front().Name, QStringLiteral("B"));
    QVERIFY(s.Groups.front().IsReference);
    QVERIFY(s.ReferenceMarked);
    QVERIFY(s.ReferenceText.contains(QStringLiteral("«B»")));
    // R minus B is 10.15 - 10.4, which gives -0.25: differences are always taken against the
    // reference, even when negative.
    QVERIFY(std::abs(*s.Find(QStringLiteral("R"))->Delta + 0.25) < 1e-9);
    // After the marked reference, the rest still follow their means.
    QCOMPARE(Names(s).mid(1), (QStringList{"R", "C", "D", "A"}));

    // A marked group without runs: the best mean, and a warning.
    const TGroupStatistics t = TGroupStatistics::Calc(FourAgainstR(), {QStringLiteral("Эталон")});
    // The marked name matches no group, so the choice falls back to the best mean and is not
    // counted as marked.
    QCOMPARE(t.ReferenceName, QStringLiteral("R"));
    QVERIFY(!t.ReferenceMarked);
    QCOMPARE(t.Warnings.size(), 1);
    QVERIFY(t.Warnings.front().contains(QStringLiteral("«Эталон»")));
}

void TestGroupStatistics::groupsByRunNumber_data()
{
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QStringList>("groups"); // in order of first run

    // In these names the trailing two digits are the run number, and what comes before them is the
    // group.
    QTest::newRow("skis numbered in the base name")
        << QStringList{"Лыжа101", "Лыжа203", "Лыжа105", "Лыжа207"} << QStringList{"Лыжа1", "Лыжа2"};
    QTest::newRow("Ski1 and Ski12 stay apart")
        << QStringList{"Ski101", "Ski1202", "Ski103", "Ski1204"} << QStringList{"Ski1", "Ski12"};
    // A name made only of digits keeps the whole name as its group.
    QTest::newRow("digit-only names are their own groups") << QStringList{"101", "202"} << QStringList{"101", "202"};
    // Both runs, 99 and 100, are expected to fall into one group.
    QTest::newRow("run past 99") << QStringList{"Изм_99", "Изм_100"} << QStringList{"Изм_"};
}

void TestGroupStatistics::groupsByRunNumber()
{
    QFETCH(QStringList, runs);
    QFETCH(QStringList, groups);
    QList<TRunInput> inputs;
    double t = 10.0;
    for (const QString &r : runs)
        inputs.append({r, t += 0.1, QString(), 2, true, 0});
    const TGroupStatistics s = TGroupStatistics::Calc(List(inputs));
    QStringList found;
    // The groups are collected from Compared in the order of their first run.
    for (const TComparedRun &c : s.Compared)
        if (!found.contains(c.Group))
            found.append(c.Group);
    QCOMPARE(found, groups);
    QCOMPARE(int(s.Groups.size()), groups.size());
}

void TestGroupStatistics::ties_data()
{
    QTest::addColumn<QList<double>>("x");
    QTest::addColumn<QList<double>>("y");
    QTest::addColumn<QString>("reference");

    // Equal means; X and Y swap names in the second row of each pair, the
    // choice follows the data, not the name.
    QTest::newRow("lower SD wins") << QList<double>{10.0, 10.2} << QList<double>{9.9, 10.3} << "X";
    QTest::newRow("lower SD wins, names swapped") << QList<double>{9.9, 10.3} << QList<double>{10.0, 10.2} << "Y";
    // SD 0.1414 against 0.0816: the SD decides before the number of runs.
    QTest::newRow("SD before runs") << QList<double>{10.0, 10.2} << QList<double>{10.0, 10.2, 10.0, 10.2, 10.1, 10.1, 10.1}
                                    << "Y";
    QTest::newRow("same SD, more runs") << QList<double>{10.0, 10.2, 10.0, 10.2} << QList<double>{10.0, 10.2}
                                        << "X";
    QTest::newRow("same SD, more runs, swapped") << QList<double>{10.0, 10.2} << QList<double>{10.0, 10.2, 10.0, 10.2}
                                                 << "Y";
    // The same two times in both groups tie on every measure, and X is expected whichever group
    // comes first.
    QTest::newRow("all equal: the name") << QList<double>{10.0, 10.2} << QList<double>{10.2, 10.0} << "X";
}

void TestGroupStatistics::ties()
{
    QFETCH(QList<double>, x);
    QFETCH(QList<double>, y);
    QFETCH(QString, reference);
    // Each row runs with either group first, so list order can never be what decides the
    // reference.
    for (bool yFirst : {false, true}) {
        const auto list = yFirst ? Groups({{QStringLiteral("Y"), y}, {QStringLiteral("X"), x}})
                                 : Groups({{QStringLiteral("X"), x}, {QStringLiteral("Y"), y}});
        const TGroupStatistics s = TGroupStatistics::Calc(list);
        QCOMPARE(s.ReferenceName, reference);
        const TGroupStat &other = s.Groups[1];
        QCOMPARE(*other.Delta, 0.0);
        // signbit rules out -0.0, which compares equal to 0.0.
        QVERIFY(!std::signbit(*other.Delta));
    }
}

void TestGroupStatistics::tieIsExactZero()
{
    // Sums in another order differ in the last bit; the difference is still
    // an exact 0, never -0.000.
    const TGroupStatistics s = TGroupStatistics::Calc(
        Groups({{QStringLiteral("X"), {10.1, 10.2, 10.7}}, {QStringLiteral("Y"), {10.7, 10.2, 10.1}}}));
    const TGroupStat &y = s.Groups[1];
    QCOMPARE(*y.Delta, 0.0);
    QVERIFY(!std::signbit(*y.Delta));
    QVERIFY(!std::signbit(*y.DeltaPercent));
    // The tie still gets a p, as both groups have a spread.
    QVERIFY(y.P);
}

void TestGroupStatistics::noP_data()
{
    QTest::addColumn<QList<double>>("reference");
    QTest::addColumn<QList<double>>("other");
    QTest::addColumn<bool>("hasP");
    QTest::addColumn<QString>("reason");

    // With no spread in either group, Welch's standard error is zero and no t can be formed.
    QTest::newRow("both without spread") << QList<double>{10.0, 10.0} << QList<double>{10.5, 10.5} << false
                                         << "нет разброса ни в одной из двух групп";
    QTest::newRow("one run") << QList<double>{10.0, 10.1} << QList<double>{10.5} << false
                             << "меньше двух прогонов в группе «O»";
    QTest::newRow("reference one run") << QList<double>{10.0} << QList<double>{10.5, 10.6} << false
                                       << "меньше двух прогонов в группе «R»";
    // One group without spread still leaves a nonzero combined variance, so a p exists.
    QTest::newRow("one without spread") << QList<double>{10.0, 10.0} << QList<double>{10.5, 10.7} << true << "";
}

void TestGroupStatistics::noP()
{
    QFETCH(QList<double>, reference);
    QFETCH(QList<double>, other);
    QFETCH(bool, hasP);
    QFETCH(QString, reason);
    const TGroupStatistics s = TGroupStatistics::Calc(Groups({{QStringLiteral("R"), reference}, {QStringLiteral("O"), other}}),
                                                      {QStringLiteral("R")});
    const TGroupStat *o = s.Find(QStringLiteral("O"));
    QVERIFY(o);
    QCOMPARE(o->P.has_value(), hasP);
    QCOMPARE(o->PAdjusted.has_value(), hasP);
    QCOMPARE(o->CiLow.has_value(), hasP);
    QCOMPARE(o->NoPReason, reason);
    QVERIFY(!o->Significant());
    // Comparisons counts only the groups that got a p.
    QCOMPARE(s.Comparisons, hasP ? 1 : 0);
}

void TestGroupStatistics::leftOutTimes()
{
    // Four runs are expected in LeftOut, in list order: a zero time, a negative time, a hidden
    // run, and a run with no segments.
    const TGroupStatistics s = TGroupStatistics::Calc(List({
        {"A_01", 10.0, "A", 2, true, 0},
        {"A_02", 0.0, "A", 2, true, 0},
        {"A_03", -3.5, "A", 2, true, 0},
        {"A_04", 10.4, "A", 2, true, 0},
        {"A_05", 9.0, "A", 2, false, 0},
        {"A_06", 10.0, "A", 0, true, 0},
    }));
    QCOMPARE(int(s.Groups.size()), 1);
    const TGroupStat &a = s.Groups.front();
    QCOMPARE(a.Count, 2);
    // Only A_01 and A_04 count, and their mean is 10.2.
    QVERIFY(std::abs(a.Mean - 10.2) < 1e-12);
    QCOMPARE(a.Best, 10.0);
    QCOMPARE(a.BestRun, QStringLiteral("A_01"));
    QCOMPARE(int(s.LeftOut.size()), 4);
    QCOMPARE(s.LeftOut[0].Descr, QStringLiteral("A_02"));
    QCOMPARE(s.LeftOut[0].Reason, QStringLiteral("время не больше нуля"));
    QCOMPARE(s.LeftOut[1].Descr, QStringLiteral("A_03"));
    QCOMPARE(s.LeftOut[2].Reason, QStringLiteral("скрыт"));
    QCOMPARE(s.LeftOut[3].Descr, QStringLiteral("A_06"));
    // An empty list gives no groups and raises nothing.
    QVERIFY(TGroupStatistics::Calc(TResultList()).Groups.empty());
}

void TestGroupStatistics::damagedLeftOut()
{
    // A_02 was cut after its first segment (2.11 s instead of 4.6 s) and
    // would be the best; B's only run holds an impossible time.
    const TResultList list = List({
        {"A_01", 10.0, "A", 2, true, 0},
        {"A_02", 2.11, "A", 2, true, 0},
        {"A_03", 10.4, "A", 2, true, 0},
        {"B_01", 9.0, "B", 2, true, 0},
    });
    // The Damaged flag is set after building. Leaving out B's only run removes group B altogether.
    list[1]->Damaged = true;
    list[3]->Damaged = true;
    const TGroupStatistics s = TGroupStatistics::Calc(list);
    QCOMPARE(int(s.Groups.size()), 1);
    const TGroupStat &a = s.Groups.front();
    QCOMPARE(a.Count, 2);
    QVERIFY(std::abs(a.Mean - 10.2) < 1e-12);
    QCOMPARE(a.Best, 10.0);
    QCOMPARE(int(s.LeftOut.size()), 2);
    QCOMPARE(s.LeftOut[0].Descr, QStringLiteral("A_02"));
    QCOMPARE(s.LeftOut[0].Reason, QStringLiteral("файл повреждён"));
    QCOMPARE(s.LeftOut[1].Descr, QStringLiteral("B_01"));
    QCOMPARE(s.LeftOut[1].Group, QStringLiteral("B"));
}

void TestGroupStatistics::mixedLayouts()
{
    // B mixes 2, 4 and 5 segments; its fast 4-segment run would make it
    // the best. The session's common layout is 2 segments.
    const auto list = List({
        {"A_01", 10.0, "A", 2, true, 0}, {"A_02", 10.2, "A", 2, true, 0}, {"B_03", 10.1, "B", 2, true, 0}, {"B_04", 10.3, "B", 2, true, 0},
        {"B_05", 5.0, "B", 4, true, 0}, {"B_06", 6.0, "B", 5, true, 0}, {"C_07", 5.5, "C", 4, true, 0},
    });
    const TGroupStatistics s = TGroupStatistics::Calc(list);
    // C's only run has the odd layout, so C disappears from the groups.
    QCOMPARE(Names(s), (QStringList{"A", "B"}));
    QCOMPARE(s.SegmentCount(), 2);
    const TGroupStat *b = s.Find(QStringLiteral("B"));
    QCOMPARE(b->Count, 2);
    QVERIFY(b->MixedLayouts);
    QVERIFY(!s.Find(QStringLiteral("A"))->MixedLayouts);
    // B_05, B_06 and C_07 are left out in list order.
    QCOMPARE(int(s.LeftOut.size()), 3);
    QCOMPARE(s.LeftOut[0].Descr, QStringLiteral("B_05"));
    QCOMPARE(s.LeftOut[0].Reason, QStringLiteral("другая разметка трассы (4 отрезков)"));
    QCOMPARE(s.LeftOut[2].Group, QStringLiteral("C"));
    QCOMPARE(s.Warnings.size(), 1);
    QVERIFY(s.Warnings.front().contains(QStringLiteral("«B»")));

    // A marked reference brings its own layout.
    const TGroupStatistics c = TGroupStatistics::Calc(list, {QStringLiteral("C")});
    QCOMPARE(Names(c), (QStringList{"C", "B"}));
    QCOMPARE(c.SegmentCount(), 4);
    QVERIFY(std::abs(*c.Find(QStringLiteral("B"))->Delta + 0.5) < 1e-12);
}

void TestGroupStatistics::averagedRuns()
{
    // S is one average of four runs, faster than everything: shown as such,
    // never the reference by itself, without p.
    const auto list = List({
        {"A_01", 10.0, "A", 2, true, 0}, {"A_02", 10.2, "A", 2, true, 0}, {"S_03M", 9.5, "S", 2, true, 4},
        {"S_04M", 9.8, "S", 2, true, 2}, {"A_05M", 9.0, "A", 2, true, 3},
    });
    const TGroupStatistics s = TGroupStatistics::Calc(list);
    QCOMPARE(s.ReferenceName, QStringLiteral("A"));
    const TGroupStat *a = s.Find(QStringLiteral("A"));
    // A_05M is left out because A has single runs of its own.
    QCOMPARE(a->Count, 2); // its own average is left out: single runs carry the spread
    QVERIFY(std::abs(a->Mean - 10.1) < 1e-12);
    const TGroupStat *st = s.Find(QStringLiteral("S"));
    QVERIFY(st->FromAverages);
    QCOMPARE(st->AveragedRuns, 6);
    QCOMPARE(st->Count, 0);
    // The mean is weighted by the runs each average stands for: (4 × 9.5 + 2 × 9.8) / 6.
    QVERIFY(std::abs(st->Mean - (4 * 9.5 + 2 * 9.8) / 6) < 1e-12);
    QVERIFY(!st->Sd && !st->P && !st->CiLow);
    QCOMPARE(st->NoPReason, QStringLiteral("усреднённые прогоны: разброс отдельных прогонов неизвестен"));
    QCOMPARE(st->Rank, 1);
    QCOMPARE(int(s.LeftOut.size()), 1);
    QCOMPARE(s.LeftOut[0].Descr, QStringLiteral("A_05M"));
    QCOMPARE(s.LeftOut[0].Reason, QStringLiteral("усреднённый прогон (среднее из 3): в группе есть отдельные прогоны"));

    // Marked as the reference it is one, with a warning and no p.
    const TGroupStatistics m = TGroupStatistics::Calc(list, {QStringLiteral("S")});
    QCOMPARE(m.ReferenceName, QStringLiteral("S"));
    QCOMPARE(m.Warnings.size(), 1);
    // The reference has no known spread, so no group gets a p against it.
    QVERIFY(!m.Find(QStringLiteral("A"))->P);
}

using TPs = QList<double>; // -1: no comparison

void TestGroupStatistics::holm_data()
{
    QTest::addColumn<TPs>("p");
    QTest::addColumn<TPs>("adjusted");

    // Sorted 0.01, 0.04, 0.03 -> x3, x2, x1 with the running maximum.
    QTest::newRow("step-down") << TPs{0.04, 0.01, 0.03} << TPs{0.06, 0.03, 0.06};
    // 0.010 × 2 gives 0.020 and 0.012 × 1 gives 0.012; the running maximum lifts the second to
    // 0.020.
    QTest::newRow("running maximum lifts") << TPs{0.010, 0.012} << TPs{0.020, 0.020};
    QTest::newRow("capped at 1") << TPs{0.6, 0.7} << TPs{1.0, 1.0};
    // Only two p values exist, so m is 2: 0.02 × 2 gives 0.04, and 0.03 × 1 gives 0.03, lifted to
    // 0.04.
    QTest::newRow("gaps do not count") << TPs{-1, 0.02, -1, 0.03} << TPs{-1, 0.04, -1, 0.04};
    QTest::newRow("one comparison") << TPs{0.0499} << TPs{0.0499};
    QTest::newRow("none") << TPs{-1} << TPs{-1};
}

void TestGroupStatistics::holm()
{
    QFETCH(TPs, p);
    QFETCH(TPs, adjusted);
    std::vector<std::optional<double>> in;
    for (double v : p)
        in.push_back(v < 0 ? std::nullopt : std::optional<double>(v));
    const std::vector<std::optional<double>> out = HolmAdjust(in);
    QCOMPARE(int(out.size()), int(p.size()));
    for (qsizetype i = 0; i < p.size(); ++i) {
        // A missing p must stay missing in the output, at the same position.
        QCOMPARE(out[std::size_t(i)].has_value(), adjusted[i] >= 0);
        if (adjusted[i] >= 0)
            QVERIFY2(std::abs(*out[std::size_t(i)] - adjusted[i]) < 1e-15, qPrintable(QString::number(i)));
    }
}

void TestGroupStatistics::pValueText_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("ru");

    QTest::newRow("just under 0.05") << 0.0499 << "0.0499" << "0,0499";
    // At four decimals this would print 0.0500 and look not below 0.05, so the expected text is
    // 0.0499.
    QTest::newRow("would round to 0.05") << 0.049996 << "0.0499" << "0,0499";
    QTest::newRow("0.05 itself") << 0.05 << "0.0500" << "0,0500";
    QTest::newRow("three decimals") << 0.205 << "0.205" << "0,205";
    // Below 0.01 the text keeps three significant digits.
    QTest::newRow("small") << 0.00123456 << "0.00123" << "0,00123";
    QTest::newRow("below 0.001") << 0.000999 << "< 0.001" << "< 0,001";
    QTest::newRow("zero") << 0.0 << "< 0.001" << "< 0,001";
    QTest::newRow("one") << 1.0 << "1.000" << "1,000";
    // A value outside 0 to 1, or NaN, gives an empty text.
    QTest::newRow("not a p") << 1.5 << "" << "";
    QTest::newRow("nan") << std::nan("") << "" << "";
}

void TestGroupStatistics::pValueText()
{
    QFETCH(double, p);
    QFETCH(QString, en);
    QFETCH(QString, ru);
    {
        // TLocaleGuard sets the locale for this block only, so the ru_RU check below sees its own
        // decimal comma.
        TLocaleGuard guard{QStringLiteral("en_US")};
        QCOMPARE(PValueText(p), en);
    }
    {
        TLocaleGuard guard{QStringLiteral("ru_RU")};
        QCOMPARE(PValueText(p), ru);
    }
}

void TestGroupStatistics::studentQuantile_data()
{
    QTest::addColumn<double>("df");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("t");

    QTest::newRow("10, 0.975") << 10.0 << 0.975 << 2.22813885198627;
    // Degrees of freedom need not be whole; Welch's test gives fractional ones.
    QTest::newRow("7.5, 0.975") << 7.5 << 0.975 << 2.33303962686497;
    QTest::newRow("2.3, 0.9") << 2.3 << 0.9 << 1.78192399011848;
    // The distribution is symmetric, so the 0.1 quantile is the negative of the 0.9 quantile.
    QTest::newRow("2.3, 0.1") << 2.3 << 0.1 << -1.78192399011848;
    // Zero degrees of freedom have no distribution, and NaN is expected.
    QTest::newRow("0 df") << 0.0 << 0.9 << std::nan("");
}

void TestGroupStatistics::studentQuantile()
{
    QFETCH(double, df);
    QFETCH(double, p);
    QFETCH(double, t);
    const double q = StudentT::Quantile(df, p);
    if (std::isnan(t))
        QVERIFY(std::isnan(q));
    else
        QVERIFY2(std::abs(q - t) < 1e-9, qPrintable(QString::number(q, 'g', 17)));
}

QTEST_GUILESS_MAIN(TestGroupStatistics)
#include "tst_GroupStatistics.moc"
