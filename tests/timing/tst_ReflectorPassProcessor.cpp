/*
 * Drives TReflectorPassProcessor through a rig of fakes: a settable clock, a dialog recorder, and
 * one pass host that stands for the link, the debug log and the beeps. Arm prepares a run as the
 * run start does. Each test then feeds sensor lines through OnSensorData, setting the clock to
 * each line's arrival first. Afterwards it checks the stored segment and final times, the order of
 * host calls in the journal, the run-state flags, the indicator fills and any dialog. The static
 * helpers ProbeText and ElapsedMs are checked on their own rows.
 */
#include "FakeClock.h"
#include "FakeDialogService.h"
#include "FakePassHost.h"
#include "LocaleGuard.h"

#include "storage/LSResult.h"
#include "storage/LSUtils.h"
#include "timing/ReflectorIndicator.h"
#include "timing/ReflectorPassProcessor.h"
#include "timing/RunState.h"
#include "timing/TimeMeter.h"

#include <QtTest>

#include <memory>

namespace {

// Short names for the three indicator fills, so that an expected row of fills in runs_data fits on
// one line.
constexpr quint32 W = TReflectorIndicator::PassedColor;
constexpr quint32 G = TReflectorIndicator::NotPassedColor;
constexpr quint32 L = TReflectorIndicator::LastPassedColor;

// processor must stay declared after every member it is given, because members are constructed in
// declaration order. window is passed three times: as host, as debug log and as feedback, so all
// their calls land in one journal and one log.
struct TRig
{
    // runs_data passes 0xFFFFF000 instead of the default, so that later arrivals cross the wrap of
    // the 32-bit tick counter.
    explicit TRig(quint32 AStartTick = 1000) : clock(AStartTick) {}

    // What the run start does before the first line can count.
    void Arm(int AReflectorCount, int AMaxWaitTimeMs = 30000)
    {
        // The count is written both to the settings and to the run's own record;
        // countOfTheRunsOwnRecord shows that the record's count is the one that governs the run.
        settings.ReflectorCount = AReflectorCount;
        settings.MaxWaitTimeMs = AMaxWaitTimeMs;
        run.FMode = TLSMode::lsmIdle;
        run.FCurrReflectorIdx = 0;
        // The wait limit counts from this tick: in runs_data an arrival 30000 ms after it still
        // counts, and one at 30001 ms ends the run.
        run.FMeasureStart = clock.TickMs();
        indicator.BuildReflectorIndicator(825, 475, AReflectorCount);
        run.currRes = std::make_unique<TLSResult>();
        run.currRes->ReflectorCount = AReflectorCount;
        run.FNeedStop = false;
        run.FMeasureSuccesful = false;
        // Without a running meter, lines are ignored (see linesIgnoredWhileStartIsSent), so arming
        // must start it.
        meter.Start();
        // The mode turns to measuring only after the record, the indicator and the meter are
        // ready.
        run.FMode = TLSMode::lsmMeasure;
    }

    // The fill of each indicator circle in order, one per reflector, for comparison with rows such
    // as {W, W, L}.
    QList<quint32> Fills() const
    {
        QList<quint32> fills;
        for (const TReflectorIndicator::TCircle &c : indicator.Circles())
            fills.append(c.Fill);
        return fills;
    }

    TFakeClock clock;
    TFakeDialogService dialogs;
    TFakePassHost window;
    TLSSettings settings{QString()};
    TTimeMeter meter{clock};
    TReflectorIndicator indicator;
    TRunState run;
    TReflectorPassProcessor processor{run, settings, meter, indicator, window, window, window, dialogs, clock};
};

// ACount copies of AWhat; for example, Times("beep1", 3) gives three "beep1" entries for an
// expected journal.
QStringList Times(const char *AWhat, int ACount)
{
    QStringList list;
    for (int i = 0; i < ACount; ++i)
        list.append(QString::fromLatin1(AWhat));
    return list;
}

} // namespace

class TestReflectorPassProcessor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each *_data slot supplies rows to the slot of the same name, and QTest runs that slot once
    // per row.
    void runs_data();
    void runs();
    void lineWhileIdleOnlyLogs_data();
    void lineWhileIdleOnlyLogs();
    void probeWhileArmedShowsAndCounts();
    void linesIgnoredWhileStartIsSent();
    void linesIgnoredOnceStopIsPending();
    void linkLossEndsTheRun();
    void countOfTheRunsOwnRecord_data();
    void countOfTheRunsOwnRecord();
    void probeText_data();
    void probeText();
    void elapsed_data();
    void elapsed();
};

