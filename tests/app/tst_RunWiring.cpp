// The run controller's signals as the main window shows them: the run bar's
// buttons, the progress circles, the big result label, the locked session
// controls and the debug memo. What the run does is tested on the
// controller itself (tests/timing/tst_RunController.cpp).

#include "WindowFixture.h"

#include "timing/ReflectorIndicator.h"

#include <QTimer>

namespace {

// A window with one selected session, connected, the automatic stop served.
struct TConnectedWindow : TWindowFixture
{
    // Air and played are cleared after connecting, so each test sees only its own writes and
    // sounds.
    void Setup()
    {
        AddSession(QStringLiteral("S"));
        Create();
        SelectSession(QStringLiteral("S"));
        ConnectAndSettle();
        link->Air.clear();
        played.clear();
    }

    // Raw bytes are passed to the fake link exactly as the device would send them.
    void Notify(const QByteArray &AText) { link->Notify(AText); }

    void StartRun()
    {
        window->Runs().btStartClick();
        QCOMPARE(window->Runs().Mode(), TLSMode::lsmMeasure);
        link->Air.clear();
        played.clear();
    }

    // The test is true only when all three session controls are enabled, so a single control left
    // locked makes it false.
    bool SessionControlsEnabled() const
    {
        const TKorvaneForm form = Form(*window);
        return form.cbSession->isEnabled() && form.eName->isEnabled() && form.btSession->isEnabled();
    }
};

} // namespace

// Unlike the controller tests, most of these checks look at the widgets the form shows.
class TestRunWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runBarFollowsLink();
    void armedRunLocksSessionControls();
    void finishedRunShown();
    void failedStartKeepsControlsLocked();
    void lostLinkShowsConnect();
    void probeShowsResultLabel();
    void debugMemoShowsLines();
};

void TestRunWiring::runBarFollowsLink()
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

// Real button clicks go through the buttons' signal connections, not straight to btStartClick or
// btStopClick. Stop unlocks the controls and hides the indicator.
void TestRunWiring::armedRunLocksSessionControls()
{
    TConnectedWindow f;
    f.Setup();
    TfmKorvane &w = *f.window;
    QVERIFY(f.SessionControlsEnabled());
    Form(w)->btStart->click();
    QCOMPARE(f.link->Commands(), QStringList({"START 1,50,1100,9000"}));
    QVERIFY(!Form(w)->cbSession->isEnabled());
    QVERIFY(!Form(w)->eName->isEnabled());
    QVERIFY(!Form(w)->btSession->isEnabled());
    QVERIFY(!Form(w)->pnlIndicator->isHidden());
    QCOMPARE(Form(w)->pnlIndicator->Circles().size(), 5);

    Form(w)->btStop->click();
    QCOMPARE(f.link->Commands(), QStringList({"START 1,50,1100,9000", "STOP"}));
    QVERIFY(f.SessionControlsEnabled());
    QVERIFY(Form(w)->pnlIndicator->isHidden());
}

