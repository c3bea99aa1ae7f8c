// The connection manager's step machine against a scripted Bluetooth LE
// component: the test ticks tm1 and fires the component's events by hand.
#include "FakeBleComponent.h"
#include "FakeClock.h"
#include "FakeDialogService.h"
#include "ManualTimer.h"

#include "device/ConnectionSteps.h"
#include "device/LinkPacingClock.h"

#include <QtTest>

#include <memory>

namespace {

// Scanned device names are matched against this by case-sensitive substring, as in "QUORVEL-7" or
// "MY-QUORVEL-X".
const QString kName = QStringLiteral("QUORVEL");
// The UUIDs are written without braces while the component reports them in braces, so matching by
// substring still finds them.
const QString kService = QStringLiteral("6B894DE1-A0E2-4077-A08D-D6FBD6470E94");
const QString kTx = QStringLiteral("6B894DE2-A0E2-4077-A08D-D6FBD6470E94");
const QString kRx = QStringLiteral("6B894DE3-A0E2-4077-A08D-D6FBD6470E94");
// Standard Bluetooth Generic Access service and Device Name characteristic, in the braced form the
// component reports.
const QString kGenericService = QStringLiteral("{00001800-0000-1000-8000-00805F9B34FB}");
const QString kDeviceName = QStringLiteral("{00002A00-0000-1000-8000-00805F9B34FB}");

// The exact texts the error dialogs are expected to show, compared character for character, so a
// change of wording in the steps must be made here as well.
const QString kScanFailed = QStringLiteral("Не удалось запустить обнаружение устройств");
const QString kNoDevice = QStringLiteral("Устройство не обнаружено");
const QString kConnectFailed = QStringLiteral("Не удалось соединиться с устройством");
const QString kServicesFailed = QStringLiteral("Не удалось запустить обнаружение сервисов устройства");
const QString kNoService = QStringLiteral("Устройство не предоставляет нужный сервис!");
const QString kServicesLost = QStringLiteral("Не удалось обнаружить сервисы устройства");
const QString kConnectionLost = QStringLiteral("Устройство разорвало соединение");
const QString kNoPermission = QStringLiteral(
    "Для обнаружения Bluetooth устройств, Android приложению требуется доступ с сервисам местоположения. Доступа нет.");

QString Braced(const QString &AUuid)
{
    return QLatin1Char('{') + AUuid + QLatin1Char('}');
}

// The address of the device seen in 0-based position AIndex.
QString Address(qsizetype AIndex)
{
    // Index 0 gives "AA:BB:CC:00:00:01" and index 9 gives "AA:BB:CC:00:00:10": the last field is
    // the 1-based position in decimal, padded to two digits.
    return QStringLiteral("AA:BB:CC:00:00:%1").arg(AIndex + 1, 2, 10, QLatin1Char('0'));
}

// Services written as lists: the service UUID first, then its
// characteristics' UUIDs.
QList<TBleServiceInfo> Services(const QList<QStringList> &AServices)
{
    // Each service gets the name "service N" by its position, and its characteristics keep the
    // order given, which is what the "service/characteristic" positions in the tests count.
    QList<TBleServiceInfo> list;
    for (const QStringList &s : AServices) {
        TBleServiceInfo info;
        info.Uuid = s.value(0);
        info.Name = QStringLiteral("service %1").arg(list.size());
        for (qsizetype c = 1; c < s.size(); ++c)
            info.Characteristics.append({s[c]});
        list.append(info);
    }
    return list;
}

// The glide tester's GATT table behind a generic service; RX listed before
// TX, so that a mix-up of the two shows.
const QList<QStringList> kGoodServices{{kGenericService, kDeviceName}, {Braced(kService), Braced(kRx), Braced(kTx)}};

// Keeps the last view state pushed and counts window closes, so tests can check what the user
// would see.
class TRecordingView final : public IConnectView
{
public:
    void UpdateView(const TConnectViewState &AState) override { State = AState; }
    void CloseWindow() override { ++Closes; }
    void ClearLog() override { LogLines.clear(); }
    void ShowLog(bool AShow) override { LogShown = AShow; }
    void Log(const QString &ALine) override { LogLines.append(ALine); }
    void SetCaption(const QString &ACaption) override { Captions.append(ACaption); }

    TConnectViewState State;
    int Closes = 0;
    // Starts true, so the hidden-log row of opensIdle can only pass if BeginExecute sets it.
    bool LogShown = true;
    QStringList LogLines;
    QStringList Captions;
};

// Where a test takes the steps to before it acts.
enum class TStage { Idle, DiscoveryRequested, Scanning, ListShown, Connecting, ServicesDiscovering, Matched, Ready };

// The steps on a scripted component, a fake clock and recorded dialogs.
// No QCoreApplication runs (QTEST_APPLESS_MAIN), so the pacing clock hands
// every pause to the fake clock.
struct TRig
{
    TRig()
    {
        // The command timer runs on the base fake clock, and the pointer is kept before the steps
        // take ownership.
        auto timer = std::make_unique<TManualTimer>(base);
        commandTimer = timer.get();
        // The steps get the pacing clock rather than the base clock, so their pauses pass through
        // TLinkPacingClock.
        steps = std::make_unique<TConnectionSteps>(view, dialogs, clock, std::move(timer));
        // The two callbacks only count calls, so tests can tell when the caller hears of a connect
        // or a disconnect.
        steps->FMasterOnConnect = [this] { ++masterConnects; };
        steps->FMasterOnDisconnect = [this] { ++masterDisconnects; };
    }

