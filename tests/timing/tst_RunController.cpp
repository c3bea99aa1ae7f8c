#include "ControllerFixture.h"
#include "LocaleGuard.h"

#include "timing/ReflectorIndicator.h"
#include "timing/TimeMeter.h"

#include <QTimer>

namespace {

// The run controller with one selected session, connected, the automatic
// stop served. What its signals say is kept the way the window shows it.
struct TConnectedRig : TControllerFixture
{
    bool locked = false;   // the session controls
    bool progress = false; // the progress circles
    QList<double> finalTimes;
    QStringList resultTexts;
    int hides = 0;
    int linkChanges = 0;

    TConnectedRig()
    {
        TRunController *r = runs.get();
        QObject::connect(r, &TRunController::LockSession, [this](bool ALock) { locked = ALock; });
        QObject::connect(r, &TRunController::ShowProgress, [this](bool AShow) { progress = AShow; });
        QObject::connect(r, &TRunController::FinalTime, [this](double AMs) { finalTimes.append(AMs); });
        QObject::connect(r, &TRunController::ResultText, [this](const QString &AText) { resultTexts.append(AText); });
        QObject::connect(r, &TRunController::HideResult, [this] { ++hides; });
        QObject::connect(r, &TRunController::LinkChanged, [this] { ++linkChanges; });
        // The window's defaults without a settings file: five reflectors,
        // runs named "Изм_" and a number.
        settings.ReflectorCount = 5;
        sessions->SetBaseName(QStringLiteral("Изм_"));
    }

    // The link goes before what the signals write into.
    ~TConnectedRig() { runs.reset(); }

    // AReflectors: the count of a settings file with "Fix01" set.
    void Setup(int AReflectors = 5)
    {
        settings.ReflectorCount = AReflectors;
        AddSession(QStringLiteral("S"));
        SelectSession(QStringLiteral("S"));
        ConnectAndSettle();
        link->Air.clear();
        played.clear();
    }

    void Notify(const QByteArray &AText) { link->Notify(AText); }

    // Starts a run with "Старт" and forgets what that wrote.
    void StartRun()
    {
        runs->btStartClick();
        QCOMPARE(runs->Mode(), TLSMode::lsmMeasure);
        link->Air.clear();
        played.clear();
    }
};

} // namespace

class TestRunController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
    void deviceLines_data();
    void deviceLines();
    void deviceErrorDialog();
};

void TestRunController::newConnectionSendsOneStop()
{
    TConnectedRig f;
    f.runs->btConnectClick();
    QVERIFY(f.link);
    QCOMPARE(f.link->ExecuteCount, 1);
    QCOMPARE(f.link->Patterns, QStringList({"GORVIK_QUORVEL_02", "6B894DE1-A0E2-4077-A08D-D6FBD6470E94",
                                            "6B894DE2-A0E2-4077-A08D-D6FBD6470E94", "6B894DE3-A0E2-4077-A08D-D6FBD6470E94"}));
    QVERIFY(f.link->Air.isEmpty()); // nothing is sent from inside the connect event
    QCOMPARE(f.runs->AsyncUpdateCounter(), 10);

    f.runs->Timer1Timer();
    QCOMPARE(f.link->Air.size(), 2);
    QVERIFY(f.link->Air[0].notificationRequest);
    QCOMPARE(f.link->Air[1].value, QByteArray("STOP\r"));
    QCOMPARE(f.link->Air[1].at - f.link->Air[0].at, 100u);
    QCOMPARE(f.played, QStringList({"beep2"}));
    f.runs->Timer1Timer();
    QCOMPARE(f.link->Commands(), QStringList({"STOP"})); // exactly one
}

