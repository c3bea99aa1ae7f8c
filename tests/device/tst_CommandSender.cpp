/*
 * Tests TCommandSender against TAir, a fake link that writes every notification request, GATT
 * write and pause into one ordered journal and stamps each write with the fake clock's time. TRig
 * builds the sender on that link and hands it a TManualTimer on the same clock, so a test moves
 * time with RunUntil and sees the queued-command timer fire at exact moments. The cases expect a
 * direct send to cut the command plus a carriage return into writes of at most 20 characters, each
 * followed by a 200 ms pause. They also expect the first command after a connection or reset to be
 * preceded by a notification request and a 100 ms pause. Queued commands are expected to leave one
 * per 800 ms tick, oldest first.
 */
#include "FakeClock.h"
#include "ManualTimer.h"

#include "device/CommandSender.h"
#include "device/IDeviceLink.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The air between program and device, with the program's clock: every
// notification request, write and pause lands in one journal, in order,
// and each write keeps the time it left at. Pauses move the clock at once.
class TAir final : public IDeviceLink
{
public:
    // Hooks the fake clock's sleep so that each pause becomes a journal entry, and so that a test
    // can act from inside a send.
    TAir()
    {
        clock.OnSleep = [this](int AMs) {
            // The entry is written before onSleep runs, so whatever a test does from there lands
            // after the "sleep" line that caused it.
            journal.append(QStringLiteral("sleep %1").arg(AMs));
            // onSleep is empty unless a test sets it, and the tests that set it clear it again
            // after the send.
            if (onSleep)
                onSleep();
        };
    }

    bool IsWritable() const override { return writable; }
    // writeTimes reads the clock at the moment of the write, which is where the 800, 1600 and 2400
    // of the queue cases come from.
    void WriteTx(const QByteArray &AValue) override
    {
        journal.append(QStringLiteral("write ") + Escaped(AValue));
        writes.append(AValue);
        writeTimes.append(clock.TickMs());
    }
    void RequestRxNotifications() override { journal.append(QStringLiteral("notify")); }

    // Shows a carriage return as a backslash and "r", so the expected journals in the tests can
    // spell the end tag as plain text.
    static QString Escaped(const QByteArray &AValue)
    {
        return QString::fromUtf8(AValue).replace(QLatin1Char('\r'), QLatin1String("\\r"));
    }

    // Tests set this to false to stand for a lost link; the sender is then expected to write and
    // request nothing.
    bool writable = true;
    // The clock starts at zero, and each pause advances it by exactly the paused milliseconds.
    TFakeClock clock{0};
    QStringList journal;
    QList<QByteArray> writes;
    QList<quint32> writeTimes;
    std::function<void()> onSleep;
};

// A sender on fresh air; Timer() is the sender's own tmCommandAsync.
struct TRig
{
    // The raw timer pointer is taken before ownership moves into the sender, so the test can still
    // drive the sender's own timer.
    TRig()
    {
        auto timer = std::make_unique<TManualTimer>(air.clock);
        fakeTimer = timer.get();
        sender = std::make_unique<TCommandSender>(air, air.clock, std::move(timer));
    }
    // The link has been used once, so notifications are on; the clock and
    // the journal start afresh.
    void NotificationsOn()
    {
        // One direct send uses up the notification request that goes with a first command, so
        // later journals hold only writes and pauses.
        sender->SendCommand(QStringLiteral("STATE"));
        air.journal.clear();
        air.writes.clear();
        air.writeTimes.clear();
        // Resetting the clock to zero makes write times in the queue cases count from the moment
        // the commands are queued.
        air.clock.Set(0);
    }

    // air is declared before sender, so it is destroyed after the sender that was built on it.
    TAir air;
    TManualTimer *fakeTimer = nullptr; // owned by the sender
    std::unique_ptr<TCommandSender> sender;
};

} // namespace

class TestCommandSender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each _data function fills the rows, and Qt Test runs the test of the same name once per row.
    void framing_data();
    void framing();
    void encodesUtf8_data();
    void encodesUtf8();
    void notificationRequestOnlyBeforeFirstCommand();
    void resetAsksForNotificationsAgain();
    void nothingWithoutWritableLink();
    void queuedCommandsLeave_data();
    void queuedCommandsLeave();
    void queuedCommandDroppedWhenLinkGone();
    void queueOutlivesReset();
    void tickDuringSendWaitsForNextTick();
    void startDropsQueuedStops_data();
    void startDropsQueuedStops();
    void timerInterval();
};

