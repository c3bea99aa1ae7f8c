#include "analysis/DriftModel.h"
#include "analysis/GroupStatistics.h"
#include "storage/LSResult.h"

#include <QtTest>

#include <cmath>

// The expected figures are worked out in closed form. Two skis, A the
// reference, one run an hour from 10:00: A at 0 h and 2 h (10.0 s, 10.4 s),
// B at 1 h and 3 h (10.6 s, 11.1 s). Hours from the middle (1.5 h): A -1.5,
// 0.5; B -0.5, 1.5.
// Linear drift: the slope is the pooled slope within the skis,
//   d = (0.4 + 0.5) / (2 + 2) = 0.225 s/h,
//   mean A = 10.2 + 0.225 * 0.5 = 10.3125, mean B = 10.85 - 0.225 * 0.5 = 10.7375,
//   difference 0.425; residuals ±0.025, RSS 0.0025 on 4 - 3 = 1 degree of
//   freedom, s² = 0.0025;
//   Var(B - A) = s² (1/2 + 1/2 + 1/4) = 1.25 s², SE 0.0559016994374947;
//   Var(mean A) = s² (1/2 + 0.5² / 4), SE 0.0375;
//   one degree of freedom is Cauchy's: p = 2 atan(1/t) / pi with
//   t = 7.60263112349928, p = 0.0832588105898941; t(0.975) = tan(0.475 pi)
//   = 12.7062047361747.
//   Corrected times (minus d x): 10.3375, 10.7125, 10.2875, 10.7625.
// No drift: plain means 10.2 and 10.85, pooled s² = (0.08 + 0.125) / 2, SE of
// the difference s = 0.320156211871642, two degrees of freedom:
//   p = 1 - t / sqrt(t² + 2) = 0.179447275972856, t(0.975) = 4.30265272974946.
namespace {

const QDateTime kStart(QDate(2026, 12, 13), QTime(10, 0), Qt::OffsetFromUTC, 3 * 3600);

std::vector<TDriftRun> Hand()
{
    return {{"A_01", "A", 10.0, kStart, 1},
            {"B_02", "B", 10.6, kStart.addSecs(3600), 1},
            {"A_03", "A", 10.4, kStart.addSecs(2 * 3600), 1},
            {"B_04", "B", 11.1, kStart.addSecs(3 * 3600), 1}};
}

bool Near(double A, double B, double ATol = 1e-7)
{
    return std::abs(A - B) < ATol;
}

} // namespace

class TestDriftModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linearDrift();
    void noDrift();
    void fromGroupStatistics();
    void averagedRunWeighs();
    void refusals_data();
    void refusals();
};

void TestDriftModel::linearDrift()
{
    const TDriftModel m = TDriftModel::Fit(Hand(), {}, {1, QStringLiteral("A")});
    QVERIFY2(m.Ok, qPrintable(m.Refusal));
    QCOMPARE(m.Parameters, 3);
    QCOMPARE(m.DegreesOfFreedom, 1);
    QCOMPARE(m.Middle, kStart.addSecs(5400));
    QCOMPARE(int(m.Coefficients.size()), 1);
    QVERIFY(Near(m.Coefficients[0], 0.225));
    QVERIFY(Near(m.ResidualSd, 0.05));
    QVERIFY(Near(m.DriftAt(m.Middle), 0.0));
    QVERIFY(Near(m.DriftAt(kStart.addSecs(9000)), 0.225));

    const TDriftSki *a = m.Find(QStringLiteral("A"));
    const TDriftSki *b = m.Find(QStringLiteral("B"));
    QVERIFY(a && b);
    QVERIFY(a->IsReference && !a->Delta && !a->P);
    QCOMPARE(a->Runs, 2);
    QVERIFY(Near(a->AdjustedMean, 10.3125));
    QVERIFY(Near(a->MeanSe, 0.0375));
    QVERIFY(Near(b->AdjustedMean, 10.7375));
    QVERIFY(Near(*b->Delta, 0.425));
    QVERIFY(Near(*b->DeltaSe, 0.0559016994374947));
    QVERIFY(Near(*b->P, 0.0832588105898941));
    QVERIFY(Near(*b->PAdjusted, 0.0832588105898941)); // one comparison
    QVERIFY(Near(*b->CiLow, 0.425 - 12.7062047361747 * 0.0559016994374947, 1e-6));
    QVERIFY(Near(*b->CiHigh, 0.425 + 12.7062047361747 * 0.0559016994374947, 1e-6));

    const double corrected[] = {10.3375, 10.7125, 10.2875, 10.7625};
    QCOMPARE(int(m.Corrected.size()), 4);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(Near(m.Corrected[std::size_t(i)], corrected[i]), qPrintable(QString::number(i)));
}

void TestDriftModel::noDrift()
{
    const TDriftModel m = TDriftModel::Fit(Hand(), {}, {0, QStringLiteral("A")});
    QVERIFY2(m.Ok, qPrintable(m.Refusal));
    QCOMPARE(m.DegreesOfFreedom, 2);
    QVERIFY(m.Coefficients.empty());
    const TDriftSki *b = m.Find(QStringLiteral("B"));
    QVERIFY(Near(m.Find(QStringLiteral("A"))->AdjustedMean, 10.2));
    QVERIFY(Near(*b->Delta, 0.65));
    QVERIFY(Near(*b->DeltaSe, 0.320156211871642));
    QVERIFY(Near(*b->P, 0.179447275972856));
    QVERIFY(Near(*b->CiLow, 0.65 - 4.30265272974946 * 0.320156211871642, 1e-6));
    QVERIFY(Near(m.Corrected[1], 10.6)); // no drift: times as they are
}