void TestReflectorPassProcessor::runs_data()
{
    QTest::addColumn<quint32>("startTick");
    QTest::addColumn<int>("reflectors");
    QTest::addColumn<QList<double>>("stamps");   // device time of each line
    QTest::addColumn<QList<int>>("arrivals");    // ms after the start
    QTest::addColumn<QList<double>>("segments"); // ReflectorTimesMs, in use
    QTest::addColumn<double>("finalTime");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<bool>("needStop");
    QTest::addColumn<bool>("successful");
    QTest::addColumn<int>("passed");
    QTest::addColumn<QList<quint32>>("fills");

    // Segments are the differences of successive stamps: 2500−1000=1500 down to 7000−6100=900; the
    // final time is 7000−1000=6000. Each of the first five lines beeps once; the sixth shows the
    // final time, beeps twice and sends STOP asynchronously.
    QTest::newRow("six reflectors")
        << 1000u << 6 << QList<double>{1000, 2500, 3800, 5000, 6100, 7000} << QList<int>{100, 200, 300, 400, 500, 600}
        << QList<double>{1500, 1300, 1200, 1100, 900} << 6000.0
        << Times("beep1", 5) + QStringList{"final 6000", "beep2", "async STOP"} << false << true << true << 6
        << QList<quint32>{W, W, W, W, W, L};
    QTest::newRow("two reflectors: one segment, the final time")
        << 1000u << 2 << QList<double>{40000, 52345.5} << QList<int>{10, 20} << QList<double>{12345.5} << 12345.5
        << QStringList{"beep1", "final 12345.5", "beep2", "async STOP"} << false << true << true << 2
        << QList<quint32>{W, L};
    // 4000−5000=−1000, 4500−4000=500, 3000−4500=−1500, and the final time is 3000−5000=−2000;
    // nothing rejects the negatives.
    QTest::newRow("stamps going backwards are stored unchanged")
        << 1000u << 4 << QList<double>{5000, 4000, 4500, 3000} << QList<int>{1, 2, 3, 4}
        << QList<double>{-1000, 500, -1500} << -2000.0 << QStringList{"beep1", "beep1", "beep1", "final -2000", "beep2", "async STOP"}
        << false << true << true << 4 << QList<quint32>{W, W, W, L};
    // After three of six lines, the unpassed segments and the final time stay 0 and the mode stays
    // measuring.
    QTest::newRow("half way: still armed")
        << 1000u << 6 << QList<double>{1000, 2000, 3500} << QList<int>{1, 2, 3} << QList<double>{1000, 1500, 0, 0, 0}
        << 0.0 << Times("beep1", 3) << true << false << false << 3 << QList<quint32>{W, W, W, G, G, G};
    // The third line arrives once the mode is idle, so it adds no beep, but it is still logged as
    // "Data".
    QTest::newRow("lines after the last reflector do not count")
        << 1000u << 2 << QList<double>{1000, 2000, 3000} << QList<int>{1, 2, 3} << QList<double>{1000} << 1000.0
        << QStringList{"beep1", "final 1000", "beep2", "async STOP"} << false << true << true << 2
        << QList<quint32>{W, L};
    // An elapsed time equal to MaxWaitTimeMs (30000) still counts; 30001 exceeds it. That stops
    // the run unsuccessfully with no error beep, no final time and no dialog. The last passed
    // circle stays W, not L.
    QTest::newRow("a line after exactly the limit counts, one after it ends the run")
        << 1000u << 3 << QList<double>{1000, 2000, 3000} << QList<int>{10, 30000, 30001} << QList<double>{1000, 0}
        << 0.0 << Times("beep1", 2) << false << true << false << 2 << QList<quint32>{W, W, G};
    QTest::newRow("first line after the limit")
        << 1000u << 3 << QList<double>{1000} << QList<int>{30001} << QList<double>{0, 0} << 0.0 << QStringList{}
        << false << true << false << 0 << QList<quint32>{G, G, G};
    // 0xFFFFF000 + 5000 wraps past 2³², yet the elapsed time is taken modulo the counter, so 29000
    // ms is still under the limit.
    QTest::newRow("a wrap of the tick counter does not end the run")
        << 0xFFFFF000u << 3 << QList<double>{1000, 2000, 3000} << QList<int>{100, 5000, 29000}
        << QList<double>{1000, 1000} << 2000.0 << QStringList{"beep1", "beep1", "final 2000", "beep2", "async STOP"}
        << false << true << true << 3 << QList<quint32>{W, W, L};
    QTest::newRow("the limit holds across a wrap")
        << 0xFFFFF000u << 3 << QList<double>{1000, 2000} << QList<int>{4000, 30001} << QList<double>{0, 0} << 0.0
        << QStringList{"beep1"} << false << true << false << 1 << QList<quint32>{W, G, G};
}