void TestRunWiring::finishedRunShown()
{
    TConnectedWindow f;
    f.WriteSettings("[Main]\r\nFix01=1\r\n[Reflectors]\r\nReflectorCount=6\r\n");
    f.Setup();
    QCOMPARE(f.window->Settings().ReflectorCount, 6);
    f.StartRun();
    // Six passes finish the six-reflector run: 7000 − 1000 = 6000 ms, shown as "6.00 с".
    f.Notify("1000,1,2\r\n2500,1,2\r\n3800,1,2\r\n5000,1,2\r\n6100,1,2\r\n7000,1,2\r\n");
    TfmKorvane &w = *f.window;
    QCOMPARE(Form(w)->lResultIndicator->text(), QStringLiteral("6.00 с"));
    QVERIFY(!Form(w)->pnlResultIndicator->isHidden());
    QCOMPARE(Form(w)->pnlIndicator->Circles().size(), 6); // painted from the controller's circles
    for (int k = 0; k < 5; ++k)
        QCOMPARE(Form(w)->pnlIndicator->Circles()[k].fill, QColor(Qt::white));
    QCOMPARE(Form(w)->pnlIndicator->Circles()[5].fill, QColor(0x32, 0xCD, 0x32));

    // The stop is served on this tick. After it, the indicator hides, the session controls unlock
    // and one file is written to the session folder.
    w.Runs().Timer1Timer();
    QVERIFY(Form(w)->pnlIndicator->isHidden());
    QVERIFY(f.SessionControlsEnabled());
    QVERIFY(!Form(w)->pnlResultIndicator->isHidden()); // the final time stays
    // Named after the name field's text at start-up and the next number.
    QCOMPARE(Form(w)->eName->text(), QStringLiteral("Изм_"));
    QCOMPARE(QDir(f.SessionFolder(QStringLiteral("S"))).entryList(QDir::Files), QStringList({"Изм_01.strc"}));
}

void TestRunWiring::failedStartKeepsControlsLocked()
{
    TConnectedWindow f;
    f.Setup();
    // With the final time shown and writes failing, a start still hides both panels and leaves the
    // session controls locked until btStopClick.
    f.window->Overlay().ShowFinalTime(1234);
    f.link->FailWrites = true;
    f.window->Runs().btStartClick();
    TfmKorvane &w = *f.window;
    QCOMPARE(f.dialogs.Messages(), QStringList({"Запись не удалась"}));
    QVERIFY(Form(w)->pnlIndicator->isHidden());
    QVERIFY(Form(w)->pnlResultIndicator->isHidden());
    QVERIFY(!Form(w)->cbSession->isEnabled()); // stays disabled until the next stop or start
    f.link->FailWrites = false;
    w.Runs().btStopClick();
    QVERIFY(Form(w)->cbSession->isEnabled());
}

void TestRunWiring::lostLinkShowsConnect()
{
    TConnectedWindow f;
    f.Setup();
    f.StartRun();
    // A disconnect while armed unlocks the session controls, shows Connect, and hides Start and
    // the indicator.
    f.link->Disconnect();
    TfmKorvane &w = *f.window;
    QVERIFY(f.SessionControlsEnabled());
    QVERIFY(!Form(w)->btConnect->isHidden());
    QVERIFY(Form(w)->btStart->isHidden());
    QVERIFY(Form(w)->pnlIndicator->isHidden());
}

void TestRunWiring::probeShowsResultLabel()
{
    TConnectedWindow f;
    f.Setup();
    TfmKorvane &w = *f.window;
    Form(w)->chkProbe->setChecked(true);
    // Checking the box turns probe mode on and starts tmProbe. The reply's third field then fills
    // the label.
    QVERIFY(w.Runs().Probe());
    QVERIFY(w.Runs().tmProbe->isActive());
    QVERIFY(!Form(w)->pnlResultIndicator->isHidden());
    QVERIFY(Form(w)->lResultIndicator->text().isEmpty());
    w.Runs().tmProbeTimer();
    f.Notify("100,1,1234.5\r\n");
    QCOMPARE(Form(w)->lResultIndicator->text(), QStringLiteral("1234.5"));
    Form(w)->chkProbe->setChecked(false);
    QVERIFY(!w.Runs().tmProbe->isActive());
    QVERIFY(Form(w)->pnlResultIndicator->isHidden());
}

void TestRunWiring::debugMemoShowsLines()
{
    TConnectedWindow f;
    f.Setup();
    // Status and data lines both reach the debug memo, and a "Data" line follows the data line.
    f.Notify("#STATE:OK\r\n");
    f.Notify("100,1,2\r\n");
    QCOMPARE(Form(*f.window)->m1->toPlainText(), QStringLiteral("#STATE:OK\n100,1,2\nData"));
}

QTEST_MAIN(TestRunWiring)
#include "tst_RunWiring.moc"