    void Begin(const QString &AName = kName, const QString &AService = kService, const QString &ATx = kTx,
               const QString &ARx = kRx)
    {
        steps->BeginExecute(&ble, AName, AService, ATx, ARx);
    }

    // Each stage is the one before it plus one action, so the order of the calls follows the order
    // the steps need: click, tick to scan, a device seen, scan end, tick to connect, connect
    // event, tick to discover services, discovery end, exit tick.
    void To(TStage AStage)
    {
        Begin();
        if (AStage == TStage::Idle)
            return;
        steps->btConnectClick();
        if (AStage == TStage::DiscoveryRequested)
            return;
        steps->tm1Timer();
        if (AStage == TStage::Scanning)
            return;
        ble.See(kName + QStringLiteral("-1"), Address(0));
        // Two matching names are needed for the list: with one match the steps connect without
        // asking.
        if (AStage == TStage::ListShown) {
            ble.See(kName + QStringLiteral("-2"), Address(1));
            ble.EndScan();
            return;
        }
        ble.EndScan();
        steps->tm1Timer();
        if (AStage == TStage::Connecting)
            return;
        ble.ComeUp();
        steps->tm1Timer();
        if (AStage == TStage::ServicesDiscovering)
            return;
        ble.EndServiceDiscovery(Services(kGoodServices));
        if (AStage == TStage::Matched)
            return;
        // The tick after a match is the exit tick that closes the window, which leaves a ready
        // link.
        steps->tm1Timer();
    }

    // The journal from here on.
    QStringList JournalSince(qsizetype AFrom) const { return ble.Journal.mid(AFrom); }

    TFakeClock base;
    TLinkPacingClock clock{base};
    TFakeDialogService dialogs;
    TRecordingView view;
    TFakeBleComponent ble{base};
    // Stays valid as long as steps lives, since the timer it points to belongs to the steps.
    TManualTimer *commandTimer = nullptr; // owned by the steps
    int masterConnects = 0;
    int masterDisconnects = 0;
    // Last: detaches from the component on destruction.
    std::unique_ptr<TConnectionSteps> steps;
};

// The link state of a reset: nothing held, nothing pending.
void CheckReset(TRig &ARig)
{
    QVERIFY(ARig.steps->ConnectionStep() == TConnectionStep::csNone);
    QVERIFY(!ARig.steps->IsReady());
    QVERIFY(!ARig.steps->IsLinkActive());
    QVERIFY(!ARig.steps->BtDevice().has_value());
    QVERIFY(!ARig.steps->BtTxCharacteristic().IsValid());
    QVERIFY(!ARig.steps->BtRxCharacteristic().IsValid());
    QVERIFY(!ARig.steps->AllowManualSelect());
    QVERIFY(ARig.steps->DeviceEntries().isEmpty());
    QVERIFY(!ARig.steps->Sender().RxNotificationSet());
}

// One error dialog with OK, the link reset, the result false, the window
// closing on the next tick.
void CheckFinishedWithError(TRig &ARig, const QString &AMessage)
{
    QCOMPARE(ARig.dialogs.Messages(), QStringList{AMessage});
    QVERIFY(ARig.dialogs.Dialogs[0].type == TMsgDlgType::mtError);
    QVERIFY(ARig.dialogs.Dialogs[0].buttons == TMsgDlgButtons::mbOK);
    QCOMPARE(ARig.steps->ErrorMessage(), AMessage);
    QVERIFY(!ARig.steps->Result());
    QVERIFY(ARig.steps->RequiredAction() == TRequiredAction::aExit);
    CheckReset(ARig);
    // A failed QVERIFY returns only from this helper, so the rest is skipped to avoid acting on a
    // state that is already wrong.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ARig.view.Closes, 0);
    // After an error the window closes on the next tick, not at the error itself.
    ARig.steps->tm1Timer();
    QCOMPARE(ARig.view.Closes, 1);
    QVERIFY(!ARig.steps->Result());
    QCOMPARE(ARig.masterConnects, 0);
    // Closing the dialog changes nothing.
    ARig.dialogs.CloseLast(mrOk);
    QCOMPARE(ARig.dialogs.Dialogs.size(), 1);
    QVERIFY(ARig.steps->RequiredAction() == TRequiredAction::aNone);
}

} // namespace

