/*
 * Tests for ResultOrder. Sorting by name compares UTF-16 code units, is case sensitive and ignores
 * the locale. Sorting by final time is ascending and stable, with NaN times at the end. The
 * measure-time mode leaves the list as it is. CompareNames returns exactly -1, 0 or 1 and is
 * antisymmetric. NextSortMode toggles between name and final time. The helpers build results from
 * names and times and read the names back in list order.
 */
#include "analysis/ResultOrder.h"
#include "storage/LSResult.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

TResultList Results(const QStringList &ANames, const QList<double> &ATimes = {})
{
    TResultList list;
    for (qsizetype i = 0; i < ANames.size(); ++i) {
        auto r = std::make_unique<TLSResult>();
        r->Descr = ANames[i];
        // Runs beyond the given times get 0 ms.
        r->FinalTimeMs = i < ATimes.size() ? ATimes[i] : 0.0;
        list.push_back(std::move(r));
    }
    return list;
}

QStringList Names(const TResultList &AList)
{
    QStringList names;
    for (const auto &r : AList)
        names << r->Descr;
    return names;
}

} // namespace

class TestResultOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void byName_data();
    void byName();
    void compareNames_data();
    void compareNames();
    void byFinalTime_data();
    void byFinalTime();
    void nextSortMode();
    void noOrderByMeasureTime();
};

void TestResultOrder::byName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");

    // Code units for A to Z lie below those for a to z, so every capital sorts first.
    QTest::newRow("capitals before small letters")
        << QStringList({"b", "B", "a", "A"}) << QStringList({"A", "B", "a", "b"});
    // Ё U+0401 < Я U+042F < ж U+0436 < я U+044F < ё U+0451: code units, not the alphabet.
    QTest::newRow("Cyrillic by code unit")
        << QStringList({"яблоко", "Яблоко", "ёж", "Ёж", "жук", "abc"})
        << QStringList({"abc", "Ёж", "Яблоко", "жук", "яблоко", "ёж"});
    // Digits compare as characters, so Изм_10 comes before Изм_2.
    QTest::newRow("numbers as text")
        << QStringList({"Изм_10", "Изм_2", "Изм_1", "Изм_01"}) << QStringList({"Изм_01", "Изм_1", "Изм_10", "Изм_2"});
    // A prefix sorts before any longer name, and the empty name sorts before all.
    QTest::newRow("prefix and empty name first")
        << QStringList({"Изм_1M", "Изм_1", ""}) << QStringList({"", "Изм_1", "Изм_1M"});
    // U+1F600 is stored as D83D DE00, which comes before FF21 although its
    // code point is larger.
    QTest::newRow("surrogate pair by its leading unit")
        << QStringList({QStringLiteral("\uFF21"), QString::fromUcs4(U"\U0001F600")})
        << QStringList({QString::fromUcs4(U"\U0001F600"), QStringLiteral("\uFF21")});
}

void TestResultOrder::byName()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    TResultList list = Results(names);
    ResultOrder::SortResults(list, TLSSortMode::smByName);
    QCOMPARE(Names(list), sorted);
}

void TestResultOrder::compareNames_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("expected");

    QTest::newRow("equal") << "Изм_01" << "Изм_01" << 0;
    // 1 because the code unit t is above T.
    QTest::newRow("case matters") << "test01" << "TEST01" << 1;
    QTest::newRow("shorter first") << "Изм" << "Изм_" << -1;
    QTest::newRow("both empty") << "" << "" << 0;
}

void TestResultOrder::compareNames()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, expected);
    QCOMPARE(ResultOrder::CompareNames(left, right), expected);
    // Swapping the arguments must negate the result exactly.
    QCOMPARE(ResultOrder::CompareNames(right, left), -expected);
}

void TestResultOrder::byFinalTime_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("times");
    QTest::addColumn<QStringList>("sorted");

    QTest::newRow("ascending") << QStringList({"A", "B", "C"}) << QList<double>({3200, 1100.5, 1100.25})
                               << QStringList({"C", "B", "A"});
    // Equal times keep their input order: B before D, and A before C.
    QTest::newRow("equal times keep their order")
        << QStringList({"A", "B", "C", "D"}) << QList<double>({2000, 1000, 2000, 1000})
        << QStringList({"B", "D", "A", "C"});
    // Zero and negative times are sorted like any other value.
    QTest::newRow("zero and negative") << QStringList({"A", "B", "C"}) << QList<double>({0, -5, 7})
                                       << QStringList({"B", "A", "C"});
    // Both NaN runs go after every number and keep their input order, A then C.
    QTest::newRow("not a number last") << QStringList({"A", "B", "C", "D"}) << QList<double>({nan, 5, nan, 1})
                                       << QStringList({"D", "B", "A", "C"});
}

void TestResultOrder::byFinalTime()
{
    QFETCH(QStringList, names);
    QFETCH(QList<double>, times);
    QFETCH(QStringList, sorted);
    TResultList list = Results(names, times);
    ResultOrder::SortResults(list, TLSSortMode::smByFinalTime);
    QCOMPARE(Names(list), sorted);
}

void TestResultOrder::nextSortMode()
{
    QCOMPARE(ResultOrder::NextSortMode(TLSSortMode::smByName), TLSSortMode::smByFinalTime);
    QCOMPARE(ResultOrder::NextSortMode(TLSSortMode::smByFinalTime), TLSSortMode::smByName);
    // From the measure-time mode, the next mode is by name.
    QCOMPARE(ResultOrder::NextSortMode(TLSSortMode::smByMeasuretime), TLSSortMode::smByName);
}

void TestResultOrder::noOrderByMeasureTime()
{
    // Times are given but must not affect this mode.
    TResultList list = Results({"C", "A", "B"}, {3, 1, 2});
    ResultOrder::SortResults(list, TLSSortMode::smByMeasuretime);
    QCOMPARE(Names(list), QStringList({"C", "A", "B"}));
}

QTEST_GUILESS_MAIN(TestResultOrder)
#include "tst_ResultOrder.moc"
