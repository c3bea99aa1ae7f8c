/*
 * Runs the main window's run controller against a fake link and a fake clock, and checks what goes
 * on the air, which sounds play, which dialogs open and how the form's controls follow. Each test
 * builds its own TWindowFixture, or the TConnectedWindow helper that arrives connected with its
 * records cleared. Device traffic enters as raw byte chunks through the link's Notify, and a chunk
 * may end in the middle of a line. Queued work goes out only when a test calls Timer1Timer or
 * tmProbeTimer, or ticks the link's command timer, so the order of those calls decides what is
 * sent. OnSleep hooks on the clock inject events during the pauses inside a send.
 */
#include "WindowFixture.h"

#include "timing/ReflectorIndicator.h"
#include "timing/TimeMeter.h"
#include "view/ReflectorIndicatorPanel.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// A window with one selected session, connected, the automatic stop served.
struct TConnectedWindow : TWindowFixture
{
    // The session is added before Create and selected before connecting. Air and played are
    // cleared last, so later checks count only the writes and sounds the test itself causes, not
    // those from connecting.
    void Setup()
    {
        AddSession(QStringLiteral("S"));
        Create();
        SelectSession(QStringLiteral("S"));
        ConnectAndSettle();
        link->Air.clear();
        played.clear();
    }

    // The bytes reach the controller as if the device had sent them. They need not end on a line
    // break, and a partial line is completed by a later call.
    void Notify(const QByteArray &AText) { link->Notify(AText); }

    // Starts a run with "Старт" and forgets what that wrote.
    void StartRun()
    {
        // If this QCOMPARE fails, it returns only from this helper. The calling test still goes
        // on, with the failure already recorded.
        window->Runs().btStartClick();
        QCOMPARE(window->Runs().Mode(), TLSMode::lsmMeasure);
        link->Air.clear();
        played.clear();
    }
};

} // namespace

// QtTest runs these slots in declaration order. Each slot builds its own fixture, so no state
// carries from one test to the next.
class TestRunController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void updateFormFollowsLink();
    void newConnectionSendsOneStop();
    void startSendsStartCommand();
    void startWhileArmedRestarts();
    void deviceButton_data();
    void deviceButton();
    void lastReflectorFinishesRun();
    void deviceButtonWhileStartIsSent();
    void timersWaitForTheSend_data();
    void timersWaitForTheSend();
    void newStartDropsQueuedStop_data();
    void newStartDropsQueuedStop();
    void settingsCountChangedWhileArmed_data();
    void settingsCountChangedWhileArmed();
    void startWithoutLink();
    void startRefused_data();
    void startRefused();
    void startFailsInsideGuard();
    void lostLinkStopsRun();
    void stopButton();
    void probeMode();
    void stateButton();
    void dataLinesReachDebugLog();
};

// Connect is first in the top layout both before connecting and after a disconnect. After
// connecting, the test calls UpdateForm itself before it checks the run bar.
void TestRunController::updateFormFollowsLink()
{
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    QVERIFY(!Form(w)->btConnect->isHidden());
    QVERIFY(Form(w)->btStart->isHidden());
    QVERIFY(Form(w)->btStop->isHidden());
    QCOMPARE(Form(w)->FlowLayoutTopLayout->indexOf(Form(w)->btConnect), 0);

    f.ConnectAndSettle();
    QVERIFY(w.Runs().IsBTConnectionActive());
    w.UpdateForm();
    QVERIFY(Form(w)->btConnect->isHidden());
    QVERIFY(!Form(w)->btStart->isHidden());
    QVERIFY(!Form(w)->btStop->isHidden());

    f.link->Disconnect();
    QVERIFY(!w.Runs().IsBTConnectionActive());
    QVERIFY(!Form(w)->btConnect->isHidden()); // the disconnect refreshes at once
    QVERIFY(Form(w)->btStart->isHidden());
    QCOMPARE(Form(w)->FlowLayoutTopLayout->indexOf(Form(w)->btConnect), 0);
}

