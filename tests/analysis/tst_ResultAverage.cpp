/*
 * Tests for TResultAverage, which combines several runs into one new result. It checks the
 * per-segment mean, which fields the average copies or makes fresh, and the rejection of runs
 * whose reflector layouts differ, whose sum overflows, or which are all damaged. It also checks
 * how the finish time, group and count of runs are combined, and how a free name for the average
 * is found. The helpers build runs from segment lengths and times. Average is given non-owning
 * const pointers while the owning vector keeps the runs alive.
 */
#include "analysis/ResultAverage.h"
#include "base/AppError.h"
#include "storage/LSResult.h"

#include <QSet>
#include <QtTest>

namespace {

// A run over segments of the given lengths with the given times (ms).
std::unique_ptr<TLSResult> Run(const QString &ADescr, const QList<double> &ADistances, const QList<double> &ATimes)
{
    auto r = std::make_unique<TLSResult>();
    r->Descr = ADescr;
    // One segment lies between each pair of reflectors, so n lengths mean n + 1 reflectors.
    r->ReflectorCount = int(ADistances.size()) + 1;
    for (qsizetype i = 0; i < ADistances.size(); ++i) {
        r->ReflectorDistances[i] = ADistances[i];
        // QList::value returns 0 past the end, so a shorter time list leaves the trailing segments
        // at 0 ms.
        r->ReflectorTimesMs[i] = ATimes.value(i);
    }
    // Fills the cumulative times and FinalTimeMs of the source, so recordOfItsOwn can read 3000 +
    // 4000 = 7000 from it.
    r->RecalcFinalTimeMs();
    return r;
}

std::vector<const TLSResult *> Pointers(const std::vector<std::unique_ptr<TLSResult>> &ARuns)
{
    std::vector<const TLSResult *> list;
    for (const auto &r : ARuns)
        list.push_back(r.get());
    return list;
}

using TTimes = QList<QList<double>>;

} // namespace

class TestResultAverage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void means_data();
    void means();
    void recordOfItsOwn();
    void layoutMismatch_data();
    void layoutMismatch();
    void outOfRange();
    void noSources();
    void damagedSourcesLeftOut();
    void groupCountAndFinish();
    void freeName_data();
    void freeName();
};

void TestResultAverage::means_data()
{
    QTest::addColumn<TTimes>("runs");
    QTest::addColumn<QList<double>>("segments");
    QTest::addColumn<QList<double>>("cumulative");

    // Segment means are (1000 + 1100 + 1200) / 3 = 1100 and (2000 + 2100 + 2200) / 3 = 2100, so
    // the cumulative times are 1100 and 3200.
    QTest::newRow("three runs") << TTimes({{1000, 2000}, {1100, 2100}, {1200, 2200}}) << QList<double>({1100, 2100})
                                << QList<double>({1100, 3200});
    // A single run averages to itself: 1234.5, then 1234.5 + 987.25 = 2221.75, then + 3 = 2224.75.
    QTest::newRow("one run is a copy") << TTimes({{1234.5, 987.25, 3}}) << QList<double>({1234.5, 987.25, 3})
                                       << QList<double>({1234.5, 2221.75, 2224.75});
    // (1000 + 1001) / 2 gives 1000.5, so the mean is not rounded to whole milliseconds.
    QTest::newRow("fractions kept") << TTimes({{1000}, {1001}}) << QList<double>({1000.5}) << QList<double>({1000.5});
    QTest::newRow("a third") << TTimes({{1}, {1}, {2}}) << QList<double>({4.0 / 3.0}) << QList<double>({4.0 / 3.0});
}

void TestResultAverage::means()
{
    QFETCH(TTimes, runs);
    QFETCH(QList<double>, segments);
    QFETCH(QList<double>, cumulative);
    std::vector<std::unique_ptr<TLSResult>> sources;
    // Every segment is 5 m long, so all sources share one layout and none is refused.
    QList<double> distances(segments.size(), 5.0);
    for (qsizetype k = 0; k < runs.size(); ++k)
        sources.push_back(Run(QStringLiteral("R%1").arg(k), distances, runs[k]));
    const std::unique_ptr<TLSResult> avg = TResultAverage::Average(Pointers(sources));
    QVERIFY(avg);
    QCOMPARE(avg->ReflectorCount, int(segments.size()) + 1);
    for (qsizetype i = 0; i < segments.size(); ++i) {
        QCOMPARE(avg->ReflectorDistances[i], 5.0);
        QCOMPARE(avg->ReflectorTimesMs[i], segments[i]);
        QCOMPARE(avg->ReflectorFinalTimesMs[i], cumulative[i]);
    }
    // The final time must equal the last cumulative time, not be computed on its own.
    QCOMPARE(avg->FinalTimeMs, cumulative.last());
}

