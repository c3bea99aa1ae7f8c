// Long segments cut into short pieces before they are drawn.
#include "view/PolylineSplitting.h"

#include "PolylineText.h"

#include <QtTest>

using TPoints = QList<QPointF>;


class TestPolylineSplitting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitting_data();
    void splitting();
};

void TestPolylineSplitting::splitting_data()
{
    QTest::addColumn<TPoints>("points");
    QTest::addColumn<TPoints>("expected");
    QTest::newRow("empty") << TPoints() << TPoints();
    QTest::newRow("one point") << TPoints{{1, 1}} << TPoints{{1, 1}};
    QTest::newRow("short segments") << TPoints{{0, 0}, {16, 0}, {16, 10}} << TPoints{{0, 0}, {16, 0}, {16, 10}};
    // 40 px: three equal pieces; 30 px (a 3-4-5 triangle): two.
    QTest::newRow("long segments") << TPoints{{0, 0}, {40, 0}, {58, 24}}
                                   << TPoints{{0, 0}, {40.0 / 3, 0}, {80.0 / 3, 0}, {40, 0}, {49, 12}, {58, 24}};
    QTest::newRow("vertical, upwards") << TPoints{{5, 50}, {5, 0}} << TPoints{{5, 50}, {5, 37.5}, {5, 25}, {5, 12.5}, {5, 0}};
    // Nothing is drawn across a gap, so nothing is cut there.
    QTest::newRow("gap") << TPoints{{0, 0}, PolylineGap, {100, 0}, {132, 0}} << TPoints{{0, 0}, PolylineGap, {100, 0}, {116, 0}, {132, 0}};
}

void TestPolylineSplitting::splitting()
{
    QFETCH(TPoints, points);
    QFETCH(TPoints, expected);
    TPoints out{{7, 7}};
    SplitLongSegments(points, 16.0, out);
    QCOMPARE(PolylineText(out), PolylineText(expected));
}

QTEST_GUILESS_MAIN(TestPolylineSplitting)
#include "tst_PolylineSplitting.moc"
