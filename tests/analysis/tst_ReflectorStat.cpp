#include "analysis/ReflectorStat.h"
#include "storage/LSResult.h"
#include "ReflectorStatCheck.h"

#include <QtTest>

#include <cmath>
#include <limits>

using TDoubles = QList<double>;
using TRuns = QList<TDoubles>;
using TFlags = QList<bool>;

namespace {

// A run of 5 m segments with the given segment times (ms); no times, one
// reflector.
std::unique_ptr<TLSResult> Run(const TDoubles &ATimesMs)
{
    auto r = std::make_unique<TLSResult>();
    r->ReflectorCount = int(ATimesMs.size()) + 1;
    for (int i = 0; i < ATimesMs.size(); ++i) {
        r->ReflectorDistances[std::size_t(i)] = 5;
        r->ReflectorTimesMs[std::size_t(i)] = ATimesMs[i];
    }
    r->RecalcFinalTimeMs();
    return r;
}

std::vector<std::unique_ptr<TLSResult>> List(const TRuns &ARuns)
{
    std::vector<std::unique_ptr<TLSResult>> list;
    for (const TDoubles &times : ARuns)
        list.push_back(Run(times));
    return list;
}


} // namespace

class TestReflectorStat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshEntry();
    void bests_data();
    void bests();
    void hiddenRunsCount();
    void damagedRunsLeftOut();
    void timesSummedFromSegments();
    void shownRunsOnly_data();
    void shownRunsOnly();
};

void TestReflectorStat::freshEntry()
{
    const TLSSessionReflectorStat s;
    QCOMPARE(s.MinFinalTime, 1.7976931348623157e308);
    QCOMPARE(s.MinSegmentTime, 1.7976931348623157e308);
}

void TestReflectorStat::bests_data()
{
    QTest::addColumn<TRuns>("runs");
    QTest::addColumn<TDoubles>("segment");
    QTest::addColumn<TDoubles>("final");

    // Cumulative times 2500 and 2600 ms at the third reflector.
    QTest::newRow("two runs") << TRuns{{1000, 1500}, {1200, 1400}} << TDoubles{1.0, 1.4} << TDoubles{1.0, 2.5};
    // A shorter run takes part where it has segments, and nowhere else.
    QTest::newRow("shorter run later") << TRuns{{1000, 1500}, {900}} << TDoubles{0.9, 1.5} << TDoubles{0.9, 2.5};
    // The list covers the longest run wherever it stands.
    QTest::newRow("shorter run first") << TRuns{{900}, {1000, 1500}} << TDoubles{0.9, 1.5} << TDoubles{0.9, 2.5};
    QTest::newRow("longer run later") << TRuns{{1000}, {1100, 1300, 700}} << TDoubles{1.0, 1.3, 0.7}
                                      << TDoubles{1.0, 2.4, 3.1};
    // The best total and the best segment may come from different runs.
    QTest::newRow("bests from different runs") << TRuns{{1000, 2000, 1000}, {1500, 1000, 1400}, {1200, 1200, 900}}
                                               << TDoubles{1.0, 1.0, 0.9} << TDoubles{1.0, 2.4, 3.3};
    QTest::newRow("one run") << TRuns{{1000, 1500}} << TDoubles{1.0, 1.5} << TDoubles{1.0, 2.5};
    QTest::newRow("no runs") << TRuns{} << TDoubles{} << TDoubles{};
    // A run of a single reflector has no segment to contribute.
    QTest::newRow("single reflector only") << TRuns{{}} << TDoubles{} << TDoubles{};
    QTest::newRow("single reflector and a run") << TRuns{{}, {800, 900}} << TDoubles{0.8, 0.9} << TDoubles{0.8, 1.7};
}

void TestReflectorStat::bests()
{
    QFETCH(TRuns, runs);
    QFETCH(TDoubles, segment);
    QFETCH(TDoubles, final);
    QCOMPARE(CheckReflectorStat(CalcReflectorStat(List(runs)), segment, final), QString());
}

void TestReflectorStat::hiddenRunsCount()
{
    auto list = List({{1000, 1500}, {900, 1600}});
    list[1]->Active = false;
    QCOMPARE(CheckReflectorStat(CalcReflectorStat(list), {0.9, 1.5}, {0.9, 2.5}), QString());
}

