// The read-out's values: a line's value at a position of the bottom axis
// (hand-computed interpolations), which lines give a row, and the texts.
#include "storage/LSResult.h"
#include "view/ChartReadout.h"
#include "view/ChartScene.h"

#include <QtTest>

#include <cmath>

using TPoints = std::vector<QPointF>;
// Registering both types lets them serve as QTest data columns, since addColumn and QFETCH need a
// known metatype.
Q_DECLARE_METATYPE(TPoints)
Q_DECLARE_METATYPE(TChartModes)

namespace {

// NaN as an expected value means "no value here"; valueAt checks it with isnan because NaN never
// compares equal.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Each line gets the same colour, 0xFF102030, so rows() can check that a row carries its line's
// colour; lines are shown and drawn unless the caller says otherwise.
TChartSceneLine Line(const TLSResult *AResult, const QString &ATitle, const TPoints &APoints, bool AShown = true,
                     bool ADrawn = true)
{
    TChartSceneLine l;
    l.Result = AResult;
    l.Line.Title = ATitle;
    l.Line.Points = APoints;
    l.Shown = AShown;
    l.Drawn = ADrawn;
    l.Color = 0xFF102030u;
    return l;
}

// ASub becomes the time sub-mode only for gmTime and the acceleration mode only for
// gmAcceleration, and is ignored for other modes; spline mode is always the opposite of the time
// axis.
TChartModes Modes(TLSGraphMode AMode, int ASub, bool ATimeAxis)
{
    TChartModes m;
    m.FGraphMode = AMode;
    if (AMode == TLSGraphMode::gmTime)
        m.FTimeGraphMode = ASub;
    if (AMode == TLSGraphMode::gmAcceleration)
        m.FAccMode = ASub;
    m.FXAxisTimeMode = ATimeAxis;
    m.FSplineMode = !ATimeAxis;
    return m;
}

} // namespace

class TestChartReadout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueAt_data();
    void valueAt();
    void rows();
    void texts_data();
    void texts();
};

void TestChartReadout::valueAt_data()
{
    QTest::addColumn<TPoints>("points");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");

    // Worked case: x = 5 on segment (0,0)–(10,5) gives 0 + 5·5/10 = 2.5.
    const TPoints rising{{0, 0}, {10, 5}, {20, 5}};
    QTest::newRow("inside the first segment") << rising << 5.0 << 2.5;
    QTest::newRow("on a point") << rising << 10.0 << 5.0;
    QTest::newRow("inside the second") << rising << 15.0 << 5.0;
    QTest::newRow("the last point") << rising << 20.0 << 5.0;
    QTest::newRow("before the line") << rising << -1.0 << NaN;
    // The last point's x, 20, still has a value, but 20.5 lies past it.
    QTest::newRow("after the line") << rising << 20.5 << NaN;
    // A gap has no value; the segment after it has.
    const TPoints gap{{0, 0}, {10, NaN}, {20, 4}, {30, 6}};
    QTest::newRow("in a gap") << gap << 5.0 << NaN;
    // On segment (20,4)–(30,6), x = 25 gives 4 + 2·5/10 = 5.
    QTest::newRow("after a gap") << gap << 25.0 << 5.0;
    // Over speed a line may turn back: the first segment in drawing order.
    const TPoints back{{5, 1}, {3, 2}, {6, 0}};
    // At x = 4, both (5,1)–(3,2) and (3,2)–(6,0) cover the position; the first gives 1.5, the
    // second would give 4/3, and the first is expected.
    QTest::newRow("turning back: first segment") << back << 4.0 << 1.5;
    // The first segment spans only 3..5, so at x = 5.5 the value comes from the second: 2 −
    // 2·2.5/3 = 1/3.
    QTest::newRow("turning back: only the second") << back << 5.5 << 1.0 / 3.0;
    // Both points share x = 2; the expected value is the first point's y.
    QTest::newRow("vertical segment") << TPoints{{2, 1}, {2, 3}} << 2.0 << 1.0;
    // A single point forms no segment, so even its own x has no value.
    QTest::newRow("one point") << TPoints{{2, 1}} << 2.0 << NaN;
    QTest::newRow("no point") << TPoints{} << 0.0 << NaN;
}