void TestResultAverage::recordOfItsOwn()
{
    std::vector<std::unique_ptr<TLSResult>> sources;
    sources.push_back(Run(QStringLiteral("Первый"), {5, 7.5}, {1000, 2000}));
    sources.push_back(Run(QStringLiteral("Второй"), {5, 7.5}, {3000, 4000}));
    // Colors are collected so the check below can show the average gets a color none of its
    // sources uses.
    QSet<TAlphaColor> colors;
    for (auto &s : sources) {
        s->Active = false;
        colors.insert(s->Color);
    }
    const std::unique_ptr<TLSResult> avg = TResultAverage::Average(Pointers(sources));
    // The name comes from the first source, and the average is shown even though every source is
    // hidden.
    QCOMPARE(avg->Descr, QStringLiteral("Первый"));
    QVERIFY(avg->Active);
    QVERIFY(!colors.contains(avg->Color));
    QCOMPARE(avg->ReflectorDistances[1], 7.5);
    // The sources stay as they were.
    QCOMPARE(sources[0]->ReflectorTimesMs[0], 1000.0);
    QCOMPARE(sources[1]->FinalTimeMs, 7000.0);
    QVERIFY(!sources[0]->Active);
}

void TestResultAverage::layoutMismatch_data()
{
    QTest::addColumn<QList<double>>("second");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("same layout") << QList<double>({5, 5}) << true;
    QTest::newRow("one reflector more") << QList<double>({5, 5, 5}) << false;
    QTest::newRow("one reflector less") << QList<double>({5}) << false;
    QTest::newRow("a length differs") << QList<double>({5, 5.001}) << false;
}

void TestResultAverage::layoutMismatch()
{
    QFETCH(QList<double>, second);
    QFETCH(bool, accepted);
    std::vector<std::unique_ptr<TLSResult>> sources;
    sources.push_back(Run(QStringLiteral("A"), {5, 5}, {1000, 1000}));
    sources.push_back(Run(QStringLiteral("B"), {5, 5}, {1000, 1000}));
    // With one segment, only the first 1300 is used; with three, all three are.
    sources.push_back(Run(QStringLiteral("C"), second, {1300, 1300, 1300}));
    // A length of 5.001 against 5 is refused, so lengths must match more closely than that.
    QCOMPARE(TResultAverage::SameLayout(*sources[0], *sources[2]), accepted);
    if (accepted) {
        // Each segment averages (1000 + 1000 + 1300) / 3 = 1100, so two segments give 2200.
        QCOMPARE(TResultAverage::Average(Pointers(sources))->FinalTimeMs, 2200.0);
        return;
    }
    try {
        TResultAverage::Average(Pointers(sources));
        QFAIL("different layouts were averaged");
    } catch (const EAppError &e) {
        QCOMPARE(e.Message(), QStringLiteral("Нельзя объединить измерения с разными конфигурациями рефлекторов"));
    }
    // A refused average leaves its sources untouched.
    QCOMPARE(sources[0]->ReflectorTimesMs[0], 1000.0);
}

void TestResultAverage::outOfRange()
{
    // Each time can be read from a file; their sum cannot be represented.
    std::vector<std::unique_ptr<TLSResult>> sources;
    sources.push_back(Run(QStringLiteral("A"), {5}, {1.5e308}));
    sources.push_back(Run(QStringLiteral("B"), {5}, {1.5e308}));
    // The overflow is reported as an error rather than producing an infinite time.
    QVERIFY_THROWS_EXCEPTION(EAppError, TResultAverage::Average(Pointers(sources)));
}