void TestRunController::startSendsStartCommand()
{
    TConnectedRig f;
    f.Setup();
    f.runs->btStartClick();
    QCOMPARE(f.played, QStringList({"beep2"}));
    const auto writes = f.link->Writes();
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[0].value, QByteArray("START 1,50,1100,9000"));
    QCOMPARE(writes[1].value, QByteArray("\r"));
    QCOMPARE(writes[1].at - writes[0].at, 200u);
    QCOMPARE(f.runs->Mode(), TLSMode::lsmMeasure);
    QVERIFY(!f.runs->TimeMeter().Paused());
    QVERIFY(f.locked);
    QVERIFY(f.progress);
    QCOMPARE(f.runs->Indicator().Circles().size(), 5);
    QVERIFY(f.runs->Run().currRes);
    QCOMPARE(f.runs->Run().currRes->ReflectorCount, 5);
    QCOMPARE(f.runs->Run().currRes->ReflectorDistances[3], 5.0);
    QVERIFY(f.dialogs.Dialogs.isEmpty());
}

void TestRunController::startWhileArmedRestarts()
{
    TConnectedRig f;
    f.Setup();
    f.StartRun();
    f.Notify("1000,1,2\r\n2500,1,2\r\n");
    QCOMPARE(f.runs->Run().FCurrReflectorIdx, 2);
    const TLSResult *old = f.runs->Run().currRes.get();
    f.link->Air.clear();

    f.runs->btStartClick();
    QCOMPARE(f.link->Commands(), QStringList({"START 1,50,1100,9000"})); // no "STOP" first
    QCOMPARE(f.link->Writes().size(), 2);
    QCOMPARE(f.runs->Run().FCurrReflectorIdx, 0);
    QVERIFY(f.runs->Run().currRes.get() != old || f.runs->Run().currRes->ReflectorTimesMs[0] == 0.0);
    QCOMPARE(f.runs->Run().currRes->ReflectorTimesMs[0], 0.0);
    QCOMPARE(f.runs->Mode(), TLSMode::lsmMeasure);
}

void TestRunController::deviceButton_data()
{
    QTest::addColumn<bool>("armed");
    QTest::newRow("idle: starts") << false;
    QTest::newRow("armed: stops") << true;
}

void TestRunController::deviceButton()
{
    QFETCH(bool, armed);
    TConnectedRig f;
    f.Setup();
    if (armed)
        f.StartRun();
    f.Notify("#CMD:BTN1\r\n100,1,2\r\n");
    QCOMPARE(f.runs->Run().FNeedStart, !armed);
    QCOMPARE(f.runs->Run().FNeedStop, armed);
    QVERIFY(f.link->Air.isEmpty()); // served on the timer, not in the event
    QCOMPARE(f.runs->Run().FCurrReflectorIdx, 0); // the data line after it is ignored

    f.runs->Timer1Timer();
    QCOMPARE(f.played, QStringList({"beep2"}));
    if (armed) {
        QCOMPARE(f.link->Commands(), QStringList({"STOP"}));
        QCOMPARE(f.runs->Mode(), TLSMode::lsmIdle);
        QVERIFY(!f.locked);
        QVERIFY(QDir(f.SessionFolder(QStringLiteral("S"))).entryList(QDir::Files).isEmpty()); // nothing stored
    } else {
        QCOMPARE(f.link->Commands(), QStringList({"START 1,50,1100,9000"}));
        QCOMPARE(f.runs->Mode(), TLSMode::lsmMeasure);
    }
}