// Needed so that QTest::addColumn can hold TStage values.
Q_DECLARE_METATYPE(TStage)

class TestConnectionSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensIdle_data();
    void opensIdle();
    void connectButtonAsksPermission();
    void tickStartsScanAfterWait();
    void scanEnded_data();
    void scanEnded();
    void discoveryLog();
    void manualConnect_data();
    void manualConnect();
    void connectEventStartsServiceDiscovery();
    void serviceDiscoveryEnded_data();
    void serviceDiscoveryEnded();
    void readyLinkStaysAfterExit();
    void disconnectByStep_data();
    void disconnectByStep();
    void errors_data();
    void errors();
    void cancel_data();
    void cancel();
    void rxNotificationCleared_data();
    void rxNotificationCleared();
    void firstCommandRequestsNotifications();
    void disconnectInsideSendWaitsForTick();
    void queuedCommandAfterLoss_data();
    void queuedCommandAfterLoss();
};

void TestConnectionSteps::opensIdle_data()
{
    QTest::addColumn<bool>("showDebugLog");
    QTest::newRow("log hidden") << false;
    QTest::newRow("log shown") << true;
}

void TestConnectionSteps::opensIdle()
{
    QFETCH(bool, showDebugLog);
    TRig rig;
    // A leftover line shows whether BeginExecute clears the log.
    rig.view.LogLines = QStringList{QStringLiteral("old line")};
    rig.steps->ShowDebugLog = showDebugLog;
    rig.Begin();
    QVERIFY(rig.view.LogLines.isEmpty());
    QCOMPARE(rig.view.LogShown, showDebugLog);
    QVERIFY(rig.steps->ConnectionStep() == TConnectionStep::csNone);
    QVERIFY(rig.steps->RequiredAction() == TRequiredAction::aNone);
    QVERIFY(!rig.steps->Result());
    QVERIFY(rig.view.State.fl1Visible);
    QVERIFY(!rig.view.State.pnlConnectLabelVisible);
    QVERIFY(!rig.view.State.cbDeviceVisible);
    QVERIFY(!rig.view.State.indWaitRunning);
    QCOMPARE(rig.view.State.lState, QStringLiteral("Ожидание.."));
    // Nothing moves without "Подключиться к откатчику".
    rig.steps->tm1Timer();
    QVERIFY(rig.ble.Journal.isEmpty());
}

void TestConnectionSteps::connectButtonAsksPermission()
{
    TRig rig;
    int asked = 0;
    // Answers at once, so the whole permission round trip completes inside the click.
    rig.steps->RequestPermission = [&asked](std::function<void(bool)> AResult) {
        ++asked;
        AResult(true);
    };
    rig.Begin();
    rig.steps->btConnectClick();
    QCOMPARE(asked, 1);
    QVERIFY(rig.steps->RequiredAction() == TRequiredAction::aDescoverDevices);
    // The log names the action exactly as the enum spells it.
    QCOMPARE(rig.view.LogLines, QStringList{QStringLiteral("* aDescoverDevices")});
    QVERIFY(!rig.view.State.fl1Visible);
    QVERIFY(rig.view.State.pnlConnectLabelVisible);
    // The scan waits for the tick.
    QVERIFY(rig.ble.Journal.isEmpty());
    QVERIFY(rig.dialogs.Dialogs.isEmpty());
}

void TestConnectionSteps::tickStartsScanAfterWait()
{
    TRig rig;
    rig.To(TStage::DiscoveryRequested);
    const quint32 before = rig.base.TickMs();
    rig.steps->tm1Timer();
    // The tick enables the adapter and starts a scan with 5000 as its argument.
    QCOMPARE(rig.ble.Journal, (QStringList{"enable", "scan 5000"}));
    QCOMPARE(rig.base.Sleeps, QList<int>{1000});
    // The 1000 ms pause lands on the base clock before the scan, so the scan starts exactly 1000
    // ms after the tick.
    QCOMPARE(rig.ble.ScanStartedAt, before + 1000);
    QVERIFY(rig.view.LogLines.contains(QStringLiteral("* BT Enabled")));
    QVERIFY(rig.steps->ConnectionStep() == TConnectionStep::csDevicesDiscovering);
    QVERIFY(rig.steps->RequiredAction() == TRequiredAction::aNone);
    QCOMPARE(rig.view.State.lState, QStringLiteral("Поиск устройства.."));
    QVERIFY(rig.dialogs.Dialogs.isEmpty());
}

