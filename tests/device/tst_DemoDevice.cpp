#include "FakeClock.h"
#include "ManualTimer.h"

#include "device/DemoDevice.h"
#include "device/DeviceProtocol.h"

#include <QtTest>

namespace {

// A demo device on a fake clock, connected as the program connects it
// ("STOP" first, which asks for the notifications), its texts recorded.
struct TDemoRig
{
    explicit TDemoRig(quint32 ASeed = 7)
    {
        auto command = std::make_unique<TManualTimer>(clock);
        auto reply = std::make_unique<TManualTimer>(clock);
        commandTimer = command.get();
        replyTimer = reply.get();
        device = std::make_unique<TDemoDevice>(clock, std::move(command), std::move(reply), ASeed);
        device->OnConnect = [this] { ++connects; };
        device->OnDisconnect = [this] { ++disconnects; };
        device->Joiner().SetRxCommandEndTag(TDeviceProtocol::RxCommandEndTag);
        device->Joiner().SetOnBTValue([this](const QString &AText) { texts.append(AText); });
        QVERIFY(device->Execute(TDeviceProtocol::DeviceNamePattern, TDeviceProtocol::ServiceUuid,
                                TDeviceProtocol::TxCharacteristicUuid, TDeviceProtocol::RxCharacteristicUuid));
        device->Sender().SendCommand(TDeviceProtocol::StopCommand);
    }

    // Ticks until ACount texts have come (or nothing more is due).
    void WaitForTexts(int ACount)
    {
        while (texts.size() < ACount && replyTimer->Tick()) {
        }
    }

    // The device times of the data lines received.
    QList<qint64> PassTimes() const
    {
        QList<qint64> times;
        for (const QString &t : texts) {
            const QStringList fields = t.split(QLatin1Char(','));
            if (fields.size() == 3)
                times.append(fields[0].toLongLong());
        }
        return times;
    }

    // Arms the device and plays APasses passes; the segment times.
    QList<qint64> PlayRun(int APasses)
    {
        texts.clear();
        device->Sender().SendCommand(QStringLiteral("START 1,50,1100,9000"));
        WaitForTexts(APasses);
        const QList<qint64> t = PassTimes();
        QList<qint64> segments;
        for (int k = 1; k < t.size(); ++k)
            segments.append(t[k] - t[k - 1]);
        device->Sender().SendCommand(TDeviceProtocol::StopCommand);
        return segments;
    }

    TFakeClock clock{10000};
    TManualTimer *commandTimer = nullptr;
    TManualTimer *replyTimer = nullptr;
    std::unique_ptr<TDemoDevice> device;
    QStringList texts;
    int connects = 0;
    int disconnects = 0;
};

qint64 Sum(const QList<qint64> &AList)
{
    return std::accumulate(AList.begin(), AList.end(), qint64(0));
}

} // namespace

class TestDemoDevice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void connectsWithoutSearch();
    void runPlaysGlidingPasses_data();
    void runPlaysGlidingPasses();
    void runsVaryAndSeedsRepeat();
    void stopSilencesPasses();
    void answersProbeAndState();
    void disconnectEndsRun();
};

void TestDemoDevice::connectsWithoutSearch()
{
    TDemoRig rig;
    QCOMPARE(rig.connects, 1);
    QVERIFY(rig.device->IsLinkActive());
    QCOMPARE(rig.device->Received(), QStringList({"STOP"}));
    QVERIFY(!rig.device->IsArmed());
    QVERIFY(!rig.replyTimer->IsActive()); // an idle device says nothing
    QCOMPARE(TDemoDevice::DeviceName(), QStringLiteral("Демо-устройство"));
}

void TestDemoDevice::runPlaysGlidingPasses_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << quint32(1);
    QTest::newRow("seed 2024") << quint32(2024);
    QTest::newRow("seed 4000000000") << quint32(4000000000u);
}

