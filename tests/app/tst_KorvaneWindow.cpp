/*
 * Drives the main window through TWindowFixture, reaching the designed controls by Form(w) and the
 * parts by Runs(), Sessions() and Overlay(). The tests cover the designed look and each start-up
 * path: no dialog service, no data yet, partial or unreadable settings, and a data folder that
 * cannot be made. They also cover the run bar against the adapter, the ten-tap debug switch,
 * dragging the window by its bottom strip, the async form-update countdown and the final-time
 * overlay. Each test calls Create before touching the window and shows it only when geometry or
 * mouse input matters.
 */
#include "FileHelpers.h"
#include "LocaleGuard.h"
#include "WindowFixture.h"

#include "view/ReflectorIndicatorPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>


class TestKorvaneWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void designedWindow();
    void noDialogService();
    void firstStart();
    void settingsWithoutReflectors();
    void sessionsListed();
    void unreadableSetting();
    void dataFolderCannotBeMade();
    void runBarFollowsAdapter_data();
    void runBarFollowsAdapter();
    void barHeight();
    void debugSwitch_data();
    void debugSwitch();
    void quickTapsCount();
    void debugSwitchReachesConnection();
    void dragStrip();
    void updateFormAsync();
    void resultIndicator_data();
    void resultIndicator();
    void resultIndicatorDismissed_data();
    void resultIndicatorDismissed();
    void resultTimerNotRestarted();
};

// Checks the designed values as built, before any show: texts, sizes, timer intervals and which
// parts start hidden. Only Timer1 runs from the start. The result and probe timers wait, and no
// dialog may appear.
void TestKorvaneWindow::designedWindow()
{
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Откатчик \"Горвик\""));
    QCOMPARE(w.size(), QSize(1081, 592));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("Label5"))->text(), QStringLiteral("Сессия:"));
    QCOMPARE(Form(w)->btSettings->text(), QStringLiteral("Настройки"));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("Label4"))->text(), QStringLiteral("Наимен.:"));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("Label3"))->text(), QStringLiteral("След. №:"));
    QVERIFY(w.findChild<QWidget *>(QStringLiteral("Panel3"))->isAncestorOf(Form(w)->btListCommand));
    QCOMPARE(Form(w)->btTime->text(), QStringLiteral("Время"));
    QVERIFY(Form(w)->btTime->isChecked());
    QCOMPARE(Form(w)->btVelo->text(), QStringLiteral("Скорость"));
    QCOMPARE(Form(w)->btAcc->text(), QStringLiteral("Ускор."));
    QCOMPARE(Form(w)->btStart->text(), QStringLiteral("Старт"));
    QCOMPARE(Form(w)->btStop->text(), QStringLiteral("Стоп"));
    QCOMPARE(Form(w)->btConnect->text(), QStringLiteral("Подключиться"));
    QCOMPARE(Form(w)->btState->text(), QStringLiteral("State?"));
    QCOMPARE(Form(w)->chkProbe->text(), QStringLiteral("Замеры"));
    QCOMPARE(Form(w)->Button1->toolTip(), QStringLiteral("Вкл./выкл. сглаживание"));
    QCOMPARE(Form(w)->Button7->toolTip(), QStringLiteral("Переключить отображение времени/расстояния вдоль оси X"));
    QCOMPARE(Form(w)->btMultiSelect->toolTip(), QStringLiteral("Режим множественного выбора"));
    QCOMPARE(Form(w)->Button2->toolTip(), QStringLiteral("Сортировка по названию/результату"));
    QCOMPARE(Form(w)->eNum->minimum(), 1);
    QCOMPARE(Form(w)->eNum->value(), 1);
    // Sized for controls of 48 px and large text (tst_Readability).
    QCOMPARE(Form(w)->FlowLayoutBottom->height(), 56);
    QCOMPARE(Form(w)->LeftColumn->width(), 112);
    QCOMPARE(Form(w)->RightColumn->width(), 220);
    QCOMPARE(Form(w)->lResultIndicator->font().pointSize(), 96);
    QVERIFY(Form(w)->lResultIndicator->font().bold());
    QCOMPARE(w.Runs().Timer1->interval(), 50);
    QVERIFY(w.Runs().Timer1->isActive());
    QCOMPARE(w.Runs().tmUpdateForm->interval(), 300);
    QCOMPARE(w.Overlay().tmResultDisplay->interval(), 7000);
    QVERIFY(!w.Overlay().tmResultDisplay->isActive());
    QCOMPARE(w.Runs().tmProbe->interval(), 1000);
    QVERIFY(!w.Runs().tmProbe->isActive());
    for (const char *name : {"cbSession", "btSession", "eName", "eNum", "chkDebug", "Chart1", "pnlIndicator",
                             "pnlResultIndicator", "lResultIndicator", "m1", "tw1", "btListCommand", "FlowLayoutTop", "Pie1"})
        QVERIFY2(w.findChild<QWidget *>(QString::fromLatin1(name)), name);
    QVERIFY(Form(w)->chkDebug->isHidden());
    QVERIFY(Form(w)->m1->isHidden());
    QVERIFY(Form(w)->pnlIndicator->isHidden());
    QVERIFY(Form(w)->pnlResultIndicator->isHidden());
    QVERIFY(f.dialogs.Dialogs.isEmpty());
}

