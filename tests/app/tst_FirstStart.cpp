// What a new user meets: without an adapter a line says why there is no
// run bar, and the bar comes when an adapter does; the demo device plays a
// run from "Старт" to a saved run; the demo session is offered while there
// are none; F1 opens the help page in the program's own window; sessions
// changed outside the program show without a restart.
#include "FakeAdapterWatch.h"
#include "FakeFolderWatch.h"
#include "ManualTimer.h"
#include "WindowFixture.h"

#include "device/DemoDevice.h"
#include "dialogs/HelpViewer.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>

namespace {

// A window whose platform has no adapter (until the test plugs one in),
// offers the demo device on the fixture's clock, and watches its data
// folder through a double.
struct TFirstStart : TWindowFixture
{
    TFakeAdapterWatch adapter{false};
    TFakeFolderWatch *watch = nullptr; // owned by the window
    TDemoDevice *demo = nullptr;       // owned by the run controller once made
    TManualTimer *demoReplies = nullptr;
    TManualTimer *demoCommands = nullptr;
    QString demoSessions = QStringLiteral(QUORVEL_DEMO_SESSIONS);
    QString helpUrl;

    void CreateFirstStart(bool ADemo = false)
    {
        TKorvaneEnvironment env;
        env.Dialogs = &dialogs;
        env.Clock = &clock;
        env.Folders = &folders;
        env.HelpUrl = helpUrl;
        env.MakeFeedback = [this](const TLSSettings &) { return std::make_unique<TRecordingFeedback>(played); };
        env.Adapter = &adapter;
        env.Demo = ADemo;
        env.DemoSessionsPath = demoSessions;
        env.MakeDemoConnection = [this]() {
            auto commands = std::make_unique<TManualTimer>(clock);
            auto replies = std::make_unique<TManualTimer>(clock);
            demoCommands = commands.get();
            demoReplies = replies.get();
            auto made = std::make_unique<TDemoDevice>(clock, std::move(commands), std::move(replies), 3);
            demo = made.get();
            return made;
        };
        env.MakeFolderWatch = [this](const QString &) {
            auto made = std::make_unique<TFakeFolderWatch>();
            watch = made.get();
            return made;
        };
        window = std::make_unique<TfmKorvane>(env);
    }

    template <typename T>
    T *Child(const char *AName) const
    {
        return window->findChild<T *>(QString::fromLatin1(AName));
    }
    bool Shown(const char *AName) const
    {
        auto *w = Child<QWidget>(AName);
        return w && w->isVisibleTo(window.get());
    }
};

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void adapterLineFollowsAdapter();
    void demoRunIsSaved();
    void demoOptionMarksWindow();
    void demoSessionOffered();
    void helpKeyOpensViewer();
    void outsideChangesShow();
};

void TestFirstStart::adapterLineFollowsAdapter()
{
    TFirstStart f;
    f.CreateFirstStart();
    QVERIFY(f.Shown("pnlAdapter"));
    QCOMPARE(f.Child<QLabel>("lAdapter")->text(), QStringLiteral("Bluetooth-адаптер не найден — только просмотр"));
    QVERIFY(!Form(*f.window)->FlowLayoutTop->isVisibleTo(f.window.get()));

    f.adapter.Set(true);
    QVERIFY(Form(*f.window)->FlowLayoutTop->isVisibleTo(f.window.get()));
    QVERIFY(!f.Shown("pnlAdapter"));
    QVERIFY(!Form(*f.window)->btConnect->isHidden());

    f.adapter.Set(false);
    QVERIFY(f.Shown("pnlAdapter"));
    QVERIFY(!Form(*f.window)->FlowLayoutTop->isVisibleTo(f.window.get()));
}

void TestFirstStart::demoRunIsSaved()
{
    TFirstStart f;
    f.AddSession(QStringLiteral("S"));
    f.CreateFirstStart();
    f.SelectSession(QStringLiteral("S"));
    TfmKorvane &w = *f.window;
    QVERIFY(!w.windowTitle().contains(QStringLiteral("Демо")));

    f.Child<QPushButton>("btDemoDevice")->click();
    QVERIFY(f.demo);
    QVERIFY(w.IsDemo());
    QVERIFY(w.windowTitle().contains(QStringLiteral("Демо")));
    QVERIFY(f.Shown("lDemo"));
    QVERIFY(!f.Shown("pnlAdapter"));
    QVERIFY(w.Runs().IsBTConnectionActive());
    w.Runs().Timer1Timer(); // the stop after every new connection
    w.UpdateForm();
    QVERIFY(!Form(w)->btStart->isHidden());

    Form(w)->btStart->click();
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmMeasure);
    QVERIFY(!Form(w)->pnlIndicator->isHidden());
    const int reflectors = w.Settings().ReflectorCount;
    QVERIFY(reflectors >= 2);
    f.played.clear();
    // The device plays the glide until the run has its last reflector.
    for (int i = 0; i < 200 && w.Runs().Mode() == TLSMode::lsmMeasure; ++i)
        QVERIFY(f.demoReplies->Tick());
    QCOMPARE(w.Runs().Mode(), TLSMode::lsmIdle);
    QStringList beeps(reflectors - 1, QStringLiteral("beep1"));
    beeps.append(QStringLiteral("beep2"));
    QCOMPARE(f.played, beeps);
    QCOMPARE(Form(w)->pnlIndicator->Circles().last().fill, QColor(0x32, 0xCD, 0x32));
    QVERIFY(Form(w)->lResultIndicator->text().endsWith(QStringLiteral(" с")));

    w.Runs().Timer1Timer(); // names and saves the run
    QCOMPARE(w.Results().rowCount(), 1);
    const QStringList files = QDir(f.SessionFolder(QStringLiteral("S"))).entryList(QDir::Files);
    QCOMPARE(files, QStringList({"Изм_01.strc"}));
    // The time shown is the saved run's: segments of 5 m at 1 to 2 s each.
    TLSResult saved;
    saved.LoadFromFile(f.SessionFolder(QStringLiteral("S")) + QStringLiteral("/Изм_01.strc"));
    QCOMPARE(saved.ReflectorCount, reflectors);
    QVERIFY(saved.FinalTimeMs > 800.0 * (reflectors - 1) && saved.FinalTimeMs < 2000.0 * (reflectors - 1));
    // The "STOP" queued at the last reflector leaves, and the device rests.
    f.demoCommands->Tick();
    QVERIFY(!f.demo->IsArmed());
}