// One Execute with four patterns opens the link, and nothing is written until the first
// Timer1Timer. That tick sends the notification request, then "STOP" 100 ms later with one
// "beep2". A second tick adds no further command.
void TestRunController::newConnectionSendsOneStop()
{
    TWindowFixture f;
    f.Create();
    f.window->Runs().btConnectClick();
    QVERIFY(f.link);
    QCOMPARE(f.link->ExecuteCount, 1);
    QCOMPARE(f.link->Patterns, QStringList({"GORVIK_QUORVEL_02", "6B894DE1-A0E2-4077-A08D-D6FBD6470E94",
                                            "6B894DE2-A0E2-4077-A08D-D6FBD6470E94", "6B894DE3-A0E2-4077-A08D-D6FBD6470E94"}));
    QVERIFY(f.link->Air.isEmpty()); // nothing is sent from inside the connect event
    // lostLinkStopsRun expects the same value of 10 after a disconnect.
    QCOMPARE(f.window->Runs().AsyncUpdateCounter(), 10);

    f.window->Runs().Timer1Timer();
    QCOMPARE(f.link->Air.size(), 2);
    QVERIFY(f.link->Air[0].notificationRequest);
    QCOMPARE(f.link->Air[1].value, QByteArray("STOP\r"));
    // The at stamps come from the fake clock, so the 100 ms difference is the pause the controller
    // takes between the two writes.
    QCOMPARE(f.link->Air[1].at - f.link->Air[0].at, 100u);
    QCOMPARE(f.played, QStringList({"beep2"}));
    f.window->Runs().Timer1Timer();
    QCOMPARE(f.link->Commands(), QStringList({"STOP"})); // exactly one
}

// Default settings give five reflectors. Start locks the session controls, shows the indicator
// with five circles and creates a currRes record for five reflectors, and no dialog opens.
void TestRunController::startSendsStartCommand()
{
    TConnectedWindow f;
    f.Setup();
    f.window->Runs().btStartClick();
    QCOMPARE(f.played, QStringList({"beep2"}));
    const auto writes = f.link->Writes();
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[0].value, QByteArray("START 1,50,1100,9000"));
    QCOMPARE(writes[1].value, QByteArray("\r"));
    // The command body and its "\r" terminator go out as two writes, stamped 200 ms apart by the
    // fake clock.
    QCOMPARE(writes[1].at - writes[0].at, 200u);
    TfmKorvane &w = *f.window;
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmMeasure);
    QVERIFY(!w.Runs().TimeMeter().Paused());
    QVERIFY(!Form(w)->cbSession->isEnabled());
    QVERIFY(!Form(w)->eName->isEnabled());
    QVERIFY(!Form(w)->btSession->isEnabled());
    QVERIFY(!Form(w)->pnlIndicator->isHidden());
    QCOMPARE(w.Runs().Indicator().Circles().size(), 5);
    QVERIFY(w.Runs().Run().currRes);
    QCOMPARE(w.Runs().Run().currRes->ReflectorCount, 5);
    QCOMPARE(w.Runs().Run().currRes->ReflectorDistances[3], 5.0);
    QVERIFY(f.dialogs.Dialogs.isEmpty());
}

// Pressing Start again while armed restarts the run in place. Only "START" is sent, and the
// reflector index and the first recorded time go back to zero.
void TestRunController::startWhileArmedRestarts()
{
    TConnectedWindow f;
    f.Setup();
    f.StartRun();
    // Each "time,a,b" line counts as one pass, so these two lines move FCurrReflectorIdx from 0 to
    // 2.
    f.Notify("1000,1,2\r\n2500,1,2\r\n");
    QCOMPARE(f.window->Runs().Run().FCurrReflectorIdx, 2);
    const TLSResult *old = f.window->Runs().Run().currRes.get();
    f.link->Air.clear();

    f.window->Runs().btStartClick();
    QCOMPARE(f.link->Commands(), QStringList({"START 1,50,1100,9000"})); // no "STOP" first
    QCOMPARE(f.link->Writes().size(), 2);
    QCOMPARE(f.window->Runs().Run().FCurrReflectorIdx, 0);
    // This passes whether the restart made a new record or cleared the old one.
    QVERIFY(f.window->Runs().Run().currRes.get() != old || f.window->Runs().Run().currRes->ReflectorTimesMs[0] == 0.0);
    QCOMPARE(f.window->Runs().Run().currRes->ReflectorTimesMs[0], 0.0);
    QCOMPARE(f.window->Runs().Mode(), TLSMode::lsmMeasure);
}