// A damaged run (a file cut after its first time, which reads as 0 for
// the missing one, and a longer layout) sets neither a best nor the count
// of entries.
void TestReflectorStat::damagedRunsLeftOut()
{
    auto list = List({{1000, 1500}, {900, 0, 700}});
    list[1]->Damaged = true;
    QCOMPARE(CheckReflectorStat(CalcReflectorStat(list), {1.0, 1.5}, {1.0, 2.5}), QString());
}

// A run just finished carries its segment times but not yet the times at
// each reflector.
void TestReflectorStat::timesSummedFromSegments()
{
    std::vector<std::unique_ptr<TLSResult>> list;
    list.push_back(std::make_unique<TLSResult>());
    TLSResult &r = *list.back();
    r.ReflectorCount = 3;
    r.ReflectorDistances = {5, 5};
    r.ReflectorTimesMs = {1200, 1300};
    QCOMPARE(r.ReflectorFinalTimesMs[1], 0.0);
    QCOMPARE(CheckReflectorStat(CalcReflectorStat(list), {1.2, 1.3}, {1.2, 2.5}), QString());
}

void TestReflectorStat::shownRunsOnly_data()
{
    QTest::addColumn<TRuns>("runs");
    QTest::addColumn<TFlags>("shown");
    QTest::addColumn<TDoubles>("segment");
    QTest::addColumn<TDoubles>("final");
    QTest::addColumn<TDoubles>("segmentAll");
    QTest::addColumn<TDoubles>("finalAll");

    // A hidden towed run, far faster than any shown one, sets no best.
    QTest::newRow("hidden fast run") << TRuns{{1000, 1500}, {500, 600}, {1200, 1400}} << TFlags{true, false, true}
                                     << TDoubles{1.0, 1.4} << TDoubles{1.0, 2.5} << TDoubles{0.5, 0.6}
                                     << TDoubles{0.5, 1.1};
    // A hidden longer run adds no entries beyond the shown runs' segments.
    QTest::newRow("hidden longer run") << TRuns{{1000, 1500}, {1100, 1300, 700}} << TFlags{true, false}
                                       << TDoubles{1.0, 1.5} << TDoubles{1.0, 2.5} << TDoubles{1.0, 1.3, 0.7}
                                       << TDoubles{1.0, 2.4, 3.1};
    QTest::newRow("all hidden") << TRuns{{1000, 1500}, {900, 1600}} << TFlags{false, false} << TDoubles{}
                                << TDoubles{} << TDoubles{0.9, 1.5} << TDoubles{0.9, 2.5};
    QTest::newRow("all shown") << TRuns{{1000, 1500}, {900, 1600}} << TFlags{true, true} << TDoubles{0.9, 1.5}
                               << TDoubles{0.9, 2.5} << TDoubles{0.9, 1.5} << TDoubles{0.9, 2.5};
}

// Both lists, owning and not, give the same bests.
void TestReflectorStat::shownRunsOnly()
{
    QFETCH(TRuns, runs);
    QFETCH(TFlags, shown);
    QFETCH(TDoubles, segment);
    QFETCH(TDoubles, final);
    QFETCH(TDoubles, segmentAll);
    QFETCH(TDoubles, finalAll);
    auto list = List(runs);
    std::vector<TLSResult *> pointers;
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->Active = shown[int(i)];
        pointers.push_back(list[i].get());
    }
    pointers.push_back(nullptr);
    QCOMPARE(CheckReflectorStat(CalcReflectorStat(list, TStatRuns::srShown), segment, final), QString());
    QCOMPARE(CheckReflectorStat(CalcReflectorStat(pointers, TStatRuns::srShown), segment, final), QString());
    QCOMPARE(CheckReflectorStat(CalcReflectorStat(pointers, TStatRuns::srAll), segmentAll, finalAll), QString());
    QCOMPARE(CheckReflectorStat(CalcReflectorStat(list), segmentAll, finalAll), QString());
}

QTEST_GUILESS_MAIN(TestReflectorStat)
#include "tst_ReflectorStat.moc"