void TestChartReadout::valueAt()
{
    QFETCH(TPoints, points);
    QFETCH(double, x);
    QFETCH(double, expected);
    const double v = TChartReadout::ValueAt(points, x);
    // Values from a difference cannot be checked against NaN; the 1e-12 tolerance absorbs rounding
    // in cases like 1/3.
    if (std::isnan(expected))
        QVERIFY2(std::isnan(v), qPrintable(QString::number(v)));
    else
        QVERIFY2(std::fabs(v - expected) < 1e-12, qPrintable(QString::number(v, 'g', 17)));
}

// Hidden lines, lines not drawn and lines without a value there give no
// row; with a chosen run only its row.
void TestChartReadout::rows()
{
    TLSResult a, b, c, d, e;
    const TPoints line{{0, 1}, {10, 3}};
    // At x = 5, a gives 1 + 2·5/10 = 2 and e gives 2 − 2·5/10 = 1; b is hidden, c is not drawn,
    // and d spans only 6..8.
    const std::vector<TChartSceneLine> lines{
        Line(&a, QStringLiteral("a"), line),
        Line(&b, QStringLiteral("b"), line, false),
        Line(&c, QStringLiteral("c"), {}, true, false),
        Line(&d, QStringLiteral("d"), TPoints{{6, 0}, {8, 2}}),
        Line(&e, QStringLiteral("e"), TPoints{{0, 2}, {10, 0}}),
    };
    std::vector<TChartReadoutRow> rows = TChartReadout::Rows(lines, 5.0);
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[0].Result, &a);
    QCOMPARE(rows[0].Name, QStringLiteral("a"));
    QCOMPARE(rows[0].Value, 2.0);
    QCOMPARE(rows[0].Color, TAlphaColor(0xFF102030u));
    QCOMPARE(rows[1].Result, &e);
    QCOMPARE(rows[1].Value, 1.0);
    // With d chosen at x = 7, only d is read: 0 + 2·1/2 = 1.
    rows = TChartReadout::Rows(lines, 7.0, &d);
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(rows[0].Value, 1.0);
    // Choosing a hidden run still gives no row.
    QVERIFY(TChartReadout::Rows(lines, 5.0, &b).empty());
}

void TestChartReadout::texts_data()
{
    QTest::addColumn<TChartModes>("modes");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("row");

    // Headings use one decimal with "м" on a distance axis and two decimals with "с" on a time
    // axis; time values round to three decimals, so 3.4567 becomes 3.457.
    QTest::newRow("time over distance") << Modes(TLSGraphMode::gmTime, 0, false) << 12.5 << 3.4567 << "12.5 м"
                                        << "ski 1: 3.457 с";
    QTest::newRow("behind the best") << Modes(TLSGraphMode::gmTime, 1, false) << 5.0 << 0.0126 << "5.0 м"
                                     << "ski 1: 0.013 с";
    QTest::newRow("distance over time") << Modes(TLSGraphMode::gmTime, 0, true) << 3.5 << 12.25 << "3.50 с"
                                        << "ski 1: 12.25 м";
    // Speed rows use two decimals and acceleration rows three, so 4.567 becomes 4.57 and −0.1234
    // becomes −0.123.
    QTest::newRow("speed") << Modes(TLSGraphMode::gmVelocity, 0, false) << 20.0 << 4.567 << "20.0 м"
                           << "ski 1: 4.57 м/с";
    QTest::newRow("acceleration over speed") << Modes(TLSGraphMode::gmAcceleration, 1, false) << 4.5 << -0.1234
                                             << "4.50 м/с" << "ski 1: -0.123 м/с²";
}

void TestChartReadout::texts()
{
    QFETCH(TChartModes, modes);
    QFETCH(double, x);
    QFETCH(double, value);
    QFETCH(QString, heading);
    QFETCH(QString, row);
    QCOMPARE(TChartReadout::Heading(modes, x), heading);
    // Only Name and Value are set, so RowText is checked on those two fields.
    TChartReadoutRow r;
    r.Name = QStringLiteral("ski 1");
    r.Value = value;
    QCOMPARE(TChartReadout::RowText(modes, r), row);
}

// The GUI-less main runs these checks without a display.
QTEST_GUILESS_MAIN(TestChartReadout)
#include "tst_ChartReadout.moc"