void TestConnectionSteps::scanEnded_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("names");   // seen one per event, in order
    QTest::addColumn<QStringList>("entries"); // the list's texts at the end
    QTest::addColumn<QList<int>>("devices");  // the seen positions they hold
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("error");

    // For index 1 and "QUORVEL-7" this gives "2 - QUORVEL-7 - AA:BB:CC:00:00:02".
    const auto entry = [](int AIndex, const QString &AName) {
        return QStringLiteral("%1 - %2 - %3").arg(AIndex + 1).arg(AName, Address(AIndex));
    };
    // A walk adds a newly matching device under its reported name; the
    // walks that follow give it its full text.
    QTest::newRow("nothing seen") << kName << QStringList{} << QStringList{} << QList<int>{} << false << kNoDevice;
    QTest::newRow("no name matches")
        << kName << QStringList{"Phone", "Watch"} << QStringList{} << QList<int>{} << false << kNoDevice;
    // The "Watch" event after the match runs another walk, which gives the match its full text.
    QTest::newRow("one match among others: connects without asking")
        << kName << QStringList{"Phone", "QUORVEL-7", "Watch"} << QStringList{entry(1, "QUORVEL-7")} << QList<int>{1}
        << false << QString();
    // No event follows the match, so its entry keeps the reported name.
    QTest::newRow("one match seen last keeps its reported name")
        << kName << QStringList{"Phone", "QUORVEL-7"} << QStringList{"QUORVEL-7"} << QList<int>{1} << false
        << QString();
    // Two matches show the list and wait for the user; only the first entry was walked again and
    // got its full text.
    QTest::newRow("two matches: the list")
        << kName << QStringList{"QUORVEL-1", "QUORVEL-2"} << QStringList{entry(0, "QUORVEL-1"), "QUORVEL-2"}
        << QList<int>{0, 1} << true << QString();
    QTest::newRow("two matches among others")
        << kName << QStringList{"QUORVEL-1", "Phone", "QUORVEL-2", "Watch"}
        << QStringList{entry(0, "QUORVEL-1"), entry(2, "QUORVEL-2")} << QList<int>{0, 2} << true << QString();
    QTest::newRow("empty name never matches a pattern")
        << kName << QStringList{"", "Phone"} << QStringList{} << QList<int>{} << false << kNoDevice;
    QTest::newRow("empty name beside a match")
        << kName << QStringList{"", "QUORVEL-1", "Phone"} << QStringList{entry(1, "QUORVEL-1")} << QList<int>{1}
        << false << QString();
    // "quorvel-1" fails because matching is case-sensitive, while "MY-QUORVEL-X" holds the pattern
    // inside it.
    QTest::newRow("substring, case-sensitive")
        << kName << QStringList{"quorvel-1", "MY-QUORVEL-X", "TV"} << QStringList{entry(1, "MY-QUORVEL-X")}
        << QList<int>{1} << false << QString();
    // An empty pattern matches every device, an empty name is listed as "Unknown device", and the
    // last one seen keeps its bare name.
    QTest::newRow("empty pattern: every device, Unknown device for no name")
        << QString() << QStringList{"", "Phone", "TV"}
        << QStringList{entry(0, "Unknown device"), entry(1, "Phone"), "TV"} << QList<int>{0, 1, 2} << true
        << QString();
}

void TestConnectionSteps::scanEnded()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, names);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, devices);
    QFETCH(bool, manual);
    QFETCH(QString, error);

    TRig rig;
    rig.Begin(pattern);
    rig.steps->btConnectClick();
    rig.steps->tm1Timer();
    for (qsizetype i = 0; i < names.size(); ++i)
        rig.ble.See(names[i], Address(i));
    rig.ble.EndScan();

    if (!error.isEmpty()) {
        CheckFinishedWithError(rig, error);
        return;
    }
    QVERIFY(rig.dialogs.Dialogs.isEmpty());
    const QList<TConnectionSteps::TDeviceEntry> &list = rig.steps->DeviceEntries();
    QStringList texts;
    QList<int> held;
    for (const TConnectionSteps::TDeviceEntry &e : list) {
        texts.append(e.Text);
        // Entries are traced back to their seen position by name, so the names within one row must
        // be distinct.
        held.append(int(names.indexOf(e.Device.Name)));
        QCOMPARE(e.Device.Address, Address(held.last()));
    }
    QCOMPARE(texts, entries);
    QCOMPARE(held, devices);
    QCOMPARE(rig.steps->SelectedEntry(), 0);
    QVERIFY(rig.steps->ConnectionStep() == TConnectionStep::csNone);
    QCOMPARE(rig.steps->AllowManualSelect(), manual);
    QCOMPARE(rig.view.State.cbDeviceVisible, manual);
    // One match is expected to ask for a connect on its own; several leave the action to the user.
    QVERIFY(rig.steps->RequiredAction() == (manual ? TRequiredAction::aNone : TRequiredAction::aConnect));

    const qsizetype mark = rig.ble.Journal.size();
    // The automatic connect goes to the first entry's device; with a list shown the tick does
    // nothing.
    rig.steps->tm1Timer();
    if (manual) {
        QVERIFY(rig.JournalSince(mark).isEmpty());
        QVERIFY(rig.steps->ConnectionStep() == TConnectionStep::csNone);
    } else {
        QCOMPARE(rig.JournalSince(mark), QStringList{QStringLiteral("connect ") + Address(devices[0])});
        QVERIFY(rig.steps->ConnectionStep() == TConnectionStep::csDeviceConnecting);
        QCOMPARE(rig.view.State.lState, QStringLiteral("Подключение.."));
    }
    QVERIFY(rig.dialogs.Dialogs.isEmpty());
}

