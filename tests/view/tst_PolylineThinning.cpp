// Thinning of dense polylines before they are drawn.
#include "view/PolylineThinning.h"

#include "PolylineText.h"

#include <QtTest>

using TPoints = QList<QPointF>;


class TestPolylineThinning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thinning_data();
    void thinning();
};

void TestPolylineThinning::thinning_data()
{
    QTest::addColumn<TPoints>("points");
    QTest::addColumn<TPoints>("expected");
    QTest::newRow("empty") << TPoints() << TPoints();
    QTest::newRow("one point") << TPoints{{1, 1}} << TPoints{{1, 1}};
    QTest::newRow("sparse") << TPoints{{0, 0}, {3, 0}, {6, 1}} << TPoints{{0, 0}, {3, 0}, {6, 1}};
    // Points every half pixel: one in four is kept, and the last.
    QTest::newRow("dense") << TPoints{{0, 0}, {0.5, 0}, {1, 0}, {1.5, 0}, {2, 0}, {2.5, 0}, {3, 0}, {3.5, 0}, {4, 0}, {4.5, 0}}
                           << TPoints{{0, 0}, {2, 0}, {4, 0}, {4.5, 0}};
    // Diagonal steps count both ways.
    QTest::newRow("diagonal") << TPoints{{0, 0}, {1, 1}, {1.5, 1.5}, {2, 2}} << TPoints{{0, 0}, {1, 1}, {2, 2}};
    // A gap breaks the line where it broke: the points around it stay.
    QTest::newRow("gap") << TPoints{{0, 0}, {0.5, 0}, {1, 0}, PolylineGap, {1.2, 0}, {1.4, 0}, {1.6, 0}, {5, 0}}
                         << TPoints{{0, 0}, {1, 0}, PolylineGap, {1.2, 0}, {5, 0}};
    QTest::newRow("gaps only") << TPoints{PolylineGap, PolylineGap} << TPoints{PolylineGap, PolylineGap};
    QTest::newRow("single point between gaps") << TPoints{{0, 0}, PolylineGap, {0.1, 0}, PolylineGap, {0.2, 0}}
                                               << TPoints{{0, 0}, PolylineGap, {0.1, 0}, PolylineGap, {0.2, 0}};
}

void TestPolylineThinning::thinning()
{
    QFETCH(TPoints, points);
    QFETCH(TPoints, expected);
    TPoints out{{9, 9}}; // cleared first
    ThinPolyline(points, 2.0, out);
    QCOMPARE(PolylineText(out), PolylineText(expected));
}

QTEST_GUILESS_MAIN(TestPolylineThinning)
#include "tst_PolylineThinning.moc"