void TestRunController::lastReflectorFinishesRun()
{
    TConnectedRig f;
    f.Setup(6);
    f.StartRun();
    // Passes split across notifications in places.
    f.Notify("1000,1,2\r\n25");
    f.Notify("00,1,2\r\n3800,1,2\r");
    f.Notify("\n5000,1,2\r\n6100,1,2\r\n");
    QCOMPARE(f.played, QStringList({"beep1", "beep1", "beep1", "beep1", "beep1"}));
    f.Notify("7000,1,2\r\n");
    QCOMPARE(f.played.last(), QStringLiteral("beep2"));
    QVERIFY(f.runs->Run().FNeedStop);
    QVERIFY(f.runs->Run().FMeasureSuccesful);
    QCOMPARE(f.finalTimes, QList<double>({6000.0}));
    const auto &circles = f.runs->Indicator().Circles();
    QCOMPARE(circles.size(), 6);
    for (int k = 0; k < 5; ++k)
        QCOMPARE(circles[k].Fill, 0xFFFFFFFFu);
    QCOMPARE(circles[5].Fill, 0xFF32CD32u);
    const quint32 finishedAt = f.clock.TickMs();
    QVERIFY(f.link->Air.isEmpty()); // "STOP" is queued, not sent

    f.runs->Timer1Timer();
    QVERIFY(f.link->Air.isEmpty()); // no second "STOP" from the stop itself
    QCOMPARE(f.runs->Mode(), TLSMode::lsmIdle);
    QVERIFY(!f.runs->Run().FMeasureSuccesful); // cleared by the finish
    QVERIFY(!f.progress);

    QVERIFY(f.link->CommandTimer().Tick());
    QCOMPARE(f.link->Commands(), QStringList({"STOP"}));
    QCOMPARE(f.link->Writes()[0].at - finishedAt, 800u);
    QVERIFY(!f.link->CommandTimer().IsActive());
}

void TestRunController::deviceButtonWhileStartIsSent()
{
    // The device button pressed while "START" is still going out: the run
    // counts as armed, so the press stops it rather than starting it again.
    TConnectedRig f;
    f.Setup();
    bool pressed = false;
    f.clock.OnSleep = [&](int) {
        if (!pressed) {
            pressed = true;
            f.Notify("#CMD:BTN1\r\n");
        }
    };
    f.runs->btStartClick();
    f.clock.OnSleep = {};
    QVERIFY(pressed);
    QVERIFY(!f.runs->Run().FNeedStart);
    QVERIFY(f.runs->Run().FNeedStop);
    f.runs->Timer1Timer();
    QCOMPARE(f.link->Commands(), QStringList({"START 1,50,1100,9000", "STOP"}));
    QCOMPARE(f.runs->Mode(), TLSMode::lsmIdle);
    QVERIFY(!f.locked);
}