void TestConnectionSteps::discoveryLog()
{
    TRig rig;
    rig.To(TStage::Scanning);
    rig.view.LogLines.clear();
    rig.ble.See(QStringLiteral("Phone"), Address(0));
    rig.ble.See(QStringLiteral("QUORVEL-1"), Address(1));
    // Each discovery event logs the count and every device seen so far, and "(name has not
    // matched)" follows each non-matching one.
    QCOMPARE(rig.view.LogLines, (QStringList{"Discovered: 1", "0: Phone", "(name has not matched)", "Discovered: 2",
                                             "0: Phone", "(name has not matched)", "1: QUORVEL-1"}));
}

void TestConnectionSteps::manualConnect_data()
{
    // With -1 no SelectEntry call is made, so the default selection at position 0 is used.
    QTest::addColumn<int>("pick"); // -1: the user leaves the first entry
    QTest::addColumn<int>("device");
    QTest::newRow("first entry, as selected") << -1 << 0;
    QTest::newRow("second entry picked") << 1 << 1;
}

void TestConnectionSteps::manualConnect()
{
    QFETCH(int, pick);
    QFETCH(int, device);
    TRig rig;
    rig.To(TStage::ListShown);
    QVERIFY(rig.view.State.cbDeviceVisible);
    const qsizetype mark = rig.ble.Journal.size();
    // Ticks while the list waits for the user must not connect anything.
    for (int i = 0; i < 3; ++i)
        rig.steps->tm1Timer();
    QVERIFY(rig.JournalSince(mark).isEmpty());
    if (pick >= 0)
        rig.steps->SelectEntry(pick);

    // The button only sets the action; the connect itself is made on the next tick.
    rig.steps->btManualConnectClick();
    QVERIFY(rig.steps->RequiredAction() == TRequiredAction::aConnect);
    QVERIFY(rig.JournalSince(mark).isEmpty());
    rig.steps->tm1Timer();
    QCOMPARE(rig.JournalSince(mark), QStringList{QStringLiteral("connect ") + Address(device)});
    QVERIFY(rig.steps->ConnectionStep() == TConnectionStep::csDeviceConnecting);
    QCOMPARE(rig.steps->BtDevice()->Address, Address(device));
    QVERIFY(rig.dialogs.Dialogs.isEmpty());
}

void TestConnectionSteps::connectEventStartsServiceDiscovery()
{
    TRig rig;
    rig.To(TStage::Connecting);
    const qsizetype mark = rig.ble.Journal.size();
    rig.ble.ComeUp();
    QVERIFY(rig.steps->RequiredAction() == TRequiredAction::aDiscoverServices);
    // The radio link alone is not the caller's connect.
    QCOMPARE(rig.masterConnects, 0);
    QVERIFY(rig.JournalSince(mark).isEmpty());
    rig.steps->tm1Timer();
    QCOMPARE(rig.JournalSince(mark), QStringList{"discover services"});
    QVERIFY(rig.steps->ConnectionStep() == TConnectionStep::csServicesDiscovering);
    QVERIFY(rig.steps->RequiredAction() == TRequiredAction::aNone);
    QCOMPARE(rig.view.State.lState, QStringLiteral("Опрос.."));

    // A connect event of another step asks for nothing.
    TRig other;
    other.To(TStage::ListShown);
    other.ble.ComeUp();
    QVERIFY(other.steps->RequiredAction() == TRequiredAction::aNone);
}