// The mean of the sound runs only: (1000 + 3000) / 2 and (2000 + 4000) / 2;
// a damaged run (with its missing time read as 0) takes no part, and a
// choice of damaged runs only gives no average.
void TestResultAverage::damagedSourcesLeftOut()
{
    std::vector<std::unique_ptr<TLSResult>> sources;
    sources.push_back(Run(QStringLiteral("Битый"), {5, 7.5}, {1500, 0}));
    sources.push_back(Run(QStringLiteral("A"), {5, 7.5}, {1000, 2000}));
    sources.push_back(Run(QStringLiteral("B"), {5, 7.5}, {3000, 4000}));
    sources[0]->Damaged = true;
    const auto avg = TResultAverage::Average(Pointers(sources));
    QVERIFY(avg);
    QVERIFY(!avg->Damaged);
    // The name comes from the first sound source, not from the damaged run listed before it.
    QCOMPARE(avg->Descr, QStringLiteral("A"));
    QCOMPARE(avg->ReflectorTimesMs[0], 2000.0);
    QCOMPARE(avg->ReflectorTimesMs[1], 3000.0);
    // 2000 + 3000, the sum of the two mean segments.
    QCOMPARE(avg->FinalTimeMs, 5000.0);
    // Only the damaged run is left.
    sources.erase(sources.begin() + 1, sources.end());
    try {
        TResultAverage::Average(Pointers(sources));
        QFAIL("no error");
    } catch (const EAppError &e) {
        QCOMPARE(e.Message(), TResultAverage::OnlyDamagedMessage);
    }
}

void TestResultAverage::noSources()
{
    // An empty choice yields a null result rather than an error, unlike a choice of damaged runs
    // only.
    QVERIFY(!TResultAverage::Average({}));
}

void TestResultAverage::groupCountAndFinish()
{
    std::vector<std::unique_ptr<TLSResult>> sources;
    sources.push_back(Run(QStringLiteral("Лыжа101"), {5}, {1000}));
    sources.push_back(Run(QStringLiteral("Лыжа104"), {5}, {1200}));
    sources.push_back(Run(QStringLiteral("Лыжа107M"), {5}, {1100}));
    // Only this source has a group set; the average takes it and marks it as not derived.
    sources[2]->Group = QStringLiteral("Лыжа1");
    sources[2]->Averaged = 3; // itself an average of three runs
    const QDateTime t0(QDate(2026, 12, 13), QTime(10, 0), Qt::OffsetFromUTC, 3 * 3600);
    sources[0]->Finished = t0;
    sources[1]->Finished = t0.addSecs(120);
    sources[2]->Finished = t0.addSecs(600);
    const std::unique_ptr<TLSResult> avg = TResultAverage::Average(Pointers(sources));
    QCOMPARE(avg->Group, QStringLiteral("Лыжа1"));
    QVERIFY(!avg->GroupDerived);
    // A plain run counts as 1, while a source that is itself an average adds its own count of 3,
    // giving 5.
    QCOMPARE(avg->Averaged, 1 + 1 + 3);
    QCOMPARE(avg->Finished, t0.addSecs(240)); // (0 + 120 + 600) / 3
    QVERIFY(!avg->FinishedDerived);

    // One source without a finish: the average has none.
    sources[1]->Finished = QDateTime();
    QVERIFY(!TResultAverage::Average(Pointers(sources))->Finished.isValid());
}

void TestResultAverage::freeName_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");

    QTest::newRow("free") << "Изм_01" << QStringList() << "Изм_01M" << true;
    QTest::newRow("taken") << "Изм_01" << QStringList({"Изм_01M"}) << "Изм_01M_1" << true;
    // Suffixes are tried in order, and the first one not listed is used.
    QTest::newRow("suffixes taken") << "Изм_01" << QStringList({"Изм_01M", "Изм_01M_1", "Изм_01M_2"})
                                    << "Изм_01M_3" << true;
    // An empty run name still gets the M suffix.
    QTest::newRow("empty run name") << "" << QStringList() << "M" << true;
    // A file named so on another system: no suffix makes it valid, and the
    // search must not run on for ever.
    QTest::newRow("invalid run name, listed") << "a:b" << QStringList({"a:bM"}) << "a:bM" << false;
    QTest::newRow("invalid run name") << "a*" << QStringList() << "a*M" << false;
}

void TestResultAverage::freeName()
{
    QFETCH(QString, first);
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QFETCH(bool, valid);
    // Judged like the store: a listed name is taken, then the name rule.
    const auto check = [&taken](const QString &AName) {
        if (taken.contains(AName))
            return TNameCheck::ncTaken;
        return SessionNames::IsValidName(AName) ? TNameCheck::ncFree : TNameCheck::ncInvalid;
    };
    const TResultAverage::TFreeName free = TResultAverage::FreeName(first, check);
    QCOMPARE(free.Name, name);
    QCOMPARE(free.Status, valid ? TNameCheck::ncFree : TNameCheck::ncInvalid);
    // DefaultName only appends M and looks at no list.
    QCOMPARE(TResultAverage::DefaultName(first), first + QLatin1Char('M'));
}

QTEST_GUILESS_MAIN(TestResultAverage)
#include "tst_ResultAverage.moc"