void TestRunController::deviceButton_data()
{
    QTest::addColumn<bool>("armed");
    QTest::newRow("idle: starts") << false;
    QTest::newRow("armed: stops") << true;
}

// "#CMD:BTN1" only sets a flag: FNeedStart when idle, FNeedStop when armed. The following
// Timer1Timer sends the command with "beep2". An armed stop returns to idle and writes no file to
// the session folder.
void TestRunController::deviceButton()
{
    QFETCH(bool, armed);
    TConnectedWindow f;
    f.Setup();
    if (armed)
        f.StartRun();
    f.Notify("#CMD:BTN1\r\n100,1,2\r\n");
    QCOMPARE(f.window->Runs().Run().FNeedStart, !armed);
    QCOMPARE(f.window->Runs().Run().FNeedStop, armed);
    QVERIFY(f.link->Air.isEmpty()); // served on the timer, not in the event
    QCOMPARE(f.window->Runs().Run().FCurrReflectorIdx, 0); // the data line after it is ignored

    f.window->Runs().Timer1Timer();
    QCOMPARE(f.played, QStringList({"beep2"}));
    if (armed) {
        QCOMPARE(f.link->Commands(), QStringList({"STOP"}));
        QCOMPARE(f.window->Runs().Mode(), TLSMode::lsmIdle);
        QVERIFY(Form(*f.window)->cbSession->isEnabled());
        QVERIFY(QDir(f.SessionFolder(QStringLiteral("S"))).entryList(QDir::Files).isEmpty()); // nothing stored
    } else {
        QCOMPARE(f.link->Commands(), QStringList({"START 1,50,1100,9000"}));
        QCOMPARE(f.window->Runs().Mode(), TLSMode::lsmMeasure);
    }
}

// Fix01=1 and ReflectorCount=6 come from the written settings file, which must exist before Setup
// creates the window.
void TestRunController::lastReflectorFinishesRun()
{
    TConnectedWindow f;
    f.WriteSettings("[Main]\r\nFix01=1\r\n[Reflectors]\r\nReflectorCount=6\r\n");
    f.Setup();
    QCOMPARE(f.window->Settings().ReflectorCount, 6);
    f.StartRun();
    // Passes split across notifications in places.
    f.Notify("1000,1,2\r\n25");
    f.Notify("00,1,2\r\n3800,1,2\r");
    f.Notify("\n5000,1,2\r\n6100,1,2\r\n");
    // Passes one to five each play "beep1", even though their lines arrive split across three
    // notifications.
    QCOMPARE(f.played, QStringList({"beep1", "beep1", "beep1", "beep1", "beep1"}));
    f.Notify("7000,1,2\r\n");
    QCOMPARE(f.played.last(), QStringLiteral("beep2"));
    TfmKorvane &w = *f.window;
    QVERIFY(w.Runs().Run().FNeedStop);
    QVERIFY(w.Runs().Run().FMeasureSuccesful);
    // The sixth pass finishes the run: 7000 − 1000 = 6000 ms, shown as "6.00 с". The first five
    // circles are white and the sixth takes the finish fill.
    QCOMPARE(Form(w)->lResultIndicator->text(), QStringLiteral("6.00 с"));
    QVERIFY(!Form(w)->pnlResultIndicator->isHidden());
    const auto &circles = w.Runs().Indicator().Circles();
    QCOMPARE(circles.size(), 6);
    for (int k = 0; k < 5; ++k)
        QCOMPARE(circles[k].Fill, 0xFFFFFFFFu);
    QCOMPARE(circles[5].Fill, 0xFF32CD32u);
    QCOMPARE(Form(w)->pnlIndicator->Circles().size(), 6); // painted from the model
    QCOMPARE(Form(w)->pnlIndicator->Circles()[5].fill, QColor(0x32, 0xCD, 0x32));
    const quint32 finishedAt = f.clock.TickMs();
    QVERIFY(f.link->Air.isEmpty()); // "STOP" is queued, not sent

    // The stop that the finish asked for runs on this tick. It clears FMeasureSuccesful and hides
    // the indicator, but writes nothing itself.
    w.Runs().Timer1Timer();
    QVERIFY(f.link->Air.isEmpty()); // no second "STOP" from the stop itself
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmIdle);
    QVERIFY(!w.Runs().Run().FMeasureSuccesful); // cleared by the finish
    QVERIFY(Form(w)->pnlIndicator->isHidden());

    QVERIFY(f.link->CommandTimer().Tick());
    QCOMPARE(f.link->Commands(), QStringList({"STOP"}));
    // The queued "STOP" leaves 800 ms after the finish, on the first command-timer tick, and the
    // timer then stops.
    QCOMPARE(f.link->Writes()[0].at - finishedAt, 800u);
    QVERIFY(!f.link->CommandTimer().IsActive());
}