void TestDemoDevice::runPlaysGlidingPasses()
{
    QFETCH(quint32, seed);
    TDemoRig rig(seed);
    const quint32 armedAt = rig.clock.TickMs();
    rig.device->Sender().SendCommand(QStringLiteral("START 1,50,1100,9000"));
    const quint32 sent = rig.clock.TickMs();
    QCOMPARE(sent - armedAt, 400u); // two writes, as the real device takes it
    QVERIFY(rig.device->IsArmed());
    rig.WaitForTexts(1);
    // The command is whole at the second write (200 ms on); the ski reaches
    // the first reflector 1.2 to 2.4 s after that.
    const quint32 firstAt = rig.clock.TickMs();
    QVERIFY2(firstAt - armedAt >= 1400 && firstAt - armedAt <= 2600, qPrintable(QString::number(firstAt - armedAt)));
    rig.WaitForTexts(8);
    QCOMPARE(rig.texts.size(), 8);
    for (const QString &t : rig.texts) {
        const QStringList f = t.split(QLatin1Char(','));
        QCOMPARE(f.size(), 3);
        for (const QString &field : f)
            QVERIFY2(field.toDouble() > 0, qPrintable(t));
        const int flux = f[2].toInt();
        QVERIFY(flux >= 1100 && flux <= 9000); // inside the flux window armed
    }
    const QList<qint64> t = rig.PassTimes();
    // 5 m at 2.85..3.0 m/s, gaining 0.5..0.65 m/s^2 on the slope:
    // (sqrt(v^2 + 2 a 5) - v) / a lies between 1.44 s and 1.55 s; the air's
    // drag and the reflector's edge add a few ms.
    QVERIFY2(t[1] - t[0] >= 1420 && t[1] - t[0] <= 1580, qPrintable(QString::number(t[1] - t[0])));
    // Faster down the slope: every later segment is shorter than the first.
    for (int k = 2; k < t.size(); ++k)
        QVERIFY2(t[k] - t[k - 1] < t[1] - t[0], qPrintable(QString::number(k)));
    // The passes come when the device stamps them.
    QCOMPARE(qint64(rig.clock.TickMs() - firstAt), t.last() - t.first());
}

void TestDemoDevice::runsVaryAndSeedsRepeat()
{
    TDemoRig a(11);
    TDemoRig b(11);
    const QList<qint64> a1 = a.PlayRun(6);
    const QList<qint64> a2 = a.PlayRun(6);
    QCOMPARE(a1.size(), 5);
    QCOMPARE(b.PlayRun(6), a1);
    QVERIFY(a1 != a2);
    // Runs of one ski differ by a few per cent at most.
    QVERIFY(std::abs(Sum(a1) - Sum(a2)) < Sum(a1) / 20);
}

void TestDemoDevice::stopSilencesPasses()
{
    TDemoRig rig;
    rig.device->Sender().SendCommand(QStringLiteral("START 1,50,1100,9000"));
    rig.WaitForTexts(2);
    rig.device->Sender().SendCommand(TDeviceProtocol::StopCommand);
    QVERIFY(!rig.device->IsArmed());
    QVERIFY(!rig.replyTimer->IsActive());
    rig.replyTimer->RunUntil(rig.clock.TickMs() + 60000);
    QCOMPARE(rig.texts.size(), 2);
}

void TestDemoDevice::answersProbeAndState()
{
    TDemoRig rig;
    rig.device->Sender().SendCommand(TDeviceProtocol::StateCommand);
    rig.WaitForTexts(1);
    rig.device->Sender().SendCommand(TDeviceProtocol::ProbeCommand);
    rig.WaitForTexts(2);
    QCOMPARE(rig.texts.size(), 2);
    QCOMPARE(rig.texts[0], QStringLiteral("#STATE:DEMO,IDLE"));
    QCOMPARE(rig.texts[1].split(QLatin1Char(',')).size(), 3);
    rig.device->Sender().SendCommand(QStringLiteral("START 1,50,1100,9000"));
    rig.device->Sender().SendCommand(TDeviceProtocol::StateCommand);
    rig.WaitForTexts(3);
    QCOMPARE(rig.texts[2], QStringLiteral("#STATE:DEMO,ARMED"));
}

void TestDemoDevice::disconnectEndsRun()
{
    TDemoRig rig;
    rig.device->Sender().SendCommand(QStringLiteral("START 1,50,1100,9000"));
    rig.device->Disconnect();
    QCOMPARE(rig.disconnects, 1);
    QVERIFY(!rig.device->IsLinkActive());
    rig.replyTimer->RunUntil(rig.clock.TickMs() + 60000);
    QVERIFY(rig.texts.isEmpty());
    // Connecting again needs the notifications asked for again.
    QVERIFY(rig.device->Execute({}, {}, {}, {}));
    QCOMPARE(rig.connects, 2);
    QVERIFY(!rig.device->Sender().RxNotificationSet());
}

QTEST_MAIN(TestDemoDevice)
#include "tst_DemoDevice.moc"