void TestCommandSender::framing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("journal");

    // After the first command, so without the notification request.
    QTest::newRow("short command: one write")
        << "STOP" << QStringList{"write STOP\\r", "sleep 200"};
    // 19 characters plus the carriage return make exactly 20, so one write carries both.
    QTest::newRow("19 characters: one write of 20")
        << "START 1,50,1100,900" << QStringList{"write START 1,50,1100,900\\r", "sleep 200"};
    // 20 characters plus the carriage return make 21: the first write takes 20 characters and the
    // end tag goes alone in a second write, with its own 200 ms pause.
    QTest::newRow("start command: 21 characters, two writes")
        << "START 1,50,1100,9000" << QStringList{"write START 1,50,1100,9000", "sleep 200", "write \\r", "sleep 200"};
    // 40 characters fill two writes of 20, and the end tag then needs a third write.
    QTest::newRow("40 characters: three writes")
        << "0123456789012345678901234567890123456789"
        << QStringList{"write 01234567890123456789", "sleep 200", "write 01234567890123456789", "sleep 200",
                       "write \\r", "sleep 200"};
    // Even an empty command sends the end tag, in a single write followed by a pause.
    QTest::newRow("empty command: the end tag alone") << "" << QStringList{"write \\r", "sleep 200"};
}

void TestCommandSender::framing()
{
    QFETCH(QString, command);
    QFETCH(QStringList, journal);
    TRig rig;
    // Without this, the journal would start with the notification request and its 100 ms pause.
    rig.NotificationsOn();
    rig.sender->SendCommand(command);
    QCOMPARE(rig.air.journal, journal);
    // The size check counts bytes, so it holds here only because every framing row is ASCII.
    for (const QByteArray &piece : std::as_const(rig.air.writes))
        QVERIFY(piece.size() <= 20);
}

void TestCommandSender::encodesUtf8_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<QByteArray>>("writes");

    // Four Cyrillic letters take 8 UTF-8 bytes; with the end tag that is 9 bytes in one write.
    QTest::newRow("Cyrillic: two bytes a character")
        << QStringLiteral("СТОП") << QList<QByteArray>{"\xD0\xA1\xD0\xA2\xD0\x9E\xD0\x9F\r"};
    // Twenty letters take 40 bytes but count as 20 characters, so they fill one write and the end
    // tag goes in the next.
    QTest::newRow("20 characters are cut, not 20 bytes")
        << QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ")
        << QList<QByteArray>{QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ").toUtf8(), "\r"};
    // 19 letters and one emoji make 21 UTF-16 units, so a 20-unit cut would split the surrogate
    // pair; the pair is expected to move whole into the second write as its 4 bytes plus the end
    // tag.
    QTest::newRow("a character of two UTF-16 units is not cut")
        << QString(19, QLatin1Char('a')) + QStringLiteral("\U0001F600")
        << QList<QByteArray>{QByteArray(19, 'a'), "\xF0\x9F\x98\x80\r"};
}

void TestCommandSender::encodesUtf8()
{
    QFETCH(QString, command);
    QFETCH(QList<QByteArray>, writes);
    TRig rig;
    rig.NotificationsOn();
    rig.sender->SendCommand(command);
    QCOMPARE(rig.air.writes, writes);
}

// The clock reads 100 + 200 + 200 = 500 ms, so the request pause comes only once.
void TestCommandSender::notificationRequestOnlyBeforeFirstCommand()
{
    TRig rig;
    QVERIFY(!rig.sender->RxNotificationSet());
    rig.sender->SendCommand(QStringLiteral("STOP"));
    rig.sender->SendCommand(QStringLiteral("PROBE"));
    QCOMPARE(rig.air.journal, (QStringList{"notify", "sleep 100", "write STOP\\r", "sleep 200",
                                           "write PROBE\\r", "sleep 200"}));
    QVERIFY(rig.sender->RxNotificationSet());
    QCOMPARE(rig.air.clock.TickMs(), 500u);
}

void TestCommandSender::resetAsksForNotificationsAgain()
{
    TRig rig;
    rig.NotificationsOn();
    // ResetRxNotification clears only the flag, so the next command asks for notifications again.
    rig.sender->ResetRxNotification();
    rig.sender->SendCommand(QStringLiteral("STOP"));
    QCOMPARE(rig.air.journal, (QStringList{"notify", "sleep 100", "write STOP\\r", "sleep 200"}));
}