void TestConnectionSteps::serviceDiscoveryEnded_data()
{
    QTest::addColumn<QStringList>("patterns"); // service, TX, RX
    QTest::addColumn<QList<QStringList>>("services");
    QTest::addColumn<QString>("tx"); // "service/characteristic"; empty: no match
    QTest::addColumn<QString>("rx");

    const QStringList full{kService, kTx, kRx};
    // In the good table the tester's service is at position 1 with RX at 0 and TX at 1, so TX is
    // "1/1" and RX is "1/0".
    QTest::newRow("the tester's service after a generic one") << full << kGoodServices << "1/1" << "1/0";
    QTest::newRow("TX listed first")
        << full << QList<QStringList>{{Braced(kService), Braced(kTx), Braced(kRx)}} << "0/0" << "0/1";
    QTest::newRow("parts of the UUIDs")
        << QStringList{"4DE1-A0E2", "6B894DE2", "DE3-A0E2-4077"} << kGoodServices << "1/1" << "1/0";
    QTest::newRow("patterns in braces")
        << QStringList{Braced(kService), Braced(kTx), Braced(kRx)} << kGoodServices << "1/1" << "1/0";
    // "A0E2" is found in both RX and TX; TX comes later in the list, so RX ends as "1/1", the same
    // as TX.
    QTest::newRow("later characteristic match replaces earlier")
        << QStringList{kService, kTx, "A0E2"} << kGoodServices << "1/1" << "1/1";
    // An empty service pattern skips service 0, which lacks TX and RX, and takes service 1;
    // service 2 also has both but comes later.
    QTest::newRow("empty service pattern: first service with both")
        << QStringList{QString(), kTx, kRx}
        << QList<QStringList>{{kGenericService, kDeviceName},
                              {Braced(kService), Braced(kTx), Braced(kRx)},
                              {kGenericService, Braced(kTx), Braced(kRx)}}
        << "1/0" << "1/1";
    QTest::newRow("lower-case pattern does not match upper-case text")
        << QStringList{kService.toLower(), kTx, kRx} << kGoodServices << "" << "";
    QTest::newRow("no service") << full << QList<QStringList>{} << "" << "";
    QTest::newRow("service without RX")
        << full << QList<QStringList>{{Braced(kService), Braced(kTx)}} << "" << "";
    QTest::newRow("service without TX")
        << full << QList<QStringList>{{Braced(kService), Braced(kRx)}} << "" << "";
    // TX and RX count only under a service that matches the service pattern.
    QTest::newRow("characteristics under another service")
        << full << QList<QStringList>{{kGenericService, Braced(kTx), Braced(kRx)}} << "" << "";
    // Unlike an empty service pattern, an empty TX pattern matches no characteristic, so nothing
    // is found.
    QTest::newRow("empty TX pattern matches nothing")
        << QStringList{kService, QString(), kRx} << kGoodServices << "" << "";
}

void TestConnectionSteps::serviceDiscoveryEnded()
{
    QFETCH(QStringList, patterns);
    QFETCH(QList<QStringList>, services);
    QFETCH(QString, tx);
    QFETCH(QString, rx);

    TRig rig;
    rig.Begin(kName, patterns[0], patterns[1], patterns[2]);
    rig.steps->btConnectClick();
    rig.steps->tm1Timer();
    rig.ble.See(kName, Address(0));
    rig.ble.EndScan();
    rig.steps->tm1Timer();
    rig.ble.ComeUp();
    rig.steps->tm1Timer();
    const qsizetype mark = rig.ble.Journal.size();
    rig.ble.EndServiceDiscovery(Services(services));

    if (tx.isEmpty()) {
        // A failed match disconnects the device before the error dialog.
        QCOMPARE(rig.JournalSince(mark), QStringList{"disconnect"});
        CheckFinishedWithError(rig, kNoService);
        return;
    }
    QVERIFY(rig.dialogs.Dialogs.isEmpty());
    QVERIFY(rig.steps->IsReady());
    QVERIFY(rig.steps->IsLinkActive());
    QVERIFY(rig.steps->Result());
    QVERIFY(rig.steps->RequiredAction() == TRequiredAction::aExit);
    QVERIFY(rig.steps->ConnectionStep() == TConnectionStep::csNone);
    QCOMPARE(TFakeBleComponent::Ref(rig.steps->BtTxCharacteristic()), tx);
    QCOMPARE(TFakeBleComponent::Ref(rig.steps->BtRxCharacteristic()), rx);
    QCOMPARE(rig.steps->BtDevice()->Address, Address(0));
    // A match does not request notifications; the first command does that.
    QVERIFY(!rig.steps->Sender().RxNotificationSet());
    // The caller hears of the connect at the match, before the window closes.
    QCOMPARE(rig.masterConnects, 1);
    QVERIFY(rig.JournalSince(mark).isEmpty());
}

void TestConnectionSteps::readyLinkStaysAfterExit()
{
    TRig rig;
    rig.To(TStage::Matched);
    QCOMPARE(rig.view.Closes, 0);
    rig.steps->tm1Timer();
    QCOMPARE(rig.view.Closes, 1);
    QVERIFY(rig.steps->Result());
    QVERIFY(rig.steps->ConnectionStep() == TConnectionStep::csNone);
    QVERIFY(rig.steps->RequiredAction() == TRequiredAction::aNone);
    QVERIFY(rig.steps->IsReady());
    QVERIFY(rig.steps->IsLinkActive());
    QCOMPARE(rig.masterConnects, 1);
    // Later ticks leave the link alone.
    const qsizetype mark = rig.ble.Journal.size();
    rig.steps->tm1Timer();
    QVERIFY(rig.JournalSince(mark).isEmpty());
    QVERIFY(rig.steps->IsLinkActive());
    QCOMPARE(rig.view.Closes, 1);
}

void TestConnectionSteps::disconnectByStep_data()
{
    QTest::addColumn<TStage>("stage");
    QTest::addColumn<QString>("error"); // empty: no dialog, the caller hears
    // A loss during device discovery is expected to show the same text as one during service
    // discovery.
    QTest::newRow("during device discovery") << TStage::Scanning << kServicesLost;
    QTest::newRow("during connecting") << TStage::Connecting << kConnectionLost;
    QTest::newRow("during service discovery") << TStage::ServicesDiscovering << kServicesLost;
    // A lost ready link shows no dialog and is reported to the caller instead.
    QTest::newRow("ready link") << TStage::Ready << QString();
}