// Each arrival is added to startTick in quint32, so it wraps exactly as the device tick would.
void TestReflectorPassProcessor::runs()
{
    QFETCH(quint32, startTick);
    QFETCH(int, reflectors);
    QFETCH(QList<double>, stamps);
    QFETCH(QList<int>, arrivals);
    QFETCH(QList<double>, segments);
    QFETCH(double, finalTime);
    QFETCH(QStringList, journal);
    QFETCH(bool, armed);
    QFETCH(bool, needStop);
    QFETCH(bool, successful);
    QFETCH(int, passed);
    QFETCH(QList<quint32>, fills);

    TRig rig(startTick);
    rig.Arm(reflectors);
    for (int i = 0; i < stamps.size(); ++i) {
        rig.clock.Set(startTick + quint32(arrivals[i]));
        rig.processor.OnSensorData(stamps[i], 1500);
    }

    // Only the ReflectorCount − 1 segment slots in use are compared.
    QList<double> stored;
    for (int k = 0; k < reflectors - 1; ++k)
        stored.append(rig.run.currRes->ReflectorTimesMs[k]);
    QCOMPARE(stored, segments);
    QCOMPARE(rig.run.currRes->FinalTimeMs, finalTime);
    // The cumulative times of the passed reflectors read as a reload of the
    // saved file derives them: the running sums of the segments.
    double sum = 0.0;
    for (int k = 0; k + 1 < passed; ++k) {
        // For "six reflectors" the running sums are 1500, 2800, 4000, 5100, 6000.
        sum += segments[k];
        QCOMPARE(rig.run.currRes->ReflectorFinalTimesMs[k], sum);
    }
    QCOMPARE(rig.window.journal, journal);
    QCOMPARE(rig.run.FMode, armed ? TLSMode::lsmMeasure : TLSMode::lsmIdle);
    QCOMPARE(rig.run.FNeedStop, needStop);
    QCOMPARE(rig.run.FMeasureSuccesful, successful);
    QCOMPARE(rig.run.FCurrReflectorIdx, passed);
    QCOMPARE(rig.Fills(), fills);
    // Every line reaches the debug log; no run ends with a message.
    QCOMPARE(rig.window.log, Times("Data", int(stamps.size())));
    // Neither a finished nor a timed-out run opens a dialog.
    QVERIFY(rig.dialogs.Dialogs.isEmpty());
}

void TestReflectorPassProcessor::lineWhileIdleOnlyLogs_data()
{
    QTest::addColumn<bool>("probe");
    QTest::addColumn<QStringList>("journal");
    QTest::newRow("probe off") << false << QStringList{};
    QTest::newRow("probe on") << true << QStringList{"probe 2"};
}

// Without Arm the rig stays idle, so the line neither counts nor beeps. With the probe on, its
// second value, 2, is shown as "probe 2".
void TestReflectorPassProcessor::lineWhileIdleOnlyLogs()
{
    QFETCH(bool, probe);
    QFETCH(QStringList, journal);
    // The locale is fixed because ProbeText formats its number by the current locale.
    TLocaleGuard guard(QStringLiteral("en_US"));
    TRig rig;
    rig.window.probe = probe;
    rig.processor.OnSensorData(100, 2);
    QCOMPARE(rig.window.log, QStringList{"Data"});
    QCOMPARE(rig.window.journal, journal);
    QCOMPARE(rig.run.FMode, TLSMode::lsmIdle);
    QCOMPARE(rig.run.FCurrReflectorIdx, 0);
    QVERIFY(!rig.run.FNeedStop);
}