// Without a writable link not even the notification request goes out, and the flag stays false, so
// the first real command still asks.
void TestCommandSender::nothingWithoutWritableLink()
{
    TRig rig;
    rig.air.writable = false;
    rig.sender->SendCommand(QStringLiteral("STOP"));
    QVERIFY(rig.air.journal.isEmpty());
    QVERIFY(!rig.sender->RxNotificationSet());
}

void TestCommandSender::queuedCommandsLeave_data()
{
    QTest::addColumn<bool>("notificationsOn");
    QTest::addColumn<QList<int>>("queuedAt");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QList<quint32>>("writeTimes");
    QTest::addColumn<int>("ticks");

    // With an 800 ms interval, two commands queued at time 0 leave on the first and second ticks.
    QTest::newRow("STOP twice: at 800 and 1600")
        << true << QList<int>{0, 0} << QStringList{"STOP", "STOP"} << QList<quint32>{800, 1600} << 2;
    // The first tick spends 100 ms on the notification request, so its write is at 900, yet the
    // second tick still comes at 1600, so pauses do not shift the timer.
    QTest::newRow("first command after a connection: request first")
        << false << QList<int>{0, 0} << QStringList{"STOP", "STOP"} << QList<quint32>{900, 1600} << 2;
    // A command queued at 500 while the timer runs waits for the running timer's next tick at 1600
    // instead of a fresh 800 ms.
    QTest::newRow("queued later, the timer keeps its phase")
        << true << QList<int>{0, 500} << QStringList{"STOP", "PROBE"} << QList<quint32>{800, 1600} << 2;
    // After the STOP written at 800 and its 200 ms pause the clock is at 1000, and the queue is
    // empty, so the timer has stopped. Queuing PROBE starts it again, and PROBE leaves at 1000 +
    // 800 = 1800.
    QTest::newRow("queued after the timer stopped: 800 after queuing")
        << true << QList<int>{0, 1000} << QStringList{"STOP", "PROBE"} << QList<quint32>{800, 1800} << 2;
    // The tick that sends the last command also stops the timer, so the tick count equals the
    // number of commands.
    QTest::newRow("oldest first, one per tick")
        << true << QList<int>{0, 0, 0} << QStringList{"STATE", "PROBE", "STOP"} << QList<quint32>{800, 1600, 2400}
        << 3;
}

void TestCommandSender::queuedCommandsLeave()
{
    QFETCH(bool, notificationsOn);
    QFETCH(QList<int>, queuedAt);
    QFETCH(QStringList, commands);
    QFETCH(QList<quint32>, writeTimes);
    QFETCH(int, ticks);

    TRig rig;
    if (notificationsOn)
        rig.NotificationsOn();
    for (int i = 0; i < commands.size(); ++i) {
        // RunUntil moves the fake time forward and fires every tick that falls due on the way,
        // before the next command is queued.
        rig.fakeTimer->RunUntil(quint32(queuedAt[i]));
        rig.sender->SendCommandAsync(commands[i]);
        QVERIFY(rig.fakeTimer->IsActive());
        // Queuing returns at once.
        QCOMPARE(rig.air.clock.TickMs(), quint32(queuedAt[i]));
    }
    // 10000 ms is long past the last expected write in every row.
    rig.fakeTimer->RunUntil(10000);

    QCOMPARE(rig.air.writeTimes, writeTimes);
    QStringList written;
    for (const QByteArray &w : std::as_const(rig.air.writes))
        written.append(QString::fromUtf8(w));
    QStringList expected;
    for (const QString &c : std::as_const(commands))
        expected.append(c + QLatin1Char('\r'));
    QCOMPARE(written, expected);
    QVERIFY(!rig.fakeTimer->IsActive());
    QCOMPARE(rig.fakeTimer->Ticks, ticks);
    QVERIFY(rig.sender->AsyncCmdQueue().isEmpty());
}

// At the 800 tick the link is unwritable: STOP is expected to leave the queue unsent, while PROBE
// stays for the next tick.
void TestCommandSender::queuedCommandDroppedWhenLinkGone()
{
    TRig rig;
    rig.NotificationsOn();
    rig.sender->SendCommandAsync(QStringLiteral("STOP"));
    rig.sender->SendCommandAsync(QStringLiteral("PROBE"));
    rig.air.writable = false;
    rig.fakeTimer->RunUntil(800);
    QCOMPARE(rig.sender->AsyncCmdQueue(), QStringList{"PROBE"});
    rig.air.writable = true;
    rig.fakeTimer->RunUntil(10000);
    QCOMPARE(rig.air.journal, (QStringList{"write PROBE\\r", "sleep 200"}));
    QVERIFY(!rig.fakeTimer->IsActive());
}