void TestRunController::deviceButtonWhileStartIsSent()
{
    // The device button pressed while "START" is still going out: the run
    // counts as armed, so the press stops it rather than starting it again.
    TConnectedWindow f;
    f.Setup();
    bool pressed = false;
    // The hook fires in the first pause of the "START" send, between its two writes, and the flag
    // keeps it from pressing twice.
    f.clock.OnSleep = [&](int) {
        if (!pressed) {
            pressed = true;
            f.Notify("#CMD:BTN1\r\n");
        }
    };
    TfmKorvane &w = *f.window;
    w.Runs().btStartClick();
    // The hook is cleared so the "STOP" send on the next tick runs without it.
    f.clock.OnSleep = {};
    QVERIFY(pressed);
    QVERIFY(!w.Runs().Run().FNeedStart);
    QVERIFY(w.Runs().Run().FNeedStop);
    w.Runs().Timer1Timer();
    QCOMPARE(f.link->Commands(), QStringList({"START 1,50,1100,9000", "STOP"}));
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmIdle);
    QVERIFY(Form(w)->cbSession->isEnabled());
}

void TestRunController::timersWaitForTheSend_data()
{
    QTest::addColumn<QString>("timer");
    QTest::addColumn<QStringList>("after");
    // The window's timers tick inside a pause of the "START" send.
    QTest::newRow("Timer1 with a stop requested") << "Timer1" << QStringList{"START 1,50,1100,9000", "STOP"};
    // A start requested during the send is served later as a second "START", which restarts the
    // run that is already armed.
    QTest::newRow("Timer1 with a start requested")
        << "Timer1 start" << QStringList{"START 1,50,1100,9000", "START 1,50,1100,9000"};
    QTest::newRow("tmProbe") << "tmProbe" << QStringList{"START 1,50,1100,9000", "PROBE"};
}

void TestRunController::timersWaitForTheSend()
{
    // No timer starts, stops or probes in the middle of a send: each waits
    // for a tick after it, and the command on the air stays whole.
    QFETCH(QString, timer);
    QFETCH(QStringList, after);
    TConnectedWindow f;
    f.Setup();
    TfmKorvane &w = *f.window;
    // The probe box is checked only for the probe row, so tmProbeTimer has a probe to send there
    // and nothing to send elsewhere.
    Form(w)->chkProbe->setChecked(timer == QLatin1String("tmProbe"));
    bool ticked = false;
    f.clock.OnSleep = [&](int) {
        if (ticked)
            return;
        ticked = true;
        if (timer == QLatin1String("Timer1")) {
            w.Runs().Run().FNeedStop = true;
            // The flag is set before the tick, as a button press would set it, so the tick finds
            // work while the send is still in progress.
            w.Runs().Timer1Timer();
        } else if (timer == QLatin1String("Timer1 start")) {
            w.Runs().Run().FNeedStart = true;
            w.Runs().Timer1Timer();
        } else {
            w.Runs().tmProbeTimer();
        }
    };
    w.Runs().btStartClick();
    f.clock.OnSleep = {};
    QVERIFY(ticked);
    const auto writes = f.link->Writes();
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[0].value, QByteArray("START 1,50,1100,9000"));
    QCOMPARE(writes[1].value, QByteArray("\r"));
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmMeasure);

    // The next ticks after the send serve what waited.
    w.Runs().Timer1Timer();
    // The probe row needs its own timer tick to send "PROBE". Timer1Timer alone serves only the
    // start and stop flags.
    if (timer == QLatin1String("tmProbe"))
        w.Runs().tmProbeTimer();
    QCOMPARE(f.link->Commands(), after);
}

