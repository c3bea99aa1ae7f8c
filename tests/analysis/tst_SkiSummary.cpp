// The groups of runs and their statistics, against figures worked out by
// hand. The p-values are those of Welch's test written out: t = (m1 - m2) /
// sqrt(s1²/n1 + s2²/n2), Welch–Satterthwaite degrees of freedom, and the
// two-sided tail of Student's t; with 2 and 4 degrees of freedom the tail
// has the closed forms 1 - t/sqrt(t² + 2) and 1 - t(6 + t²)/(t² + 4)^1.5.
#include "analysis/SkiSummary.h"
#include "storage/LSResult.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

const double kNone = std::numeric_limits<double>::quiet_NaN();

struct TRun
{
    QString name;
    QList<double> segmentsMs;
    bool active = true;
};

struct TExpect
{
    QString name;
    int count = 0;
    double mean = 0.0;
    double sd = kNone; // NaN: no value
    double best = 0.0;
    QString bestRun;
    double behind = 0.0;
    double percent = 0.0;
    int rank = 0;
    double p = kNone;
};

TResultList Results(const QList<TRun> &ARuns)
{
    TResultList list;
    for (const TRun &run : ARuns) {
        auto r = std::make_unique<TLSResult>();
        r->Descr = run.name;
        r->ReflectorCount = int(run.segmentsMs.size()) + 1;
        for (qsizetype i = 0; i < run.segmentsMs.size(); ++i) {
            r->ReflectorDistances[std::size_t(i)] = 10.0;
            r->ReflectorTimesMs[std::size_t(i)] = run.segmentsMs[i];
        }
        r->RecalcFinalTimeMs();
        r->Active = run.active;
        list.push_back(std::move(r));
    }
    return list;
}

// One run of one segment of AMs milliseconds.
TRun Run(const QString &AName, double AMs, bool AActive = true)
{
    return TRun{AName, {AMs}, AActive};
}

void CompareOptional(const std::optional<double> &AActual, double AExpected, const char *AWhat, const QString &AGroup)
{
    const QByteArray where = (QString::fromLatin1(AWhat) + QStringLiteral(" of ") + AGroup).toUtf8();
    if (std::isnan(AExpected)) {
        QVERIFY2(!AActual, where.constData());
        return;
    }
    QVERIFY2(AActual.has_value(), where.constData());
    QVERIFY2(std::fabs(*AActual - AExpected) < 1e-9, (where + " = " + QByteArray::number(*AActual, 'g', 17)).constData());
}

} // namespace

Q_DECLARE_METATYPE(QList<TRun>)
Q_DECLARE_METATYPE(QList<TExpect>)

class TestSkiSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupName_data();
    void groupName();
    void statistics_data();
    void statistics();
    void segments();
    void nothingCounts();
    void damagedRunsLeftOut();
};

void TestSkiSummary::groupName_data()
{
    QTest::addColumn<QString>("descr");
    QTest::addColumn<QString>("group");

    QTest::newRow("number after base") << "Ski3_01" << "Ski3_";
    QTest::newRow("base alone") << "Ski3_" << "Ski3_";
    QTest::newRow("three digits") << "Ski3_100" << "Ski3_";
    QTest::newRow("no digits") << "Ref" << "Ref";
    QTest::newRow("digits inside stay") << "A1B2" << "A1B";
    QTest::newRow("average of a run") << "Ski3_01M" << "Ski3_01M";
    QTest::newRow("only digits") << "0123" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("Cyrillic") << "Лыжа_Б_07" << "Лыжа_Б_";
    QTest::newRow("blank before number") << "Мазь 2" << "Мазь ";
    // Only the ASCII digits a run number is written with.
    QTest::newRow("Arabic-Indic digit stays") << QStringLiteral("Ski\u0663") << QStringLiteral("Ski\u0663");
    QTest::newRow("full-width digit stays") << QStringLiteral("Ski\uFF11") << QStringLiteral("Ski\uFF11");
}

void TestSkiSummary::groupName()
{
    QFETCH(QString, descr);
    QFETCH(QString, group);
    QCOMPARE(SkiSummary::GroupName(descr), group);
}