void TestDriftModel::fromGroupStatistics()
{
    // The same runs as measurement records, reference marked.
    TResultList list;
    for (const TDriftRun &h : Hand()) {
        auto r = std::make_unique<TLSResult>();
        r->Descr = h.Descr;
        r->Group = h.Group;
        r->ReflectorCount = 2;
        r->ReflectorDistances[0] = 25.0;
        r->ReflectorTimesMs[0] = h.Seconds * 1000.0;
        r->RecalcFinalTimeMs();
        r->Finished = h.Finished;
        list.push_back(std::move(r));
    }
    const TGroupStatistics s = TGroupStatistics::Calc(list, {QStringLiteral("A")});
    const TDriftModel m = TDriftModel::Fit(s, 1);
    QVERIFY2(m.Ok, qPrintable(m.Refusal));
    QCOMPARE(m.Skis.front().Name, QStringLiteral("A"));
    QVERIFY(Near(*m.Find(QStringLiteral("B"))->Delta, 0.425));
}

void TestDriftModel::averagedRunWeighs()
{
    // An average of three runs weighs as three runs with its time at its
    // finish: the fitted coefficients are those of the three runs.
    std::vector<TDriftRun> averaged = Hand();
    averaged.push_back({"B_05M", "B", 10.9, kStart.addSecs(4 * 3600), 3});
    std::vector<TDriftRun> copies = Hand();
    for (int i = 0; i < 3; ++i)
        copies.push_back({"B_05", "B", 10.9, kStart.addSecs(4 * 3600), 1});
    const TDriftModel a = TDriftModel::Fit(averaged, {}, {1, QStringLiteral("A")});
    const TDriftModel c = TDriftModel::Fit(copies, {}, {1, QStringLiteral("A")});
    QVERIFY(a.Ok && c.Ok);
    QVERIFY(Near(a.Coefficients[0], c.Coefficients[0], 1e-9));
    QVERIFY(Near(*a.Find(QStringLiteral("B"))->Delta, *c.Find(QStringLiteral("B"))->Delta, 1e-9));
    QCOMPARE(a.DegreesOfFreedom, 2);
}

void TestDriftModel::refusals_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<QStringList>("skis");
    QTest::addColumn<QList<int>>("hours"); // finish of each hand run; -1: none
    QTest::addColumn<int>("runs");         // the first this many hand runs and A_05
    QTest::addColumn<QString>("reason");

    QTest::newRow("fewer runs than parameters") << 1 << QStringList{} << QList<int>{0, 1, 2, 3} << 2
                                                << "Прогонов (2) должно быть больше, чем параметров модели (3)";
    QTest::newRow("as many runs as parameters") << 2 << QStringList{} << QList<int>{0, 1, 2, 3} << 4
                                                << "Прогонов (4) должно быть больше, чем параметров модели (4)";
    QTest::newRow("all at one time") << 1 << QStringList{} << QList<int>{1, 1, 1, 1} << 4
                                     << "Все прогоны сделаны в одно время: дрейф не определить";
    QTest::newRow("a ski without runs") << 1 << QStringList{"A", "B", "C"} << QList<int>{0, 1, 2, 3} << 4
                                        << "У лыжи «C» нет прогонов";
    QTest::newRow("no finish time") << 1 << QStringList{} << QList<int>{0, -1, 2, 3} << 4
                                    << "У прогона «B_02» нет времени финиша";
    QTest::newRow("each ski in its own time") << 1 << QStringList{} << QList<int>{0, 1, 0, 1} << 4
                                              << "Лыжи и дрейф не разделить: прогоны каждой лыжи сделаны в своё время";
    QTest::newRow("degree 2 from two moments") << 2 << QStringList{} << QList<int>{0, 1, 1, 0, 1} << 5
                                               << "Для дрейфа степени 2 нужны прогоны не менее чем в 3 разных моментах";
    QTest::newRow("degree out of range") << 3 << QStringList{} << QList<int>{0, 1, 2, 3} << 4
                                         << "Степень дрейфа должна быть 0, 1 или 2";
}

void TestDriftModel::refusals()
{
    QFETCH(int, degree);
    QFETCH(QStringList, skis);
    QFETCH(QList<int>, hours);
    QFETCH(int, runs);
    QFETCH(QString, reason);
    std::vector<TDriftRun> list = Hand();
    list.push_back({"A_05", "A", 10.2, QDateTime(), 1});
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].Finished = hours.value(qsizetype(i), -1) < 0 ? QDateTime() : kStart.addSecs(3600 * hours[qsizetype(i)]);
    list.resize(std::size_t(runs));
    const TDriftModel m = TDriftModel::Fit(list, skis, {degree, QStringLiteral("A")});
    QVERIFY(!m.Ok);
    QCOMPARE(m.Refusal, reason);
    QCOMPARE(m.DriftAt(kStart), 0.0);
}

QTEST_GUILESS_MAIN(TestDriftModel)
#include "tst_DriftModel.moc"