void TestRunController::timersWaitForTheSend_data()
{
    QTest::addColumn<QString>("timer");
    QTest::addColumn<QStringList>("after");
    // The timers tick inside a pause of the "START" send. The requests come
    // from the device's button: a press during the send asks for a stop, a
    // press just before "Старт" leaves a start request waiting.
    QTest::newRow("Timer1 with a stop requested") << "Timer1" << QStringList{"START 1,50,1100,9000", "STOP"};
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
    TConnectedRig f;
    f.Setup();
    f.runs->SetProbe(timer == QLatin1String("tmProbe"));
    if (timer == QLatin1String("Timer1 start")) {
        f.Notify("#CMD:BTN1\r\n");
        QVERIFY(f.runs->Run().FNeedStart);
    }
    bool ticked = false;
    f.clock.OnSleep = [&](int) {
        if (ticked)
            return;
        ticked = true;
        if (timer == QLatin1String("Timer1")) {
            f.Notify("#CMD:BTN1\r\n");
            QVERIFY(f.runs->Run().FNeedStop);
            f.runs->Timer1Timer();
        } else if (timer == QLatin1String("Timer1 start")) {
            QVERIFY(f.runs->Run().FNeedStart);
            f.runs->Timer1Timer();
        } else {
            f.runs->tmProbeTimer();
        }
    };
    f.runs->btStartClick();
    f.clock.OnSleep = {};
    QVERIFY(ticked);
    const auto writes = f.link->Writes();
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[0].value, QByteArray("START 1,50,1100,9000"));
    QCOMPARE(writes[1].value, QByteArray("\r"));
    QCOMPARE(f.runs->Mode(), TLSMode::lsmMeasure);

    // The next ticks after the send serve what waited.
    f.runs->Timer1Timer();
    if (timer == QLatin1String("tmProbe"))
        f.runs->tmProbeTimer();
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
    TConnectedRig f;
    f.Setup();
    f.StartRun();
    f.Notify("1000,1,2\r\n2000,1,2\r\n3000,1,2\r\n4000,1,2\r\n5000,1,2\r\n");
    QVERIFY(f.runs->Run().FMeasureSuccesful);
    QVERIFY(f.link->CommandTimer().IsActive()); // "STOP" queued
    f.runs->Timer1Timer();
    if (byDeviceButton) {
        f.Notify("#CMD:BTN1\r\n");
        f.runs->Timer1Timer();
    } else {
        f.runs->btStartClick();
    }
    QCOMPARE(f.runs->Mode(), TLSMode::lsmMeasure);
    QCOMPARE(f.link->Commands(), QStringList({"START 1,50,1100,9000"}));
    while (f.link->CommandTimer().Tick()) {
    }
    QCOMPARE(f.link->Commands(), QStringList({"START 1,50,1100,9000"}));
    QVERIFY(f.link->Sender().AsyncCmdQueue().isEmpty());
    QCOMPARE(f.runs->Mode(), TLSMode::lsmMeasure);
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
    TConnectedRig f;
    f.Setup(6);
    f.StartRun();
    f.settings.ReflectorCount = newCount;
    f.runs->BuildReflectorIndicator(); // as on a resize of the chart
    QCOMPARE(f.runs->Indicator().Circles().size(), 6);
    f.Notify("1000,1,2\r\n2500,1,2\r\n3800,1,2\r\n5000,1,2\r\n6100,1,2\r\n");
    QCOMPARE(f.runs->Mode(), TLSMode::lsmMeasure);
    f.Notify("7000,1,2\r\n");
    QCOMPARE(f.runs->Mode(), TLSMode::lsmIdle);
    QCOMPARE(f.finalTimes, QList<double>({6000.0}));
    f.runs->Timer1Timer();

    TLSResult saved;
    saved.LoadFromFile(f.SessionFolder(QStringLiteral("S")) + QStringLiteral("/Изм_01.strc"));
    QCOMPARE(saved.ReflectorCount, 6);
    QCOMPARE(saved.FinalTimeMs, 6000.0);
    QCOMPARE(saved.ReflectorTimesMs[4], 900.0);

    // The next run takes the new count.
    f.StartRun();
    QCOMPARE(f.runs->Run().currRes->ReflectorCount, newCount);
    QCOMPARE(f.runs->Indicator().Circles().size(), newCount);
}

void TestRunController::startWithoutLink()
{
    TConnectedRig f;
    f.AddSession(QStringLiteral("S"));
    f.connectOnExecute = false;
    f.SelectSession(QStringLiteral("S"));
    f.runs->btStartClick();
    QCOMPARE(f.played, QStringList({"beep2", "error"}));
    QVERIFY(f.link);
    QCOMPARE(f.link->ExecuteCount, 1); // the connection procedure opened
    QVERIFY(f.dialogs.Dialogs.isEmpty()); // and no message
    QCOMPARE(f.runs->Mode(), TLSMode::lsmIdle);
    QVERIFY(f.link->Air.isEmpty());
}

void TestRunController::startRefused_data()
{
    QTest::addColumn<bool>("selectSession");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("no session") << false << "Изм_" << "Необходимо выбрать сессию из списка или начать новую";
    QTest::newRow("slash in name") << true << "A/B" << "Недопустимые символы в наименовании измерения";
    QTest::newRow("quote in name") << true << "A\"B" << "Недопустимые символы в наименовании измерения";
    QTest::newRow("control character") << true << QString(QStringLiteral("A") + QChar(9)) << "Недопустимые символы в наименовании измерения";
}