void TestKorvaneWindow::noDialogService()
{
    TTempDataFolders folders;
    TFakeClock clock;
    TKorvaneEnvironment env;
    env.Clock = &clock;
    env.Folders = &folders;
    // The environment has a clock and folders but no dialog service, so the constructor must throw
    // instead of building the window.
    try {
        TfmKorvane w(env);
        QFAIL("window made without a dialog service");
    } catch (const EAppError &e) {
        QCOMPARE(e.Message(), QStringLiteral("DialogServiceAsync not supported"));
    }
    QVERIFY(!QFileInfo::exists(folders.SessionsPath())); // start-up ended first
}

// Starting with no data, the sessions path is created and the session list stays empty with index
// -1. The settings hold their defaults, and no settings file is written.
void TestKorvaneWindow::firstStart()
{
    TWindowFixture f;
    QVERIFY(!QFileInfo::exists(f.folders.SessionsPath()));
    f.Create();
    QVERIFY(QFileInfo(f.folders.SessionsPath()).isDir()); // made with its parents
    QCOMPARE(f.window->Sessions().Store().DataPath(), f.folders.SessionsPath());
    QCOMPARE(Form(*f.window)->cbSession->count(), 0);
    QCOMPARE(Form(*f.window)->cbSession->currentIndex(), -1);
    QVERIFY(QDir(f.folders.SessionsPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // Defaults, then the one-time correction; nothing is written yet.
    const TLSSettings &s = f.window->Settings();
    QCOMPARE(s.ReflectorCount, 5);
    QCOMPARE(s.MinSensorValue, 1);
    QCOMPARE(s.MaxSensorValue, 50);
    QCOMPARE(Form(*f.window)->eName->text(), QStringLiteral("Изм_"));
    QVERIFY(!QFileInfo::exists(f.folders.SettingsFileName()));
    QVERIFY(f.dialogs.Dialogs.isEmpty());
}

// The settings file has a [Main] section but no [Reflectors] section.
void TestKorvaneWindow::settingsWithoutReflectors()
{
    TWindowFixture f;
    f.WriteSettings("[Main]\r\nFix01=1\r\nBaseTestName=Лыжа_\r\n");
    f.Create();
    const TLSSettings &s = f.window->Settings();
    QCOMPARE(s.ReflectorCount, 6); // the window's own start-up layout
    // Only indices 0 to 4 are checked, one fewer than the six reflectors.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(s.ReflectorDistances[i], 5.0);
    QCOMPARE(Form(*f.window)->eName->text(), QStringLiteral("Лыжа_"));
}

void TestKorvaneWindow::sessionsListed()
{
    TWindowFixture f;
    for (const char *name : {"Трасса 1.5", "B", "a"})
        QVERIFY(QDir().mkpath(f.folders.SessionsPath() + QLatin1Char('/') + QString::fromUtf8(name)));
    f.Create();
    QStringList items;
    for (int i = 0; i < Form(*f.window)->cbSession->count(); ++i)
        items << Form(*f.window)->cbSession->itemText(i);
    // The items are sorted because the combo box's own order is not under test. QStringList::sort
    // is case sensitive by default, so "B" comes before "a" and the Cyrillic name after both.
    items.sort();
    QCOMPARE(items, QStringList({"B", "a", "Трасса 1.5"}));
    QCOMPARE(Form(*f.window)->cbSession->currentIndex(), -1); // no session chosen at start
}

void TestKorvaneWindow::unreadableSetting()
{
    // A distance written "5,5" under a "." locale: start-up goes on, shows
    // the error once, lists the sessions and applies what was read; saving
    // afterwards keeps the user's detection limits and the correction flag.
    TLocaleGuard guard(QStringLiteral("en_US"));
    TWindowFixture f;
    f.AddSession(QStringLiteral("Трасса"));
    // MaxSensorValue and MinFluxValue differ from the defaults, so keeping them across a save and
    // a restart is visible. d0 is the only key that fails to parse under the "." locale.
    f.WriteSettings("[Main]\r\nMaxSensorValue=70\r\nMinFluxValue=1500\r\nBaseTestName=Лыжа_\r\nFix01=1\r\n"
                    "[Reflectors]\r\nReflectorCount=6\r\nd0=5,5\r\nd1=7.5\r\n");
    f.Create();
    TfmKorvane &w = *f.window;
    QCOMPARE(f.dialogs.Dialogs.size(), 1);
    QCOMPARE(f.dialogs.Dialogs[0].type, TMsgDlgType::mtError);
    QVERIFY2(f.dialogs.Dialogs[0].message.contains(QStringLiteral("d0")), qPrintable(f.dialogs.Dialogs[0].message));
    QCOMPARE(Form(w)->cbSession->count(), 1);
    QCOMPARE(Form(w)->cbSession->itemText(0), QStringLiteral("Трасса"));
    QCOMPARE(Form(w)->eName->text(), QStringLiteral("Лыжа_"));
    QCOMPARE(w.Settings().ReflectorCount, 6);
    QCOMPARE(w.Settings().ReflectorDistances[1], 7.5);
    QCOMPARE(w.Settings().MaxSensorValue, 70);
    // 10 is what one UpdateFormAsync call leaves, as updateFormAsync shows. Start-up therefore
    // went on past the error.
    QCOMPARE(w.Runs().AsyncUpdateCounter(), 10);

    // The settings file is written when the name field is left.
    w.Sessions().eNameExit();
    const QByteArray text = ReadAll(f.folders.SettingsFileName());
    // The unreadable d0 is written back exactly as it was read, so a save does not reset the
    // user's entry.
    QVERIFY2(text.contains("Fix01=1\r\n") && text.contains("MaxSensorValue=70\r\n")
                 && text.contains("MinFluxValue=1500\r\n") && text.contains("d0=5,5\r\n"),
             text.constData());
    // Destroying the window before the second Create makes the next start read the file just
    // written.
    f.window.reset();

    // The next start keeps the user's limits.
    f.Create();
    QCOMPARE(f.window->Settings().MaxSensorValue, 70);
    QCOMPARE(f.window->Settings().MinFluxValue, 1500);
}

void TestKorvaneWindow::dataFolderCannotBeMade()
{
    TWindowFixture f;
    // A file stands where a folder of the data path should be.
    QVERIFY(QDir().mkpath(f.folders.Root() + QStringLiteral("/data")));
    // A plain file stands where a folder on the sessions path must be, so creating that path
    // fails.
    QFile blocker(f.folders.Root() + QStringLiteral("/data/Gorvik.Quorvel02"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.Create();
    // The failure is reported once, as an error dialog with the error sound.
    QCOMPARE(f.dialogs.Messages(), QStringList({"Не удалось создать рабочую папку"}));
    QCOMPARE(f.dialogs.Dialogs[0].type, TMsgDlgType::mtError);
    QCOMPARE(f.played, QStringList({"error"}));
    // The window still follows the link state.
    QCOMPARE(f.window->Runs().AsyncUpdateCounter(), 10);
}

void TestKorvaneWindow::runBarFollowsAdapter_data()
{
    QTest::addColumn<bool>("adapter");
    QTest::newRow("adapter") << true;
    QTest::newRow("no adapter") << false;
}

void TestKorvaneWindow::runBarFollowsAdapter()
{
    QFETCH(bool, adapter);
    TWindowFixture f;
    // The window is never shown, so isHidden gives the bar's own state, whereas isVisible would be
    // false either way.
    f.Create(adapter);
    QCOMPARE(!Form(*f.window)->FlowLayoutTop->isHidden(), adapter);
}

void TestKorvaneWindow::barHeight()
{
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.FormResize();
    QCOMPARE(Form(w)->FlowLayoutTop->height(), 80); // 4 + 64 + gap 4 + 4 + 4
    // With every direct child hidden, the next FormResize collapses the bar to zero height, not
    // just to its paddings.
    for (QWidget *c : Form(w)->FlowLayoutTop->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        c->hide();
    w.FormResize();
    QCOMPARE(Form(w)->FlowLayoutTop->height(), 0);
}

// Every tenth press toggles the debug controls, and each toggle plays one error sound. Nine
// presses toggle nothing, ten and nineteen toggle once (shown), and twenty toggle twice (hidden
// again).
void TestKorvaneWindow::debugSwitch_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("errorSignals");

    QTest::newRow("nine") << 9 << false << 0;
    QTest::newRow("ten") << 10 << true << 1;
    QTest::newRow("nineteen") << 19 << true << 1;
    QTest::newRow("twenty") << 20 << false << 2;
}

void TestKorvaneWindow::debugSwitch()
{
    QFETCH(int, presses);
    QFETCH(bool, visible);
    QFETCH(int, errorSignals);

    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    w.show();
    // Probe mode is switched on first, so the test can see a toggle switch it off and stop its
    // timer. Start-up sounds are cleared so that only toggle sounds count.
    Form(w)->chkProbe->setChecked(true);
    w.Runs().tmProbe->start();
    f.played.clear();
    QLabel *label = w.findChild<QLabel *>(QStringLiteral("Label5"));
    for (int i = 0; i < presses; ++i)
        QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(w.DebugTapCounter(), presses);
    QCOMPARE(!Form(w)->m1->isHidden(), visible);
    QCOMPARE(!Form(w)->btState->isHidden(), visible);
    QCOMPARE(!Form(w)->chkProbe->isHidden(), visible);
    QCOMPARE(f.played.count(QStringLiteral("error")), errorSignals);
    if (errorSignals > 0) {
        QVERIFY(!Form(w)->chkProbe->isChecked()); // probe mode off
        QVERIFY(!w.Runs().tmProbe->isActive());
    }
    if (visible) // docked at the right of the chart
        QCOMPARE(Form(w)->m1->geometry().right(), Form(w)->Chart1->width() - 1);
}

void TestKorvaneWindow::quickTapsCount()
{
    // The second press of a quick pair reaches the label as a double click;
    // it counts like any other press.
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    w.show();
    QLabel *label = w.findChild<QLabel *>(QStringLiteral("Label5"));
    // Each round is a click, a double click and a release, which makes two presses. Five rounds
    // give the ten presses for one toggle.
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(label, Qt::LeftButton);
        QTest::mouseDClick(label, Qt::LeftButton);
        QTest::mouseRelease(label, Qt::LeftButton);
    }
    QCOMPARE(w.DebugTapCounter(), 10);
    QVERIFY(!Form(w)->m1->isHidden());
    QCOMPARE(f.played.count(QStringLiteral("error")), 1);
}

void TestKorvaneWindow::debugSwitchReachesConnection()
{
    // Each toggle tells a connection manager made before it.
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    // The connection manager exists before any tap, so every toggle must reach it.
    f.ConnectAndSettle();
    QVERIFY(!f.link->ShowDebugLog);
    for (const bool shown : {true, false, true}) {
        for (int i = 0; i < 10; ++i)
            w.Label5MouseDown();
        QCOMPARE(!Form(w)->m1->isHidden(), shown);
        QCOMPARE(f.link->ShowDebugLog, shown);
    }
}

void TestKorvaneWindow::dragStrip()
{
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QPoint start = w.pos();
    const QSize size = w.size();
    QWidget *strip = Form(w)->FlowLayoutBottom;
    const QPoint at(strip->width() - 20, 10); // a free spot of the strip
    // Events go straight to the strip with matching local and global positions. The move is
    // therefore measured from the press, and a 35, -12 move shifts the window by exactly that
    // without resizing it.
    QMouseEvent press(QEvent::MouseButtonPress, at, strip->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &press);
    const QPoint to = at + QPoint(35, -12);
    QMouseEvent move(QEvent::MouseMove, to, strip->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, strip->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &release);
    QCOMPARE(w.pos(), start + QPoint(35, -12));
    QCOMPARE(w.size(), size);
    // Without a press, moving does nothing.
    QApplication::sendEvent(strip, &move);
    QCOMPARE(w.pos(), start + QPoint(35, -12));
}

void TestKorvaneWindow::updateFormAsync()
{
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    // One call sets the counter to 10 and starts tmUpdateForm. Each tick lowers the counter by
    // one, and the tenth tick stops the timer.
    w.Runs().UpdateFormAsync();
    QCOMPARE(w.Runs().AsyncUpdateCounter(), 10);
    QVERIFY(w.Runs().tmUpdateForm->isActive());
    for (int tick = 1; tick <= 10; ++tick) {
        QVERIFY(w.Runs().tmUpdateForm->isActive());
        w.Runs().tmUpdateFormTimer();
        QCOMPARE(w.Runs().AsyncUpdateCounter(), 10 - tick);
    }
    QVERIFY(!w.Runs().tmUpdateForm->isActive()); // one at once and ten on the timer
}

void TestKorvaneWindow::resultIndicator_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("timeMs");
    QTest::addColumn<QString>("text");

    // The time is shown in seconds with two decimals, the locale's decimal sign and no group
    // separator. For example, 9876 ms is 9.876 s, shown as 9.88; 1234567 ms is 1234.567 s, shown
    // as 1234,57 under ru_RU.
    QTest::newRow("9876 ms") << "en_US" << 9876.0 << "9.88 с";
    QTest::newRow("100000 ms") << "en_US" << 100000.0 << "100.00 с";
    QTest::newRow("comma locale") << "ru_RU" << 24567.0 << "24,57 с";
    QTest::newRow("no grouping") << "ru_RU" << 1234567.0 << "1234,57 с";
}

void TestKorvaneWindow::resultIndicator()
{
    QFETCH(QString, locale);
    QFETCH(double, timeMs);
    QFETCH(QString, text);
    TLocaleGuard guard(locale);

    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    w.show();
    // Fixing the chart at 825 x 475 and enlarging the window gives a known chart size.
    // QTRY_COMPARE waits until the layout applies it.
    Form(w)->Chart1->setMinimumSize(825, 475);
    Form(w)->Chart1->setMaximumSize(825, 475);
    w.resize(1300, 800);
    QTRY_COMPARE(Form(w)->Chart1->size(), QSize(825, 475));
    w.Overlay().ShowFinalTime(timeMs);
    QCOMPARE(Form(w)->lResultIndicator->text(), text);
    // The panel is an 817 px square at x 0 with its top at 475/2 - 817/2 = -171, so it reaches
    // past the chart's top and bottom edges.
    QCOMPARE(Form(w)->pnlResultIndicator->geometry(), QRect(0, -171, 817, 817));
    QVERIFY(!Form(w)->pnlResultIndicator->isHidden());
    QVERIFY(w.Overlay().tmResultDisplay->isActive());
}

void TestKorvaneWindow::resultIndicatorDismissed_data()
{
    // Either a left press on the label or a right press on the panel itself dismisses the
    // indicator.
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("button");
    QTest::newRow("label") << "lResultIndicator" << int(Qt::LeftButton);
    QTest::newRow("panel, right button") << "pnlResultIndicator" << int(Qt::RightButton);
}

void TestKorvaneWindow::resultIndicatorDismissed()
{
    QFETCH(QString, target);
    QFETCH(int, button);
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    w.show();
    w.Overlay().ShowFinalTime(6000);
    QWidget *t = w.findChild<QWidget *>(target);
    QTest::mousePress(t, Qt::MouseButton(button), Qt::NoModifier, QPoint(2, 2));
    QVERIFY(Form(w)->pnlResultIndicator->isHidden());
    QVERIFY(w.Overlay().tmResultDisplay->isActive()); // a press does not stop the timer
    // The timer's slot stops the timer and leaves the panel hidden.
    w.Overlay().tmResultDisplayTimer();
    QVERIFY(!w.Overlay().tmResultDisplay->isActive());
    QVERIFY(Form(w)->pnlResultIndicator->isHidden());
    // Shown again without changing text or place.
    const QRect g = Form(w)->pnlResultIndicator->geometry();
    w.Overlay().ShowResultIndicator();
    QVERIFY(!Form(w)->pnlResultIndicator->isHidden());
    QCOMPARE(Form(w)->pnlResultIndicator->geometry(), g);
    QCOMPARE(Form(w)->lResultIndicator->text(), QStringLiteral("6.00 с"));
    // Showing it again restarts the 7 s display timer.
    QVERIFY(w.Overlay().tmResultDisplay->isActive());
}

void TestKorvaneWindow::resultTimerNotRestarted()
{
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    w.Overlay().ShowFinalTime(1000);
    // A second final time while the timer runs replaces the text but leaves the running timer
    // alone. The same timerId shows that it was not started again.
    const int id = w.Overlay().tmResultDisplay->timerId();
    w.Overlay().ShowFinalTime(2000);
    QCOMPARE(w.Overlay().tmResultDisplay->timerId(), id); // still the first interval
    QCOMPARE(Form(w)->lResultIndicator->text(), QStringLiteral("2.00 с"));
}

// The widgets need a full application, hence QTEST_MAIN.
QTEST_MAIN(TestKorvaneWindow)
#include "tst_KorvaneWindow.moc"