// A reset clears the notification flag but keeps the queue, so the queued STOP goes out after a
// fresh request.
void TestCommandSender::queueOutlivesReset()
{
    TRig rig;
    rig.NotificationsOn();
    rig.sender->SendCommandAsync(QStringLiteral("STOP"));
    rig.sender->ResetRxNotification();
    QCOMPARE(rig.sender->AsyncCmdQueue(), QStringList{"STOP"});
    rig.fakeTimer->RunUntil(10000);
    QCOMPARE(rig.air.journal, (QStringList{"notify", "sleep 100", "write STOP\\r", "sleep 200"}));
}

void TestCommandSender::tickDuringSendWaitsForNextTick()
{
    // A pause that lets events run (as a Bluetooth link's may) must not let
    // a queued command cut into the command being sent.
    TRig rig;
    rig.NotificationsOn();
    rig.sender->SendCommandAsync(QStringLiteral("PROBE"));
    bool ticked = false;
    // The timer slot is called once, directly, from the first pause of a two-write send, which is
    // the point where a queued command could cut in between the pieces.
    rig.air.onSleep = [&] {
        if (!ticked) {
            ticked = true;
            rig.sender->tmCommandAsyncTimer();
        }
    };
    rig.sender->SendCommand(QStringLiteral("START 1,50,1100,9000"));
    rig.air.onSleep = {};
    QCOMPARE(rig.air.journal, (QStringList{"write START 1,50,1100,9000", "sleep 200", "write \\r", "sleep 200"}));
    QCOMPARE(rig.sender->AsyncCmdQueue(), QStringList{"PROBE"});
    QVERIFY(rig.fakeTimer->IsActive());
    rig.fakeTimer->RunUntil(10000);
    // The first four entries belong to the START send, so PROBE has to come after all of them.
    QCOMPARE(rig.air.journal.mid(4), (QStringList{"write PROBE\\r", "sleep 200"}));
}

void TestCommandSender::startDropsQueuedStops_data()
{
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QStringList>("left");
    // A START sent directly removes every STOP waiting in the queue.
    QTest::newRow("a STOP queued at a finish") << QStringList{"STOP"} << "START 1,50,1100,9000" << QStringList{};
    QTest::newRow("every STOP, other commands stay")
        << QStringList{"STOP", "PROBE", "STOP"} << "START 1,50,1100,9000" << QStringList{"PROBE"};
    // Only a START drops queued STOPs; any other command leaves the queue as it is.
    QTest::newRow("another command drops nothing") << QStringList{"STOP"} << "STATE" << QStringList{"STOP"};
}

void TestCommandSender::startDropsQueuedStops()
{
    QFETCH(QStringList, queued);
    QFETCH(QString, sent);
    QFETCH(QStringList, left);
    TRig rig;
    rig.NotificationsOn();
    for (const QString &c : std::as_const(queued))
        rig.sender->SendCommandAsync(c);
    rig.sender->SendCommand(sent);
    QCOMPARE(rig.sender->AsyncCmdQueue(), left);
    rig.fakeTimer->RunUntil(10000);
    QStringList written;
    for (const QByteArray &w : std::as_const(rig.air.writes))
        written.append(QString::fromUtf8(w));
    // Joining all writes and splitting at carriage returns rebuilds whole commands, whatever
    // pieces they were cut into: the sent one first, then the leftovers in queue order.
    QCOMPARE(written.join(QString()).split(QLatin1Char('\r'), Qt::SkipEmptyParts), QStringList{sent} + left);
    QVERIFY(!rig.fakeTimer->IsActive());
}

void TestCommandSender::timerInterval()
{
    TRig rig;
    // The 800 ms interval is what the write times in the queue cases rest on, and the timer stays
    // off until something is queued.
    QCOMPARE(rig.sender->tmCommandAsync().Interval(), 800);
    QVERIFY(!rig.sender->tmCommandAsync().IsActive());
}

QTEST_GUILESS_MAIN(TestCommandSender)
#include "tst_CommandSender.moc"