void TestRunController::newStartDropsQueuedStop_data()
{
    QTest::addColumn<bool>("byDeviceButton");
    QTest::newRow("Старт") << false;
    QTest::newRow("device button") << true;
}

void TestRunController::newStartDropsQueuedStop()
{
    // A new run armed right after a finish must not be disarmed by the
    // "STOP" that the finish queued.
    QFETCH(bool, byDeviceButton);
    TConnectedWindow f;
    f.Setup();
    f.StartRun();
    // With the default five reflectors, these five passes finish the run, and the finish queues
    // "STOP" on the link's command timer.
    f.Notify("1000,1,2\r\n2000,1,2\r\n3000,1,2\r\n4000,1,2\r\n5000,1,2\r\n");
    TfmKorvane &w = *f.window;
    QVERIFY(w.Runs().Run().FMeasureSuccesful);
    QVERIFY(f.link->CommandTimer().IsActive()); // "STOP" queued
    w.Runs().Timer1Timer();
    if (byDeviceButton) {
        f.Notify("#CMD:BTN1\r\n");
        w.Runs().Timer1Timer();
    } else {
        w.Runs().btStartClick();
    }
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmMeasure);
    QCOMPARE(f.link->Commands(), QStringList({"START 1,50,1100,9000"}));
    // Tick returns true while it still does work. Draining it proves the queued "STOP" was
    // dropped, not just delayed.
    while (f.link->CommandTimer().Tick()) {
    }
    QCOMPARE(f.link->Commands(), QStringList({"START 1,50,1100,9000"}));
    QVERIFY(f.link->Sender().AsyncCmdQueue().isEmpty());
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmMeasure);
}

void TestRunController::settingsCountChangedWhileArmed_data()
{
    QTest::addColumn<int>("newCount");
    QTest::newRow("raised 6 to 8") << 8;
    QTest::newRow("lowered 6 to 5") << 5;
}

void TestRunController::settingsCountChangedWhileArmed()
{
    // "OK" in "Настройки" with another "Кол-во" while a run is armed: the
    // run goes on with its own record's count, the indicator too.
    QFETCH(int, newCount);
    TConnectedWindow f;
    f.WriteSettings("[Main]\r\nFix01=1\r\n[Reflectors]\r\nReflectorCount=6\r\n");
    f.Setup();
    f.StartRun();
    TfmKorvane &w = *f.window;
    w.Settings().ReflectorCount = newCount;
    // The settings now hold the new count, yet rebuilding keeps six circles, taken from the armed
    // run's record.
    w.Runs().BuildReflectorIndicator(); // as on a resize of the chart
    QCOMPARE(w.Runs().Indicator().Circles().size(), 6);
    // Five passes do not finish a six-reflector run. The sixth does, whatever the settings now
    // say.
    f.Notify("1000,1,2\r\n2500,1,2\r\n3800,1,2\r\n5000,1,2\r\n6100,1,2\r\n");
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmMeasure);
    f.Notify("7000,1,2\r\n");
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmIdle);
    QCOMPARE(Form(w)->lResultIndicator->text(), QStringLiteral("6.00 с"));
    w.Runs().Timer1Timer();

    TLSResult saved;
    saved.LoadFromFile(f.SessionFolder(QStringLiteral("S")) + QStringLiteral("/Изм_01.strc"));
    QCOMPARE(saved.ReflectorCount, 6);
    QCOMPARE(saved.FinalTimeMs, 6000.0);
    // Split times are taken between consecutive passes, so index 4 is 7000 − 6100 = 900 ms. Index
    // 0 would be 2500 − 1000 = 1500 ms.
    QCOMPARE(saved.ReflectorTimesMs[4], 900.0);

    // The next run takes the new count.
    f.StartRun();
    QCOMPARE(w.Runs().Run().currRes->ReflectorCount, newCount);
    QCOMPARE(w.Runs().Indicator().Circles().size(), newCount);
}