void TestSkiSummary::statistics_data()
{
    QTest::addColumn<QList<TRun>>("runs");
    QTest::addColumn<QList<TExpect>>("groups");

    // Interleaved runs; A: 10.0, 10.2 (mean 10.1, s = 0.1414213562);
    // B: 10.3, 10.5 (mean 10.4, same s). Behind 0.3 s = 2.9702970297 %.
    // t = 0.3 / sqrt(0.02) = 2.1213203436, 2 degrees of freedom:
    // p = 1 - 3/sqrt(13) = 0.1679497057.
    QTest::newRow("equal variances")
        << QList<TRun>{Run("A_01", 10000), Run("B_02", 10300), Run("A_03", 10200), Run("B_04", 10500)}
        << QList<TExpect>{
               {"A_", 2, 10.1, 0.1414213562373095, 10.0, "A_01", 0.0, 0.0, 1, kNone},
               {"B_", 2, 10.4, 0.1414213562373095, 10.3, "B_02", 0.3, 2.9702970297029703, 2, 0.1679497056621563}};

    // A: 10.0, 10.1, 10.2 (mean 10.1, s = 0.1); B: 10.2, 10.6, 11.0 (mean
    // 10.6, s = 0.4). t = 0.5 / sqrt(0.17/3) = 2.1004201260, degrees of
    // freedom (0.17/3)² / ((0.01/3)²/2 + (0.16/3)²/2) = 2.2490272374,
    // p = 0.1562140515. Behind 0.5 s = 4.9504950495 %.
    QTest::newRow("unequal variances")
        << QList<TRun>{Run("B1", 11000), Run("A1", 10100), Run("B2", 10200), Run("A2", 10000), Run("B3", 10600),
                       Run("A3", 10200)}
        << QList<TExpect>{{"A", 3, 10.1, 0.1, 10.0, "A2", 0.0, 0.0, 1, kNone},
                          {"B", 3, 10.6, 0.4, 10.2, "B2", 0.5, 4.9504950495049505, 2, 0.1562140514900029}};

    // A: 10.0, 10.1, 10.2; B: 10.5, 10.6, 10.7; s = 0.1 both.
    // t = 0.5 / sqrt(0.02/3) = 6.1237243570, 4 degrees of freedom:
    // p = 1 - t(6 + t²)/(t² + 4)^1.5 = 0.0036022326.
    QTest::newRow("significant")
        << QList<TRun>{Run("A1", 10000), Run("A2", 10100), Run("A3", 10200), Run("B1", 10500), Run("B2", 10600),
                       Run("B3", 10700)}
        << QList<TExpect>{{"A", 3, 10.1, 0.1, 10.0, "A1", 0.0, 0.0, 1, kNone},
                          {"B", 3, 10.6, 0.1, 10.5, "B1", 0.5, 4.9504950495049505, 2, 0.0036022326091040}};

    // C has one run: no deviation and no test; A still gets its test.
    QTest::newRow("group of one")
        << QList<TRun>{Run("A_1", 10000), Run("A_2", 10200), Run("C_1", 10600), Run("B_1", 10300), Run("B_2", 10500)}
        << QList<TExpect>{
               {"A_", 2, 10.1, 0.1414213562373095, 10.0, "A_1", 0.0, 0.0, 1, kNone},
               {"B_", 2, 10.4, 0.1414213562373095, 10.3, "B_1", 0.3, 2.9702970297029703, 2, 0.1679497056621563},
               {"C_", 1, 10.6, kNone, 10.6, "C_1", 0.5, 4.9504950495049505, 3, kNone}};

    // The best group has a single run: no group can be tested against it.
    QTest::newRow("best group of one")
        << QList<TRun>{Run("B_1", 10300), Run("A_1", 9900), Run("B_2", 10500)}
        << QList<TExpect>{{"A_", 1, 9.9, kNone, 9.9, "A_1", 0.0, 0.0, 1, kNone},
                          {"B_", 2, 10.4, 0.1414213562373095, 10.3, "B_1", 0.5, 5.0505050505050505, 2, kNone}};

    // A (10.0, 10.2) and B (10.1, 10.1) tie at 10.1: both first, B (listed
    // first) is the reference. B has no scatter, so each test is the
    // one-sample test of the other group's runs against 10.1: for A t = 0,
    // p = 1; for C (10.4, 10.6), third, not second, t = 0.4 / (0.1414/sqrt 2)
    // = 4 with 1 degree of freedom, p = 1 - (2/pi) atan 4 = 0.1559583.
    QTest::newRow("tie for best")
        << QList<TRun>{Run("B_1", 10100), Run("C_1", 10400), Run("A_1", 10000), Run("B_2", 10100), Run("C_2", 10600),
                       Run("A_2", 10200)}
        << QList<TExpect>{
               {"B_", 2, 10.1, 0.0, 10.1, "B_1", 0.0, 0.0, 1, kNone},
               {"A_", 2, 10.1, 0.1414213562373095, 10.0, "A_1", 0.0, 0.0, 1, 1.0},
               {"C_", 2, 10.5, 0.1414213562373095, 10.4, "C_1", 0.4, 3.9603960396039604, 3, 0.1559582607547385}};

    // The hidden 9.0 s run would make A's mean 9.7333 and its best 9.0; the
    // hidden B run would make B a group of two.
    QTest::newRow("hidden runs excluded")
        << QList<TRun>{Run("A_01", 10000), Run("A_02", 9000, false), Run("A_03", 10200), Run("B_01", 10600),
                       Run("B_02", 10000, false)}
        << QList<TExpect>{{"A_", 2, 10.1, 0.1414213562373095, 10.0, "A_01", 0.0, 0.0, 1, kNone},
                          {"B_", 1, 10.6, kNone, 10.6, "B_01", 0.5, 4.9504950495049505, 2, kNone}};

    // A name without digits is its own group; "Ref" and "Ref2" are one.
    QTest::newRow("names without digits")
        << QList<TRun>{Run("Ref", 10000), Run("Test", 10300), Run("Ref2", 10200), Run("Test_M", 10500)}
        << QList<TExpect>{{"Ref", 2, 10.1, 0.1414213562373095, 10.0, "Ref", 0.0, 0.0, 1, kNone},
                          {"Test", 1, 10.3, kNone, 10.3, "Test", 0.2, 1.9801980198019802, 2, kNone},
                          {"Test_M", 1, 10.5, kNone, 10.5, "Test_M", 0.4, 3.9603960396039604, 3, kNone}};

    // Cyrillic base names; letter case tells groups apart.
    QTest::newRow("Cyrillic names")
        << QList<TRun>{Run("Лыжа_Б_01", 10300), Run("Лыжа_А_02", 10000), Run("Лыжа_Б_03", 10500),
                       Run("Лыжа_А_04", 10200), Run("лыжа_а_05", 9000)}
        << QList<TExpect>{
               {"лыжа_а_", 1, 9.0, kNone, 9.0, "лыжа_а_05", 0.0, 0.0, 1, kNone},
               {"Лыжа_А_", 2, 10.1, 0.1414213562373095, 10.0, "Лыжа_А_02", 1.1, 12.222222222222222, 2, kNone},
               {"Лыжа_Б_", 2, 10.4, 0.1414213562373095, 10.3, "Лыжа_Б_01", 1.4, 15.555555555555556, 3, kNone}};

    // A run without segments has no time and takes no part.
    QTest::newRow("run without segments")
        << QList<TRun>{TRun{"A_1", {}, true}, Run("A_2", 10000)}
        << QList<TExpect>{{"A_", 1, 10.0, kNone, 10.0, "A_2", 0.0, 0.0, 1, kNone}};
}

