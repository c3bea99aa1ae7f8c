// The chart's mode buttons and switches: which mode, sub-mode, smoothing
// and time axis each press leaves.
#include "view/ChartModes.h"

#include <QtTest>

// Registering the enum as a metatype is what lets it serve as a data-table column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(TLSGraphMode)

namespace {

// Short aliases keep the data rows below on one readable line each.
constexpr TLSGraphMode Time = TLSGraphMode::gmTime;
constexpr TLSGraphMode Velo = TLSGraphMode::gmVelocity;
constexpr TLSGraphMode Acc = TLSGraphMode::gmAcceleration;

// A press of a mode button ('T', 'V', 'A'), of smoothing ('S') or of the
// time axis ('X').
void Press(TChartModes &AModes, char AKey)
{
    switch (AKey) {
    case 'T':
        AModes.ModeButtonClick(Time);
        break;
    case 'V':
        AModes.ModeButtonClick(Velo);
        break;
    case 'A':
        AModes.ModeButtonClick(Acc);
        break;
    case 'S':
        AModes.SmoothingClick();
        break;
    case 'X':
        AModes.TimeAxisClick();
        break;
    default:
        // A mistyped key in a data row is reported as a failure rather than ignored, so the row
        // cannot pass by pressing less than it says.
        QFAIL("unknown key");
    }
}

} // namespace

class TestChartModes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startState();
    void presses_data();
    void presses();
    void switchesNeverBothOn();
    void reflectorLinesAndSpeedAxis_data();
    void reflectorLinesAndSpeedAxis();
};

// Every other test starts from a default-constructed TChartModes, so the expected values here are
// the baseline each key sequence is measured from.
void TestChartModes::startState()
{
    const TChartModes m;
    QCOMPARE(m.FGraphMode, Time);
    QCOMPARE(m.FTimeGraphMode, 0);
    QCOMPARE(m.FAccMode, 0);
    QVERIFY(m.FSplineMode);
    QVERIFY(!m.FXAxisTimeMode);
}

// Each row plays its key string on a fresh TChartModes and lists the mode, both sub-modes and both
// switches it must leave.
void TestChartModes::presses_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<TLSGraphMode>("mode");
    QTest::addColumn<int>("timeSub");
    QTest::addColumn<int>("accSub");
    QTest::addColumn<bool>("spline");
    QTest::addColumn<bool>("timeAxis");

    QTest::newRow("nothing") << QByteArray() << Time << 0 << 0 << true << false;
    // "Время" again: absolute, behind best total, behind best segment and
    // back; the first step switches smoothing and the time axis off for good.
    QTest::newRow("time once") << QByteArray("T") << Time << 1 << 0 << false << false;
    QTest::newRow("time twice") << QByteArray("TT") << Time << 2 << 0 << false << false;
    // Three presses bring the time sub-mode back to 0, so it cycles 0, 1, 2, 0.
    QTest::newRow("time thrice") << QByteArray("TTT") << Time << 0 << 0 << false << false;
    // A time-axis press first, then T, still ends with the time axis off.
    QTest::newRow("time axis, then time") << QByteArray("XT") << Time << 1 << 0 << false << false;
    QTest::newRow("smoothing on in sub-mode 1") << QByteArray("TS") << Time << 1 << 0 << true << false;
    // Smoothing switched back on in sub-mode 1 is switched off again by the step into sub-mode 2.
    QTest::newRow("smoothing on, then sub-mode 2") << QByteArray("TST") << Time << 2 << 0 << false << false;
    // Back at absolute time the switches stay as they are.
    QTest::newRow("time axis in absolute time") << QByteArray("TTTX") << Time << 0 << 0 << false << true;
    // "Ускор." again: over distance, over speed, difference curve and back.
    QTest::newRow("acceleration") << QByteArray("A") << Acc << 0 << 0 << true << false;
    // Acceleration presses step FAccMode through 1 and 2 and back to 0 while leaving smoothing as
    // it was.
    QTest::newRow("acceleration twice") << QByteArray("AA") << Acc << 0 << 1 << true << false;
    QTest::newRow("acceleration thrice") << QByteArray("AAA") << Acc << 0 << 2 << true << false;
    QTest::newRow("acceleration four times") << QByteArray("AAAA") << Acc << 0 << 0 << true << false;
    // Choosing a mode starts it at sub-mode 0, with the switches kept.
    QTest::newRow("time sub-mode, then velocity") << QByteArray("TTV") << Velo << 0 << 0 << false << false;
    QTest::newRow("velocity, then time") << QByteArray("TTVT") << Time << 0 << 0 << false << false;
    QTest::newRow("acceleration sub-mode, then time") << QByteArray("AAT") << Time << 0 << 0 << true << false;
    // X switches the time axis on and smoothing off, and the later V keeps both.
    QTest::newRow("acceleration sub-mode, then velocity") << QByteArray("AAXV") << Velo << 0 << 0 << false << true;
    // Repeated velocity presses move neither sub-mode counter.
    QTest::newRow("velocity again") << QByteArray("VVV") << Velo << 0 << 0 << true << false;
    QTest::newRow("time sub-mode, then acceleration") << QByteArray("TTA") << Acc << 0 << 0 << false << false;
}