// With connectOnExecute false, the link never connects. Start then plays "beep2" and "error",
// opens the connection procedure once and shows no message.
void TestRunController::startWithoutLink()
{
    TWindowFixture f;
    f.AddSession(QStringLiteral("S"));
    f.connectOnExecute = false;
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    f.window->Runs().btStartClick();
    QCOMPARE(f.played, QStringList({"beep2", "error"}));
    QVERIFY(f.link);
    QCOMPARE(f.link->ExecuteCount, 1); // the connection procedure opened
    QVERIFY(f.dialogs.Dialogs.isEmpty()); // and no message
    QCOMPARE(f.window->Runs().Mode(), TLSMode::lsmIdle);
    QVERIFY(f.link->Air.isEmpty());
}

void TestRunController::startRefused_data()
{
    QTest::addColumn<bool>("selectSession");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    // The first row's name is acceptable, so only the missing session refuses the start. The other
    // rows select a session and fail on the name alone.
    QTest::newRow("no session") << false << "Изм_" << "Необходимо выбрать сессию из списка или начать новую";
    QTest::newRow("slash in name") << true << "A/B" << "Недопустимые символы в наименовании измерения";
    QTest::newRow("quote in name") << true << "A\"B" << "Недопустимые символы в наименовании измерения";
    QTest::newRow("control character") << true << QString(QStringLiteral("A") + QChar(9)) << "Недопустимые символы в наименовании измерения";
}

// Every refusal plays "beep2" then "error", opens one mtError dialog with the row's message, stays
// idle and writes nothing.
void TestRunController::startRefused()
{
    QFETCH(bool, selectSession);
    QFETCH(QString, name);
    QFETCH(QString, message);
    TWindowFixture f;
    f.AddSession(QStringLiteral("S"));
    f.Create();
    if (selectSession)
        f.SelectSession(QStringLiteral("S"));
    f.ConnectAndSettle();
    f.link->Air.clear();
    f.played.clear();
    Form(*f.window)->eName->setText(name);
    f.window->Runs().btStartClick();
    QCOMPARE(f.played, QStringList({"beep2", "error"}));
    QCOMPARE(f.dialogs.Messages(), QStringList({message}));
    QCOMPARE(f.dialogs.Dialogs[0].type, TMsgDlgType::mtError);
    QCOMPARE(f.window->Runs().Mode(), TLSMode::lsmIdle);
    QVERIFY(f.link->Air.isEmpty());
}

void TestRunController::startFailsInsideGuard()
{
    TConnectedWindow f;
    f.Setup();
    // The final time is shown first, so the test can check that a start hides it even when its
    // write fails.
    f.window->Overlay().ShowFinalTime(1234);
    f.link->FailWrites = true;
    f.window->Runs().btStartClick();
    TfmKorvane &w = *f.window;
    QCOMPARE(f.played, QStringList({"beep2", "error"}));
    QCOMPARE(f.dialogs.Messages(), QStringList({"Запись не удалась"}));
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmIdle); // not armed
    QVERIFY(Form(w)->pnlIndicator->isHidden());
    QVERIFY(Form(w)->pnlResultIndicator->isHidden());
    QVERIFY(!Form(w)->cbSession->isEnabled()); // stays disabled until the next stop or start
    f.link->FailWrites = false;
    w.Runs().btStopClick();
    QVERIFY(Form(w)->cbSession->isEnabled());
}