void TestSkiSummary::statistics()
{
    QFETCH(QList<TRun>, runs);
    QFETCH(QList<TExpect>, groups);

    const TResultList list = Results(runs);
    const TSkiSummary s = CalcSkiSummary(list);
    QCOMPARE(qsizetype(s.Groups.size()), groups.size());
    int counted = 0;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const TSkiGroupStat &g = s.Groups[std::size_t(i)];
        const TExpect &e = groups[i];
        QCOMPARE(g.Name, e.name);
        QCOMPARE(g.Count, e.count);
        QVERIFY2(std::fabs(g.Mean - e.mean) < 1e-9, qPrintable(e.name));
        CompareOptional(g.Sd, e.sd, "sd", e.name);
        QVERIFY2(std::fabs(g.Best - e.best) < 1e-9, qPrintable(e.name));
        QCOMPARE(g.BestRun, e.bestRun);
        QVERIFY2(std::fabs(g.Behind - e.behind) < 1e-9, qPrintable(e.name));
        QVERIFY2(std::fabs(g.BehindPercent - e.percent) < 1e-9, qPrintable(e.name));
        QCOMPARE(g.Rank, e.rank);
        CompareOptional(g.P, e.p, "p", e.name);
        QCOMPARE(g.Significant(), !std::isnan(e.p) && e.p < 0.05);
        counted += g.Count;
    }
    QCOMPARE(s.RunCount, counted);
}