void TestConnectionSteps::disconnectByStep()
{
    QFETCH(TStage, stage);
    QFETCH(QString, error);
    TRig rig;
    rig.To(stage);
    const int connects = rig.masterConnects;
    rig.ble.Drop();
    if (!error.isEmpty()) {
        QCOMPARE(rig.masterDisconnects, 0);
        CheckFinishedWithError(rig, error);
        // On the error paths the caller is not told of a disconnect, even after the closing tick.
        QCOMPARE(rig.masterDisconnects, 0);
        return;
    }
    QVERIFY(rig.dialogs.Dialogs.isEmpty());
    QCOMPARE(rig.masterDisconnects, 1);
    QCOMPARE(rig.masterConnects, connects);
    QVERIFY(rig.steps->RequiredAction() == TRequiredAction::aNone);
    CheckReset(rig);
    // A later tick must not report the same disconnect again.
    rig.steps->tm1Timer();
    QCOMPARE(rig.masterDisconnects, 1);
    QVERIFY(rig.dialogs.Dialogs.isEmpty());
}

void TestConnectionSteps::errors_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("error");
    QTest::newRow("permission refused") << "permission" << kNoPermission;
    QTest::newRow("scan cannot start") << "scan" << kScanFailed;
    // A platform error during the scan is shown with the platform's own text.
    QTest::newRow("platform error during the scan") << "platform" << QStringLiteral("Adapter is powered off");
    QTest::newRow("connect refused") << "connect" << kConnectFailed;
    QTest::newRow("service discovery cannot start") << "services" << kServicesFailed;
}

void TestConnectionSteps::errors()
{
    QFETCH(QString, failure);
    QFETCH(QString, error);
    TRig rig;
    if (failure == QLatin1String("permission")) {
        rig.steps->RequestPermission = [](std::function<void(bool)> AResult) { AResult(false); };
        // With permission refused, nothing reaches the component.
        rig.To(TStage::DiscoveryRequested);
        QVERIFY(rig.ble.Journal.isEmpty());
    } else if (failure == QLatin1String("scan")) {
        rig.ble.CanScan = false;
        rig.To(TStage::Scanning);
    } else if (failure == QLatin1String("platform")) {
        rig.To(TStage::Scanning);
        rig.ble.Fail(error);
    } else if (failure == QLatin1String("connect")) {
        rig.ble.CanConnect = false;
        rig.To(TStage::Connecting);
    } else {
        rig.ble.CanDiscoverServices = false;
        rig.To(TStage::ServicesDiscovering);
        // When service discovery cannot start, the device that is already connected gets
        // disconnected.
        QCOMPARE(rig.ble.Journal.last(), QStringLiteral("disconnect"));
    }
    CheckFinishedWithError(rig, error);
}

void TestConnectionSteps::cancel_data()
{
    QTest::addColumn<TStage>("stage");
    QTest::addColumn<bool>("released"); // a device was held: it is disconnected
    QTest::newRow("window open") << TStage::Idle << false;
    QTest::newRow("discovery requested") << TStage::DiscoveryRequested << false;
    QTest::newRow("scanning") << TStage::Scanning << false;
    QTest::newRow("list shown") << TStage::ListShown << false;
    // From connecting on, a device is held, so cancelling has to disconnect it.
    QTest::newRow("connecting") << TStage::Connecting << true;
    QTest::newRow("service discovery") << TStage::ServicesDiscovering << true;
    QTest::newRow("matched, before the window closes") << TStage::Matched << true;
}

void TestConnectionSteps::cancel()
{
    QFETCH(TStage, stage);
    QFETCH(bool, released);
    TRig rig;
    rig.To(stage);
    const qsizetype mark = rig.ble.Journal.size();
    // Cancelling closes the window at once, unlike an error, which closes it on the next tick.
    rig.steps->btExitClick();
    QCOMPARE(rig.view.Closes, 1);
    QVERIFY(!rig.steps->Result());
    QVERIFY(rig.steps->RequiredAction() == TRequiredAction::aNone);
    CheckReset(rig);
    QCOMPARE(rig.JournalSince(mark), released ? QStringList{"disconnect"} : QStringList{});
    QVERIFY(!rig.ble.Connected);
    QVERIFY(rig.dialogs.Dialogs.isEmpty());
    rig.steps->tm1Timer();
    // The tick after cancelling adds nothing to the journal.
    QCOMPARE(rig.JournalSince(mark).size(), released ? 1 : 0);
    QCOMPARE(rig.view.Closes, 1);
}

void TestConnectionSteps::rxNotificationCleared_data()
{
    QTest::addColumn<QString>("after");
    QTest::newRow("match") << "match";
    QTest::newRow("lost link") << "disconnect";
    QTest::newRow("reset") << "reset";
    QTest::newRow("new connection matched") << "reconnect";
}

