// Zoom and panning arithmetic of the chart, and the pinch gesture's steps.
#include "view/ChartZoom.h"

#include <QtTest>

// Registered so that ranges, phases and drag kinds can serve as QTest data columns.
Q_DECLARE_METATYPE(TChartRange)
Q_DECLARE_METATYPE(TChartZoom::TPhase)
Q_DECLARE_METATYPE(TChartZoom::TDrag)

namespace {

bool Near(const TChartRange &A, const TChartRange &B)
{
    // Both ends must match within 1e-9, since zoom arithmetic leaves rounding in the last digits.
    return std::fabs(A.Lower - B.Lower) < 1e-9 && std::fabs(A.Upper - B.Upper) < 1e-9;
}

QString Text(const TChartRange &R)
{
    // Seventeen significant digits, so that a failure message shows each range end exactly.
    return QStringLiteral("[%1, %2]").arg(R.Lower, 0, 'g', 17).arg(R.Upper, 0, 'g', 17);
}

} // namespace

class TestChartZoom : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zoomPercent_data();
    void zoomPercent();
    void pinchSteps();
    void insideBounds_data();
    void insideBounds();
    void pan_data();
    void pan();
    void autoRange();
    void dragKind_data();
    void dragKind();
    void gestureStep_data();
    void gestureStep();
};

void TestChartZoom::zoomPercent_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<TChartRange>("expected");
    // The view [10, 30] is 20 wide with centre 20; 95 % of 20 is 19, so the ends move 0.5 inwards.
    QTest::newRow("in by 5 %") << 105.0 << TChartRange{10.5, 29.5};
    // At 95 the width grows to 21, so the ends move 0.5 outwards, still about 20.
    QTest::newRow("out by 5 %") << 95.0 << TChartRange{9.5, 30.5};
    // At 100 the range comes back as it went in.
    QTest::newRow("unchanged") << 100.0 << TChartRange{10, 30};
}

// Around the centre of the view: 105 leaves 95 % of it.
void TestChartZoom::zoomPercent()
{
    QFETCH(double, percent);
    QFETCH(TChartRange, expected);
    const TChartRange r = TChartZoom::ZoomPercent({10, 30}, percent);
    QVERIFY2(Near(r, expected), qPrintable(Text(r)));
}

// Each event of a pinch zooms again: ten steps in leave 0.95^10 of the view.
void TestChartZoom::pinchSteps()
{
    // One pinch step is applied ten times, as ten gesture events would, each acting on the
    // previous result.
    TChartRange r{0, 25};
    for (int i = 0; i < 10; ++i)
        r = TChartZoom::ZoomPercent(r, TChartZoom::GestureZoomIn);
    QVERIFY(std::fabs(r.Size() - 25 * std::pow(0.95, 10)) < 1e-9);
    // Repeated zooming must not drift: the centre stays at 12.5.
    QVERIFY(std::fabs((r.Lower + r.Upper) / 2 - 12.5) < 1e-9);
}

void TestChartZoom::insideBounds_data()
{
    QTest::addColumn<TChartRange>("view");
    QTest::addColumn<TChartRange>("expected");
    QTest::newRow("inside") << TChartRange{5, 10} << TChartRange{5, 10};
    // [-3, 2] lies 3 below the bounds [0, 25], so it moves up by 3 and keeps its width of 5.
    QTest::newRow("below") << TChartRange{-3, 2} << TChartRange{0, 5};
    QTest::newRow("above") << TChartRange{22, 27} << TChartRange{20, 25};
    // Wider than the bounds, the view cannot be moved to fit, so it becomes the bounds themselves.
    QTest::newRow("wider") << TChartRange{-1, 30} << TChartRange{0, 25};
    QTest::newRow("the bounds") << TChartRange{0, 25} << TChartRange{0, 25};
}

void TestChartZoom::insideBounds()
{
    QFETCH(TChartRange, view);
    QFETCH(TChartRange, expected);
    QCOMPARE(TChartZoom::Inside(view, {0, 25}), expected);
}

void TestChartZoom::pan_data()
{
    QTest::addColumn<TChartRange>("view");
    QTest::addColumn<double>("delta");
    QTest::addColumn<TChartRange>("expected");
    // Inside the bounds [0, 25] the view moves by exactly delta and keeps its width.
    QTest::newRow("free") << TChartRange{5, 10} << 3.0 << TChartRange{8, 13};
    QTest::newRow("back") << TChartRange{5, 10} << -3.0 << TChartRange{2, 7};
    // A move of 30 would leave the bounds, so it stops with the upper end at 25, still 5 wide.
    QTest::newRow("stops at the end") << TChartRange{15, 20} << 30.0 << TChartRange{20, 25};
    QTest::newRow("stops at the start") << TChartRange{2, 7} << -4.0 << TChartRange{0, 5};
    // A view that already fills the bounds has no room to move.
    QTest::newRow("unzoomed") << TChartRange{0, 25} << 5.0 << TChartRange{0, 25};
    // A view wider than the bounds is left as it is, not clipped.
    QTest::newRow("wider than the bounds") << TChartRange{-5, 30} << 5.0 << TChartRange{-5, 30};
    // A NaN delta leaves the view unchanged instead of spreading NaN into the range.
    QTest::newRow("not a number") << TChartRange{5, 10} << qQNaN() << TChartRange{5, 10};
}