void TestSkiSummary::segments()
{
    // A: (4.0, 6.0) and (4.2, 6.0), a third run with one segment (4.4);
    // B: (4.1, 6.3) and (4.3, 6.5). A third segment exists only in a hidden
    // run and is not shown.
    const TResultList list = Results({
        TRun{"A_1", {4000, 6000}, true},
        TRun{"B_1", {4100, 6300}, true},
        TRun{"A_2", {4200, 6000}, true},
        TRun{"B_2", {4300, 6500}, true},
        TRun{"A_3", {4400}, true},
        TRun{"B_3", {1000, 1000, 1000}, false},
    });
    const TSkiSummary s = CalcSkiSummary(list);
    QCOMPARE(s.SegmentCount, 2);
    QCOMPARE(s.Groups.size(), std::size_t(2));
    const TSkiGroupStat &a = s.Groups[0];
    const TSkiGroupStat &b = s.Groups[1];
    QCOMPARE(a.Name, QStringLiteral("A_"));
    // A's final times 10.0, 10.2, 4.4: mean 8.2 — the short run counts as
    // it was timed.
    QVERIFY(std::fabs(a.Mean - 8.2) < 1e-9);
    CompareOptional(a.SegmentMeans[0], 4.2, "segment 1 mean", a.Name);
    CompareOptional(a.SegmentMeans[1], 6.0, "segment 2 mean", a.Name);
    CompareOptional(a.SegmentBehind[0], 0.0, "segment 1 behind", a.Name);
    CompareOptional(b.SegmentMeans[0], 4.2, "segment 1 mean", b.Name);
    CompareOptional(b.SegmentMeans[1], 6.4, "segment 2 mean", b.Name);
    CompareOptional(b.SegmentBehind[0], 0.0, "segment 1 behind", b.Name);
    CompareOptional(b.SegmentBehind[1], 0.4, "segment 2 behind", b.Name);
}

void TestSkiSummary::nothingCounts()
{
    const TResultList list = Results({Run("A_1", 10000, false), TRun{"B_1", {}, true}});
    const TSkiSummary s = CalcSkiSummary(list);
    QVERIFY(s.Groups.empty());
    QCOMPARE(s.SegmentCount, 0);
    QCOMPARE(s.RunCount, 0);
    QVERIFY(CalcSkiSummary(TResultList()).Groups.empty());
}

// A damaged run (a cut file read as 2.11 s) neither counts nor becomes the
// best: A_ keeps its one sound run of 10 s.
void TestSkiSummary::damagedRunsLeftOut()
{
    const TResultList list = Results({Run("A_1", 10000), Run("A_2", 2110), Run("B_1", 900)});
    list[1]->Damaged = true;
    list[2]->Damaged = true;
    QVERIFY(!SkiSummary::Counts(*list[1]));
    const TSkiSummary s = CalcSkiSummary(list);
    QCOMPARE(int(s.Groups.size()), 1);
    QCOMPARE(s.Groups[0].Name, QStringLiteral("A_"));
    QCOMPARE(s.Groups[0].Count, 1);
    QCOMPARE(s.Groups[0].Best, 10.0);
    QCOMPARE(s.RunCount, 1);
}

QTEST_GUILESS_MAIN(TestSkiSummary)
#include "tst_SkiSummary.moc"