void TestReflectorPassProcessor::probeWhileArmedShowsAndCounts()
{
    // ru_RU makes the decimal separator a comma, hence "1234,5".
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TRig rig;
    rig.Arm(3);
    rig.window.probe = true;
    rig.processor.OnSensorData(1000, 9000);
    rig.processor.OnSensorData(1500, 1234.5);
    // The probe text shows the line's second value, not its stamp, and comes before the beep of
    // each line. The first segment is 1500−1000=500.
    QCOMPARE(rig.window.journal, (QStringList{"probe 9000", "beep1", "probe 1234,5", "beep1"}));
    QCOMPARE(rig.run.FCurrReflectorIdx, 2);
    QCOMPARE(rig.run.currRes->ReflectorTimesMs[0], 500.0);
}

void TestReflectorPassProcessor::linesIgnoredWhileStartIsSent()
{
    TRig rig;
    rig.Arm(3);
    // A paused meter makes the processor drop the line: no count, no beep.
    rig.meter.Pause();
    rig.processor.OnSensorData(1000, 2);
    QCOMPARE(rig.run.FCurrReflectorIdx, 0);
    QVERIFY(rig.window.journal.isEmpty());
    rig.meter.Start();
    rig.processor.OnSensorData(1100, 2);
    QCOMPARE(rig.run.FCurrReflectorIdx, 1);
    // The first line counted after the restart sets the device time the run's segments are
    // measured from.
    QCOMPARE(rig.run.FFirstReflectorDevTime, 1100.0);
}

void TestReflectorPassProcessor::linesIgnoredOnceStopIsPending()
{
    TRig rig;
    rig.Arm(3);
    rig.processor.OnSensorData(1000, 2);
    // A pending stop takes precedence over the lost link below, so the line is logged but neither
    // counted nor reported.
    rig.run.FNeedStop = true; // e.g. the device button
    rig.window.active = false;
    rig.processor.OnSensorData(2000, 2);
    QCOMPARE(rig.run.FCurrReflectorIdx, 1);
    QCOMPARE(rig.window.journal, QStringList{"beep1"});
    QVERIFY(rig.dialogs.Dialogs.isEmpty());
    QCOMPARE(rig.window.log, (QStringList{"Data", "Data"}));
}

void TestReflectorPassProcessor::linkLossEndsTheRun()
{
    TRig rig;
    rig.Arm(4);
    rig.processor.OnSensorData(1000, 2);
    rig.window.active = false;
    // Past the limit too: the lost link is what is reported.
    rig.clock.Advance(40000);
    rig.processor.OnSensorData(2000, 2);

    QCOMPARE(rig.run.FMode, TLSMode::lsmIdle);
    QVERIFY(rig.run.FNeedStop);
    QVERIFY(!rig.run.FMeasureSuccesful);
    QCOMPARE(rig.run.FCurrReflectorIdx, 1);
    QCOMPARE(rig.run.currRes->ReflectorTimesMs[0], 0.0);
    QCOMPARE(rig.window.journal, (QStringList{"beep1", "error"}));
    QCOMPARE(rig.dialogs.Dialogs.size(), 1);
    QCOMPARE(rig.dialogs.Dialogs[0].message, QStringLiteral("Разрыв связи с откатчиком"));
    QCOMPARE(rig.dialogs.Dialogs[0].type, TMsgDlgType::mtError);
    QCOMPARE(rig.dialogs.Dialogs[0].buttons, TMsgDlgButtons::mbOK);
    // Closing the message changes no state and plays nothing more.
    rig.dialogs.CloseLast(mrOk);
    QCOMPARE(rig.run.FMode, TLSMode::lsmIdle);
    QCOMPARE(rig.window.journal.size(), 2);

    // Lines after it do not count and show nothing more.
    rig.processor.OnSensorData(3000, 2);
    QCOMPARE(rig.dialogs.Dialogs.size(), 1);
    QCOMPARE(rig.run.FCurrReflectorIdx, 1);
}

void TestReflectorPassProcessor::countOfTheRunsOwnRecord_data()
{
    QTest::addColumn<int>("settingsCount");
    QTest::newRow("raised 6 to 8 while armed") << 8;
    QTest::newRow("lowered 6 to 5 while armed") << 5;
    QTest::newRow("lowered 6 to 2 while armed") << 2;
}