// Losing the link while armed plays only "error", returns to idle without sending "STOP", and
// restores the session controls and the Connect button.
void TestRunController::lostLinkStopsRun()
{
    TConnectedWindow f;
    f.Setup();
    f.StartRun();
    f.Notify("1000,1,2\r\n");
    f.played.clear();
    f.link->Disconnect();
    TfmKorvane &w = *f.window;
    QCOMPARE(f.played, QStringList({"error"}));
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmIdle);
    QVERIFY(f.link->Air.isEmpty()); // no "STOP" on a lost link
    QVERIFY(Form(w)->cbSession->isEnabled());
    QVERIFY(!Form(w)->btConnect->isHidden());
    QCOMPARE(w.Runs().AsyncUpdateCounter(), 10);
}

void TestRunController::stopButton()
{
    TConnectedWindow f;
    f.Setup();
    f.StartRun();
    // The clock is read after StartRun, so the pauses of the "START" send are not counted in the
    // 400 ms.
    const quint32 before = f.clock.TickMs();
    f.window->Runs().btStopClick();
    QCOMPARE(f.played, QStringList({"beep2"}));
    QCOMPARE(f.link->Commands(), QStringList({"STOP"}));
    // One write and its pause, then 200 ms more.
    QCOMPARE(f.clock.TickMs() - before, 400u);
    QCOMPARE(f.window->Runs().Mode(), TLSMode::lsmIdle);
}

// Checking chkProbe starts tmProbe and shows an empty result label. A tick sends "PROBE", and the
// third field of the reply is shown as it stands without arming a run. Unchecking the box undoes
// both.
void TestRunController::probeMode()
{
    TConnectedWindow f;
    f.Setup();
    TfmKorvane &w = *f.window;
    Form(w)->chkProbe->setChecked(true);
    QVERIFY(w.Runs().tmProbe->isActive());
    QVERIFY(!Form(w)->pnlResultIndicator->isHidden());
    QVERIFY(Form(w)->lResultIndicator->text().isEmpty());
    w.Runs().tmProbeTimer();
    QCOMPARE(f.link->Commands(), QStringList({"PROBE"}));
    f.Notify("100,1,1234.5\r\n");
    QCOMPARE(Form(w)->lResultIndicator->text(), QStringLiteral("1234.5"));
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmIdle); // shown, not timed
    Form(w)->chkProbe->setChecked(false);
    QVERIFY(!w.Runs().tmProbe->isActive());
    QVERIFY(Form(w)->pnlResultIndicator->isHidden());

    // Without a link a probe tick opens the connection procedure.
    TWindowFixture g;
    // With no connection, a probe tick only opens the connection procedure and writes nothing.
    g.connectOnExecute = false;
    g.Create();
    g.Form(*window)->chkProbe->setChecked(true);
    g.window->Runs().tmProbeTimer();
    QVERIFY(g.link);
    QCOMPARE(g.link->ExecuteCount, 1);
    QVERIFY(g.link->Air.isEmpty());
}

// The state button sends "STATE" at once, with no timer tick needed.
void TestRunController::stateButton()
{
    TConnectedWindow f;
    f.Setup();
    f.window->Runs().btStateClick();
    QCOMPARE(f.link->Commands(), QStringList({"STATE"}));
}

// Status lines and data lines both reach the m1 memo without their "\r\n". A data line is followed
// by a "Data" line.
void TestRunController::dataLinesReachDebugLog()
{
    TConnectedWindow f;
    f.Setup();
    f.Notify("#STATE:OK\r\n");
    f.Notify("100,1,2\r\n");
    QCOMPARE(Form(*f.window)->m1->toPlainText(), QStringLiteral("#STATE:OK\n100,1,2\nData"));
    // An "#ERR:" line opens a dialog that joins a fixed prefix, "\r\n" and the line as received.
    f.Notify("#ERR:overheat\r\n");
    QCOMPARE(f.dialogs.Messages(), QStringList({"Ошибка откатчика: \r\n#ERR:overheat"}));
}

QTEST_MAIN(TestRunController)
#include "tst_RunController.moc"