void TestChartZoom::pan()
{
    QFETCH(TChartRange, view);
    QFETCH(double, delta);
    QFETCH(TChartRange, expected);
    QCOMPARE(TChartZoom::Pan(view, delta, {0, 25}), expected);
}

void TestChartZoom::autoRange()
{
    // With the margin flag set, [0, 25] widens by 1 at each end; an empty range without it becomes
    // [0, 1].
    QVERIFY(Near(TChartZoom::AutoRange({0, 25}, true), {-1, 26}));
    QCOMPARE(TChartZoom::AutoRange({}, false), TChartRange({0, 1}));
    // A single value, or none at all, still gives the axis a width.
    const TChartRange single = TChartZoom::AutoRange({3, 3}, true);
    QVERIFY(single.Lower < 3 && single.Upper > 3);
    QCOMPARE(TChartZoom::FixedRange(0, 25), TChartRange({0, 25}));
    const TChartRange empty = TChartZoom::FixedRange(0, 0);
    QVERIFY(empty.Lower < 0 && empty.Upper > 0);
    // Union spans both ranges: the lower of the lower ends and the higher of the upper ends.
    QCOMPARE(TChartZoom::Union({0, 25}, {-2, 10}), TChartRange({-2, 25}));
}

void TestChartZoom::dragKind_data()
{
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<TChartZoom::TDrag>("kind");
    // A move of 3 by 2 pixels counts as a click, not a drag.
    QTest::newRow("click") << QPoint(103, 98) << TChartZoom::TDrag::dgNone;
    // Any drag that ends right of the start or straight below it zooms, whether it goes up or
    // down.
    QTest::newRow("down right") << QPoint(200, 180) << TChartZoom::TDrag::dgZoom;
    QTest::newRow("up right") << QPoint(200, 20) << TChartZoom::TDrag::dgZoom;
    QTest::newRow("along X only") << QPoint(200, 102) << TChartZoom::TDrag::dgZoom;
    QTest::newRow("down only") << QPoint(100, 180) << TChartZoom::TDrag::dgZoom;
    // A drag that ends left of the start undoes the zoom, even though it also goes down.
    QTest::newRow("to the left") << QPoint(20, 180) << TChartZoom::TDrag::dgUndo;
}

// A left-button drag from (100, 100).
void TestChartZoom::dragKind()
{
    QFETCH(QPoint, end);
    QFETCH(TChartZoom::TDrag, kind);
    QCOMPARE(TChartZoom::DragKind(QPoint(100, 100), end), kind);
}

void TestChartZoom::gestureStep_data()
{
    QTest::addColumn<TChartZoom::TPhase>("phase");
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("measurements");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<double>("percent");
    QTest::addColumn<bool>("setPanning");
    QTest::addColumn<bool>("panning");
    using P = TChartZoom::TPhase;
    // The last event's distance is 1000.
    QTest::newRow("begin") << P::phBegin << 1000 << true << true << true << 100.0 << true << false;
    // A larger finger distance zooms in (105); a smaller one zooms out (95).
    QTest::newRow("fingers apart") << P::phUpdate << 1100 << true << true << true << 105.0 << false << false;
    QTest::newRow("fingers together") << P::phUpdate << 900 << true << true << true << 95.0 << false << false;
    QTest::newRow("fingers still") << P::phUpdate << 1000 << true << true << true << 95.0 << false << false;
    // End does not zoom and turns panning back on.
    QTest::newRow("end") << P::phEnd << 1200 << true << true << false << 100.0 << true << true;
    // Without measurements, no phase is handled; the row names carry the phase's integer value.
    for (P p : {P::phBegin, P::phUpdate, P::phEnd})
        QTest::addRow("no measurement %d", int(p)) << p << 1100 << false << false << false << 100.0 << false << false;
}

void TestChartZoom::gestureStep()
{
    QFETCH(TChartZoom::TPhase, phase);
    QFETCH(int, distance);
    QFETCH(bool, measurements);
    QFETCH(bool, handled);
    QFETCH(bool, zoom);
    QFETCH(double, percent);
    QFETCH(bool, setPanning);
    QFETCH(bool, panning);
    // The previous distance is passed as 1000, matching the rows above.
    const TChartZoom::TGestureStep s = TChartZoom::GestureStep(phase, distance, 1000, measurements);
    QCOMPARE(s.Handled, handled);
    QCOMPARE(s.Zoom, zoom);
    // Percent is checked only when the step zooms, and Panning only when the step sets it, since
    // otherwise those fields carry no meaning.
    if (zoom)
        QCOMPARE(s.Percent, percent);
    QCOMPARE(s.SetPanning, setPanning);
    if (setPanning)
        QCOMPARE(s.Panning, panning);
}

QTEST_GUILESS_MAIN(TestChartZoom)
#include "tst_ChartZoom.moc"