void TestReflectorPassProcessor::countOfTheRunsOwnRecord()
{
    // "Кол-во" changed in the settings during a run applies from the next
    // run: this one is timed and ended by the count its record was made with.
    QFETCH(int, settingsCount);
    TRig rig;
    rig.Arm(6);
    // Changed after Arm, so the run's record keeps 6. The sixth line ends the run whether the
    // settings now say 8, 5 or 2.
    rig.settings.ReflectorCount = settingsCount;
    const QList<double> stamps{1000, 2500, 3800, 5000, 6100};
    for (double t : stamps)
        rig.processor.OnSensorData(t, 2);
    QCOMPARE(rig.run.FMode, TLSMode::lsmMeasure);
    QVERIFY(!rig.run.FNeedStop);
    rig.processor.OnSensorData(7000, 2);
    QCOMPARE(rig.run.FMode, TLSMode::lsmIdle);
    QVERIFY(rig.run.FNeedStop);
    QVERIFY(rig.run.FMeasureSuccesful);
    QCOMPARE(rig.run.currRes->FinalTimeMs, 6000.0);
    QCOMPARE(rig.run.currRes->ReflectorTimesMs[4], 900.0);
    QCOMPARE(rig.window.journal, Times("beep1", 5) + QStringList({"final 6000", "beep2", "async STOP"}));
    QCOMPARE(rig.Fills(), (QList<quint32>{W, W, W, W, W, L}));
}

void TestReflectorPassProcessor::probeText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole number") << "en_US" << 9000.0 << "9000";
    QTest::newRow("small whole number") << "en_US" << 2.0 << "2";
    QTest::newRow("point decimal") << "en_US" << 1234.5 << "1234.5";
    QTest::newRow("comma decimal") << "ru_RU" << 1234.5 << "1234,5";
    QTest::newRow("no group separator") << "ru_RU" << 1234567.25 << "1234567,25";
    QTest::newRow("no group separator, point locale") << "en_US" << 1234567.0 << "1234567";
    QTest::newRow("negative") << "de_DE" << -7.5 << "-7,5";
    // 0.1+0.2 is 0.30000000000000004 in binary and prints as 0.3, while the fifteen significant
    // digits of 123456789.123456 print in full.
    QTest::newRow("binary noise rounded off") << "en_US" << 0.1 + 0.2 << "0.3";
    QTest::newRow("fifteen digits") << "en_US" << 123456789.123456 << "123456789.123456";
}

void TestReflectorPassProcessor::probeText()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    TLocaleGuard guard(locale);
    QCOMPARE(TReflectorPassProcessor::ProbeText(value), text);
}

void TestReflectorPassProcessor::elapsed_data()
{
    QTest::addColumn<quint32>("start");
    QTest::addColumn<quint32>("now");
    QTest::addColumn<qint64>("elapsed");

    // ElapsedMs takes the 32-bit difference as signed and returns its absolute value. 0x100 −
    // 0xFFFFFF00 gives 0x200 across the wrap.
    QTest::newRow("forwards") << 1000u << 31000u << qint64(30000);
    QTest::newRow("backwards: absolute value") << 1000u << 500u << qint64(500);
    QTest::newRow("across the wrap") << 0xFFFFFF00u << 0x100u << qint64(0x200);
    QTest::newRow("back across the wrap") << 0x10u << 0xFFFFFFF0u << qint64(0x20);
    // The difference 0x80000000 is the most negative 32-bit value; its absolute value, 2³¹, fits
    // only because the result is 64-bit.
    QTest::newRow("most negative difference") << 0u << 0x80000000u << qint64(0x80000000LL);
}

void TestReflectorPassProcessor::elapsed()
{
    QFETCH(quint32, start);
    QFETCH(quint32, now);
    QFETCH(qint64, elapsed);
    QCOMPARE(TReflectorPassProcessor::ElapsedMs(start, now), elapsed);
}

// Runs with a QCoreApplication and no widgets, since the rig uses only fakes.
QTEST_GUILESS_MAIN(TestReflectorPassProcessor)
#include "tst_ReflectorPassProcessor.moc"