void TestRunController::startRefused()
{
    QFETCH(bool, selectSession);
    QFETCH(QString, name);
    QFETCH(QString, message);
    TConnectedRig f;
    f.AddSession(QStringLiteral("S"));
    if (selectSession)
        f.SelectSession(QStringLiteral("S"));
    f.ConnectAndSettle();
    f.link->Air.clear();
    f.played.clear();
    f.sessions->SetBaseName(name);
    f.runs->btStartClick();
    QCOMPARE(f.played, QStringList({"beep2", "error"}));
    QCOMPARE(f.dialogs.Messages(), QStringList({message}));
    QCOMPARE(f.dialogs.Dialogs[0].type, TMsgDlgType::mtError);
    QCOMPARE(f.runs->Mode(), TLSMode::lsmIdle);
    QVERIFY(f.link->Air.isEmpty());
}

void TestRunController::startFailsInsideGuard()
{
    TConnectedRig f;
    f.Setup();
    f.link->FailWrites = true;
    f.runs->btStartClick();
    QCOMPARE(f.played, QStringList({"beep2", "error"}));
    QCOMPARE(f.dialogs.Messages(), QStringList({"Запись не удалась"}));
    QCOMPARE(f.runs->Mode(), TLSMode::lsmIdle); // not armed
    QVERIFY(!f.progress);
    QCOMPARE(f.hides, 1); // the result shown before goes
    QVERIFY(f.locked); // stays locked until the next stop or start
    f.link->FailWrites = false;
    f.runs->btStopClick();
    QVERIFY(!f.locked);
}

void TestRunController::lostLinkStopsRun()
{
    TConnectedRig f;
    f.Setup();
    f.StartRun();
    f.Notify("1000,1,2\r\n");
    f.played.clear();
    f.linkChanges = 0;
    f.link->Disconnect();
    QCOMPARE(f.played, QStringList({"error"}));
    QCOMPARE(f.runs->Mode(), TLSMode::lsmIdle);
    QVERIFY(f.link->Air.isEmpty()); // no "STOP" on a lost link
    QVERIFY(!f.locked);
    QVERIFY(!f.runs->IsBTConnectionActive());
    QVERIFY(f.linkChanges > 0); // the run bar follows at once
    QCOMPARE(f.runs->AsyncUpdateCounter(), 10);
}

void TestRunController::stopButton()
{
    TConnectedRig f;
    f.Setup();
    f.StartRun();
    const quint32 before = f.clock.TickMs();
    f.runs->btStopClick();
    QCOMPARE(f.played, QStringList({"beep2"}));
    QCOMPARE(f.link->Commands(), QStringList({"STOP"}));
    // One write and its pause, then 200 ms more.
    QCOMPARE(f.clock.TickMs() - before, 400u);
    QCOMPARE(f.runs->Mode(), TLSMode::lsmIdle);
}

void TestRunController::probeMode()
{
    TConnectedRig f;
    f.Setup();
    f.runs->SetProbe(true);
    QVERIFY(f.runs->Probe());
    QVERIFY(f.runs->tmProbe->isActive());
    f.runs->tmProbeTimer();
    QCOMPARE(f.link->Commands(), QStringList({"PROBE"}));
    f.Notify("100,1,1234.5\r\n");
    QCOMPARE(f.resultTexts, QStringList({"1234.5"}));
    QCOMPARE(f.runs->Mode(), TLSMode::lsmIdle); // shown, not timed
    f.runs->SetProbe(false);
    QVERIFY(!f.runs->tmProbe->isActive());

    // Without a link a probe tick opens the connection procedure.
    TConnectedRig g;
    g.connectOnExecute = false;
    g.runs->SetProbe(true);
    g.runs->tmProbeTimer();
    QVERIFY(g.link);
    QCOMPARE(g.link->ExecuteCount, 1);
    QVERIFY(g.link->Air.isEmpty());
}

void TestRunController::stateButton()
{
    TConnectedRig f;
    f.Setup();
    f.runs->btStateClick();
    QCOMPARE(f.link->Commands(), QStringList({"STATE"}));
}