void TestConnectionSteps::rxNotificationCleared()
{
    QFETCH(QString, after);
    TRig rig;
    rig.To(TStage::Ready);
    if (after != QLatin1String("match")) {
        // A command is sent first so that the flag is set before the event that has to clear it.
        rig.steps->Sender().SendCommand(QStringLiteral("STOP"));
        QVERIFY(rig.steps->Sender().RxNotificationSet());
    }
    if (after == QLatin1String("disconnect")) {
        rig.ble.Drop();
    } else if (after == QLatin1String("reset")) {
        rig.steps->ResetState();
    } else if (after == QLatin1String("reconnect")) {
        // Runs the whole connection again on the same rig, so the new match has to clear the flag
        // left by the old link.
        rig.To(TStage::Matched);
    }
    QVERIFY(!rig.steps->Sender().RxNotificationSet());
}

void TestConnectionSteps::firstCommandRequestsNotifications()
{
    TRig rig;
    rig.To(TStage::Ready);
    rig.base.Sleeps.clear();
    qsizetype mark = rig.ble.Journal.size();
    rig.steps->Sender().SendCommand(QStringLiteral("STOP"));
    // The subscription goes to RX at 1/0 and the write to TX at 1/1, so a mix-up of the two would
    // show here.
    QCOMPARE(rig.JournalSince(mark), (QStringList{"subscribe 1/0", "write 1/1 STOP\\r"}));
    // The pacing clock passes the 100 and 200 ms pauses on to the base clock, since no application
    // is running.
    QCOMPARE(rig.base.Sleeps, (QList<int>{100, 200}));
    QVERIFY(rig.steps->Sender().RxNotificationSet());

    rig.base.Sleeps.clear();
    mark = rig.ble.Journal.size();
    rig.steps->Sender().SendCommand(QStringLiteral("PROBE"));
    QCOMPARE(rig.JournalSince(mark), QStringList{"write 1/1 PROBE\\r"});
    QCOMPARE(rig.base.Sleeps, QList<int>{200});
}

void TestConnectionSteps::disconnectInsideSendWaitsForTick()
{
    // A link lost in the middle of a send is told to the main window only
    // on a tick after the send, also when a tick comes during it.
    TRig rig;
    rig.To(TStage::Ready);
    bool dropped = false;
    int heardInside = -1;
    // During the first pause of the send the link drops and a tick runs, so heardInside records
    // whether that tick already told the caller.
    rig.base.OnSleep = [&](int) {
        if (dropped)
            return;
        dropped = true;
        rig.ble.Drop();
        rig.steps->tm1Timer();
        heardInside = rig.masterDisconnects;
    };
    rig.steps->Sender().SendCommand(QStringLiteral("START 1,50,1100,9000"));
    rig.base.OnSleep = {};
    QVERIFY(dropped);
    QCOMPARE(heardInside, 0);
    QCOMPARE(rig.masterDisconnects, 0);
    // The first tick after the send reports the loss, and only once.
    rig.steps->tm1Timer();
    QCOMPARE(rig.masterDisconnects, 1);
    rig.steps->tm1Timer();
    QCOMPARE(rig.masterDisconnects, 1);
}

void TestConnectionSteps::queuedCommandAfterLoss_data()
{
    QTest::addColumn<QString>("loss");
    QTest::addColumn<QStringList>("journal");
    QTest::newRow("link kept: the command leaves")
        << "none" << QStringList{"subscribe 1/0", "write 1/1 STOP\\r"};
    // A queued command does not outlive the loss or the reset of its link.
    QTest::newRow("link lost: dropped") << "disconnect" << QStringList{};
    QTest::newRow("link reset: dropped") << "reset" << QStringList{};
}

void TestConnectionSteps::queuedCommandAfterLoss()
{
    QFETCH(QString, loss);
    QFETCH(QStringList, journal);
    TRig rig;
    rig.To(TStage::Ready);
    rig.steps->Sender().SendCommandAsync(QStringLiteral("STOP"));
    if (loss == QLatin1String("disconnect"))
        rig.ble.Drop();
    else if (loss == QLatin1String("reset"))
        rig.steps->ResetState();
    const qsizetype mark = rig.ble.Journal.size();
    // Fires the command timer once without moving time forward.
    QVERIFY(rig.commandTimer->Tick());
    QCOMPARE(rig.JournalSince(mark), journal);
    QVERIFY(rig.steps->Sender().AsyncCmdQueue().isEmpty());
    // Once the queue is empty the timer is expected to stop.
    QVERIFY(!rig.commandTimer->IsActive());
}

// No QCoreApplication is created, which the rig's pacing clock relies on to pass every pause to
// the fake clock.
QTEST_APPLESS_MAIN(TestConnectionSteps)
#include "tst_ConnectionSteps.moc"