void TestChartModes::presses()
{
    QFETCH(QByteArray, keys);
    QFETCH(TLSGraphMode, mode);
    QFETCH(int, timeSub);
    QFETCH(int, accSub);
    QFETCH(bool, spline);
    QFETCH(bool, timeAxis);
    TChartModes m;
    // Keys are pressed in string order, so "TTV" and "VTT" are different cases.
    for (char k : keys)
        Press(m, k);
    QCOMPARE(m.FGraphMode, mode);
    QCOMPARE(m.FTimeGraphMode, timeSub);
    QCOMPARE(m.FAccMode, accSub);
    QCOMPARE(m.FSplineMode, spline);
    QCOMPARE(m.FXAxisTimeMode, timeAxis);
}

// Every sequence of switch presses from every mode keeps at most one on.
void TestChartModes::switchesNeverBothOn()
{
    // The five keys are the digits of a base-5 number, so each code below spells one five-press
    // sequence.
    const QByteArray keys = "SXTVA";
    // 5^5 = 3125 codes cover every sequence of five presses; for example code 7 = 2 + 1*5 gives
    // digits 2, 1, 0, 0, 0, that is "TXSSS".
    for (int code = 0; code < 5 * 5 * 5 * 5 * 5; ++code) {
        TChartModes m;
        QByteArray pressed;
        // The lowest digit is taken first and c /= 5 drops it, so the presses run from the least
        // significant digit up.
        for (int c = code, k = 0; k < 5; ++k, c /= 5) {
            Press(m, keys[c % 5]);
            pressed += keys[c % 5];
            // Checked after every press, not just at the end; the pressed prefix names the failing
            // sequence.
            QVERIFY2(!(m.FSplineMode && m.FXAxisTimeMode), pressed.constData());
        }
    }
    TChartModes m;
    m.TimeAxisClick();
    QVERIFY(!m.FSplineMode && m.FXAxisTimeMode);
    m.SmoothingClick();
    QVERIFY(m.FSplineMode && !m.FXAxisTimeMode);
    // Switching smoothing off again does not bring the time axis back: both stay off.
    m.SmoothingClick();
    QVERIFY(!m.FSplineMode && !m.FXAxisTimeMode);
}

// Rows set the fields directly rather than by clicks, to test the two queries against a given
// state.
void TestChartModes::reflectorLinesAndSpeedAxis_data()
{
    QTest::addColumn<TLSGraphMode>("mode");
    QTest::addColumn<int>("accSub");
    QTest::addColumn<bool>("timeAxis");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<bool>("overSpeed");
    QTest::newRow("time") << Time << 0 << false << true << false;
    QTest::newRow("time, time axis") << Time << 0 << true << false << false;
    QTest::newRow("velocity") << Velo << 0 << false << true << false;
    QTest::newRow("velocity, time axis") << Velo << 0 << true << false << false;
    QTest::newRow("acceleration") << Acc << 0 << false << true << false;
    QTest::newRow("acceleration, time axis") << Acc << 0 << true << false << false;
    // With FAccMode 1 or 2 the reflector lines go and OverSpeed is true, even with the time axis
    // off.
    QTest::newRow("over speed") << Acc << 1 << false << false << true;
    QTest::newRow("difference curve") << Acc << 2 << false << false << true;
}

void TestChartModes::reflectorLinesAndSpeedAxis()
{
    QFETCH(TLSGraphMode, mode);
    QFETCH(int, accSub);
    QFETCH(bool, timeAxis);
    QFETCH(bool, lines);
    QFETCH(bool, overSpeed);
    TChartModes m;
    m.FGraphMode = mode;
    m.FAccMode = accSub;
    m.FXAxisTimeMode = timeAxis;
    QCOMPARE(m.ReflectorLinesShown(), lines);
    QCOMPARE(m.OverSpeed(), overSpeed);
}

// The tests touch no widgets, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestChartModes)
#include "tst_ChartModes.moc"