void TestRunController::dataLinesReachDebugLog()
{
    TConnectedRig f;
    f.Setup();
    f.debugLog.Clear();
    f.Notify("#STATE:OK\r\n");
    f.Notify("100,1,2\r\n");
    QCOMPARE(f.debugLog.Lines, QStringList({"#STATE:OK", "100,1,2", "Data"}));
    f.Notify("#ERR:overheat\r\n");
    QCOMPARE(f.dialogs.Messages(), QStringList({"Ошибка откатчика: \r\n#ERR:overheat"}));
}

void TestRunController::deviceLines_data()
{
    // What the device's button and error lines mean for the run, idle or
    // armed; the lines themselves are told apart by the line interpreter.
    QTest::addColumn<bool>("armed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("needStart");
    QTest::addColumn<bool>("needStop");
    QTest::addColumn<QStringList>("dialogs");

    const QString error = QStringLiteral("Ошибка откатчика: \r\n");
    QTest::newRow("device button while idle, then a data line")
        << false << "#CMD:BTN1\r\n100,1,2" << true << false << QStringList{};
    QTest::newRow("device button while armed") << true << "#CMD:BTN1" << false << true << QStringList{};
    QTest::newRow("BTN10 is the button: nine characters compared")
        << false << "#CMD:BTN10" << true << false << QStringList{};
    QTest::newRow("BTN2 is not the button") << false << "#CMD:BTN2" << false << false << QStringList{};
    QTest::newRow("error alone") << true << "#ERR:" << false << false << QStringList{error + "#ERR:"};
    QTest::newRow("error with text, then a data line")
        << true << "#ERR: Low battery, 10%\r\n100,1,2" << false << false
        << QStringList{error + "#ERR: Low battery, 10%"};
    QTest::newRow("#ERR without colon is a notice") << false << "#ERR" << false << false << QStringList{};
    QTest::newRow("data line before a notice is processed")
        << false << "100,1,2\r\n#CMD:BTN1\r\n200,1,2" << true << false << QStringList{};
}

void TestRunController::deviceLines()
{
    QFETCH(bool, armed);
    QFETCH(QString, text);
    QFETCH(bool, needStart);
    QFETCH(bool, needStop);
    QFETCH(QStringList, dialogs);

    TLocaleGuard guard(QStringLiteral("en_US"));
    TConnectedRig f;
    f.Setup();
    if (armed)
        f.StartRun();
    f.runs->OnBTData(text);
    QCOMPARE(f.runs->Run().FNeedStart, needStart);
    QCOMPARE(f.runs->Run().FNeedStop, needStop);
    QCOMPARE(f.dialogs.Messages(), dialogs);
    // Lines change no mode themselves; Timer1 serves the requests.
    QCOMPARE(f.runs->Mode(), armed ? TLSMode::lsmMeasure : TLSMode::lsmIdle);
    QVERIFY(f.link->Air.isEmpty());
}

void TestRunController::deviceErrorDialog()
{
    TConnectedRig f;
    f.Setup();
    f.runs->OnBTData(QStringLiteral("#ERR:"));
    QCOMPARE(f.dialogs.Dialogs.size(), 1);
    const TFakeDialogService::TDialog &d = f.dialogs.Dialogs[0];
    QCOMPARE(d.message, QStringLiteral("Ошибка откатчика: \r\n#ERR:"));
    QCOMPARE(d.type, TMsgDlgType::mtInformation);
    QCOMPARE(d.buttons, TMsgDlgButtons::mbOK);
    // Closing it changes nothing.
    f.dialogs.CloseLast(mrOk);
    QVERIFY(!f.runs->Run().FNeedStart);
    QVERIFY(!f.runs->Run().FNeedStop);
    QCOMPARE(f.runs->Mode(), TLSMode::lsmIdle);
}

QTEST_MAIN(TestRunController)
#include "tst_RunController.moc"