void TestFirstStart::demoOptionMarksWindow()
{
    TFirstStart f;
    f.CreateFirstStart(true);
    TfmKorvane &w = *f.window;
    QVERIFY(w.IsDemo());
    QVERIFY(w.windowTitle().endsWith(QStringLiteral("Демо")));
    QVERIFY(Form(w)->FlowLayoutTop->isVisibleTo(&w));
    QVERIFY(f.Shown("lDemo"));
    QVERIFY(!f.Shown("pnlAdapter"));
    Form(w)->btConnect->click();
    QVERIFY(f.demo);
    QVERIFY(w.Runs().IsBTConnectionActive());
}

void TestFirstStart::demoSessionOffered()
{
    TFirstStart f;
    f.CreateFirstStart();
    TfmKorvane &w = *f.window;
    QVERIFY(f.Shown("pnlDemoSession"));
    f.Child<QPushButton>("btDemoSession")->click();
    QCOMPARE(f.dialogs.Messages(), QStringList());
    QCOMPARE(w.Sessions().Sessions(), QStringList({"Демо_2026_01_17"}));
    QCOMPARE(w.Sessions().CurrentSession(), QStringLiteral("Демо_2026_01_17"));
    QCOMPARE(Form(w)->cbSession->currentText(), QStringLiteral("Демо_2026_01_17"));
    QVERIFY(!f.Shown("pnlDemoSession"));
    // Three skis, four rounds: twelve runs, each loaded whole.
    QCOMPARE(w.Results().rowCount(), 12);
    QVERIFY(QFileInfo::exists(f.SessionFolder(QStringLiteral("Демо_2026_01_17")) + QStringLiteral("/session.ini")));
    // The copy is the user's: a run can be saved into it.
    QVERIFY(QFileInfo(f.SessionFolder(QStringLiteral("Демо_2026_01_17")) + QStringLiteral("/Лыжа1_01.strc")).isWritable());

    // Without installed demo sessions nothing is offered.
    TFirstStart none;
    none.demoSessions.clear();
    none.CreateFirstStart();
    QVERIFY(!none.Shown("pnlDemoSession"));
}

void TestFirstStart::helpKeyOpensViewer()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile page(dir.filePath(QStringLiteral("index.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Справка откатчика</h1><h2>Условия</h2></body></html>");
    page.close();

    TFirstStart f;
    f.helpUrl = QUrl::fromLocalFile(page.fileName()).toString();
    f.CreateFirstStart();
    TfmKorvane &w = *f.window;
    QVERIFY(!w.HelpWindow());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    QVERIFY(w.HelpWindow());
    QVERIFY(w.HelpWindow()->isVisible());
    QVERIFY(w.HelpWindow()->Browser()->toPlainText().contains(QStringLiteral("Справка откатчика")));
    QCOMPARE(w.HelpWindow()->Browser()->source(), QUrl::fromLocalFile(page.fileName()));
    QCOMPARE(w.HelpWindow()->Browser()->font().pointSize(), 13);
    QVERIFY(w.HelpWindow()->CloseButton()->minimumHeight() >= 48);
    // The button opens the same window again.
    w.HelpWindow()->close();
    f.Child<QToolButton>("btHelp")->click();
    QVERIFY(w.HelpWindow()->isVisible());
    QCOMPARE(w.findChildren<THelpViewer *>().size(), 1);
}

void TestFirstStart::outsideChangesShow()
{
    TFirstStart f;
    f.AddSession(QStringLiteral("A"));
    f.CreateFirstStart();
    f.SelectSession(QStringLiteral("A"));
    QVERIFY(f.watch);
    QVERIFY(QDir().mkpath(f.SessionFolder(QStringLiteral("0-copied"))));
    f.watch->Changed();
    const TKorvaneForm form = Form(*f.window);
    QCOMPARE(form.cbSession->count(), 2);
    QCOMPARE(form.cbSession->itemText(0), QStringLiteral("0-copied"));
    QCOMPARE(form.cbSession->currentText(), QStringLiteral("A"));
    QCOMPARE(f.window->Sessions().CurrentSession(), QStringLiteral("A"));
    QVERIFY(!f.Shown("pnlDemoSession"));
}

QTEST_MAIN(TestFirstStart)
#include "tst_FirstStart.moc"
