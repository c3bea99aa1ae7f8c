// The connection window over the real Qt Bluetooth stack, against the fake
// BlueZ: finding, connecting, matching, and every way it can fail.
#include "FakeBluez.h"
#include "FakeDialogService.h"

#include "device/ConnectFm2.h"
#include "device/IConnectionManager.h"
#include "device/DeviceProtocol.h"
#include "device/QtBleComponent.h"
#include "base/SystemClock.h"
#include "ui_ConnectFm2.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include "base/ITimer.h"
#include <QPushButton>
#include <QTimer>
#include <QPointer>
#include <QWindow>

class TestBleConnect : public QObject
{
    Q_OBJECT

    struct TRun
    {
        // Records every message box the window would show, so tests can check that a run ended
        // with no dialogs or with exactly one error.
        TFakeDialogService dialogs;
        // Built in the constructor over the real Qt Bluetooth component and the system clock. The
        // callbacks below capture this TRun, so the window must not outlive it.
        std::unique_ptr<TfmConnect> fm;
        int connects = 0;
        int disconnects = 0;
        // The value returned by the window's Execute: true only when a link was made.
        bool result = false;
        // Set only by the watchdog, so a test that asserts it is false knows the window closed for
        // its own reasons.
        bool timedOut = false;

        TRun()
        {
            // Each test gets a fresh window, and nothing carries over between test functions
            // except the shared fake.
            fm = std::make_unique<TfmConnect>(std::make_unique<TQtBleComponent>(), dialogs,
                                              TSystemClock::Instance());
            fm->OnConnect = [this] { ++connects; };
            fm->OnDisconnect = [this] { ++disconnects; };
            // The debug log is turned on so tests can read the window's log text in m1.
            fm->SetShowDebugLog(true);
        }

        // Runs Execute; AScript is called every 50 ms while the window is
        // open and may press its buttons. A watchdog presses "Отмена".
        void Execute(const std::function<void()> &AScript, const QString &ANamePattern = TDeviceProtocol::DeviceNamePattern,
                     int ATimeoutMs = 20000)
        {
            // Both timers are locals, so they stop and are destroyed when Execute returns. A
            // second Execute on the same TRun starts new ones.
            QTimer script;
            script.setInterval(50);
            QObject::connect(&script, &QTimer::timeout, [&] {
                // The script runs only while the window is visible, so ticks before it shows or
                // after it closes do nothing.
                if (fm->isVisible() && AScript)
                    AScript();
            });
            script.start();
            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, [&] {
                timedOut = true;
                // Cancelling through btExit makes the blocking Execute return, so a stuck test
                // fails its asserts instead of hanging.
                fm->ui->btExit->click();
            });
            watchdog.start(ATimeoutMs);
            result = fm->Execute(ANamePattern, TDeviceProtocol::ServiceUuid, TDeviceProtocol::TxCharacteristicUuid,
                                 TDeviceProtocol::RxCharacteristicUuid);
        }

        // Presses "Подключиться к откатчику" once, as soon as it shows.
        std::function<void()> PressConnect()
        {
            // The flag lives inside this lambda, so each call to PressConnect returns an
            // independent one-shot presser. A later Execute on the same run needs a fresh one.
            return [this, pressed = false]() mutable {
                if (!pressed && fm->ui->btConnect->isVisible()) {
                    pressed = true;
                    fm->ui->btConnect->click();
                }
            };
        }
    };

    // A single fake BlueZ is shared by all test functions; init puts it back to the "none"
    // scenario before each one.
    TFakeBluez fake;

private slots:
    void init() { QVERIFY(fake.SetScenario(QStringLiteral("none"))); }

    void oneMatchingDeviceConnectsWithoutAsking()
    {
        QVERIFY(fake.SetScenario(QStringLiteral("one")));
        TRun run;
        run.Execute(run.PressConnect());
        QVERIFY(!run.timedOut);
        QVERIFY(run.result);
        QCOMPARE(run.dialogs.Messages(), QStringList());
        QCOMPARE(run.connects, 1);
        QVERIFY(run.fm->IsLinkActive());
        // Connecting is checked on both sides: the window reports an active link and the fake sees
        // a connected device.
        QVERIFY(fake.IsConnected());
        QCOMPARE(run.fm->Steps().DeviceEntries().size(), 1);
        QCOMPARE(run.fm->Steps().BtDevice()->Address, QStringLiteral("C0:FF:EE:00:00:02"));
        const QString log = run.fm->ui->m1->toPlainText();
        QVERIFY2(log.contains(QStringLiteral("* aDescoverDevices")) && log.contains(QStringLiteral("* BT Enabled")),
                 qPrintable(log));
        // The log must mention a device whose name failed the pattern, while only one entry is
        // kept, so non-matching devices are dropped from the list.
        QVERIFY2(log.contains(QStringLiteral("(name has not matched)")), qPrintable(log));
        QCOMPARE(fake.Events(QStringLiteral("connect")).size(), 1);

        // The link stays as made: no new scan, no reset after Execute.
        const qsizetype scans = fake.Events(QStringLiteral("scan")).size();
        // A predicate that never holds makes WaitFor just let 1.5 s pass while events are served.
        WaitFor(std::function<bool()>([] { return false; }), 1500);
        QCOMPARE(fake.Events(QStringLiteral("scan")).size(), scans);
        QVERIFY(run.fm->IsLinkActive());
        QCOMPARE(run.disconnects, 0);
    }

    void nameArrivingLateIsFound()
    {
        // The device first shows under its address; its name comes in a
        // property change during the scan, which the scan's own reports miss.
        QVERIFY(fake.SetScenario(QStringLiteral("late_name")));
        TRun run;
        run.Execute(run.PressConnect());
        QVERIFY(!run.timedOut);
        QCOMPARE(run.dialogs.Messages(), QStringList());
        QVERIFY(run.result);
        QCOMPARE(run.connects, 1);
        QVERIFY(run.fm->IsLinkActive());
        QCOMPARE(run.fm->Steps().DeviceEntries().size(), 1);
        QCOMPARE(run.fm->Steps().BtDevice()->Address, QStringLiteral("C0:FF:EE:00:00:02"));
        QCOMPARE(run.fm->Steps().BtDevice()->Name, QStringLiteral("GORVIK_QUORVEL_02"));
    }

    void twoMatchingDevicesWaitForTheUser()
    {
        QVERIFY(fake.SetScenario(QStringLiteral("two")));
        TRun run;
        bool listSeen = false;
        bool quietWhileShown = true;
        QElapsedTimer shownFor;
        auto press = run.PressConnect();
        // This script does its checks only once the manual-connect button shows, meaning the scan
        // found more than one match and is waiting for a choice.
        run.Execute([&] {
            press();
            if (!run.fm->ui->btManualConnect->isVisible())
                return;
            if (!listSeen) {
                listSeen = true;
                shownFor.start();
                QCOMPARE(run.fm->ui->cbDevice->count(), 2);
                QCOMPARE(run.fm->ui->cbDevice->currentIndex(), 0);
                QVERIFY(run.fm->ui->cbDevice->isVisible());
            }
            // Any connect reaching the fake while the list is shown would mean the window picked a
            // device itself.
            if (!fake.Events(QStringLiteral("connect")).isEmpty())
                quietWhileShown = false;
            // After a second of showing the list, the script picks the second entry once. The
            // BtDevice check stops it from clicking again after a device has been chosen.
            if (shownFor.elapsed() > 1000 && !run.fm->Steps().BtDevice()) {
                run.fm->ui->cbDevice->setCurrentIndex(1);
                run.fm->ui->btManualConnect->click();
            }
        });
        QVERIFY(!run.timedOut);
        QVERIFY(listSeen);
        QVERIFY(quietWhileShown);
        QVERIFY(run.result);
        QCOMPARE(run.connects, 1);
        const auto connects = fake.Events(QStringLiteral("connect"));
        QCOMPARE(connects.size(), 1);
        // The connect went to the chosen second entry, not to the first entry that was selected by
        // default.
        QCOMPARE(connects[0].data, QByteArray("C0:FF:EE:00:00:03"));
        // The first entry got its full text on the next walk.
        QCOMPARE(run.fm->Steps().DeviceEntries().size(), 2);
        QCOMPARE(run.fm->Steps().DeviceEntries()[0].Text, QStringLiteral("1 - GORVIK_QUORVEL_02 - C0:FF:EE:00:00:01"));
    }

    void emptyNameShowsAsUnknownOnlyWithoutPattern()
    {
        QVERIFY(fake.SetScenario(QStringLiteral("empty_name")));
        TRun run;
        auto press = run.PressConnect();
        bool listSeen = false;
        QStringList texts;
        run.Execute(
            [&] {
                press();
                if (!listSeen && run.fm->ui->btManualConnect->isVisible()) {
                    listSeen = true;
                    for (int i = 0; i < run.fm->ui->cbDevice->count(); ++i)
                        texts.append(run.fm->ui->cbDevice->itemText(i));
                    run.fm->ui->btExit->click();
                }
            },
            QString());
        QVERIFY(!run.timedOut);
        QVERIFY(listSeen);
        QVERIFY(!run.result);
        // The empty name is shown as "Unknown device" with the device's address.
        QCOMPARE(texts, (QStringList{QStringLiteral("1 - Unknown device - C0:FF:EE:00:00:01"), QStringLiteral("Phone")}));
        QCOMPARE(run.connects, 0);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("message");
        QTest::newRow("no device") << "none" << "Устройство не обнаружено";
        // With the default pattern, a device with an empty name is never taken as a match.
        QTest::newRow("empty name never matches") << "empty_name" << "Устройство не обнаружено";
        QTest::newRow("no RX characteristic") << "no_rx" << "Устройство не предоставляет нужный сервис!";
        QTest::newRow("disconnect during service discovery")
            << "drop_in_discovery" << "Не удалось обнаружить сервисы устройства";
    }
    void failures()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, message);
        QVERIFY(fake.SetScenario(scenario));
        TRun run;
        run.Execute(run.PressConnect());
        QVERIFY(!run.timedOut);
        QVERIFY(!run.result);
        // Each failing scenario ends with exactly one error dialog, and its text is also kept as
        // the steps' error message.
        QCOMPARE(run.dialogs.Messages(), QStringList{message});
        QCOMPARE(run.dialogs.Dialogs[0].type, TMsgDlgType::mtError);
        QCOMPARE(run.fm->Steps().ErrorMessage(), message);
        QCOMPARE(run.connects, 0);
        QCOMPARE(run.disconnects, 0);
        QVERIFY(!run.fm->IsLinkActive());
        // Nothing stays connected after a failed step.
        QVERIFY(WaitFor([&] { return !fake.IsConnected(); }, 3000));
    }

    void cancelWhileTheDeviceNeverAnswers()
    {
        QVERIFY(fake.SetScenario(QStringLiteral("never_connect")));
        TRun run;
        auto press = run.PressConnect();
        QElapsedTimer connecting;
        int ticksWhileConnecting = 0;
        run.Execute([&] {
            press();
            // Ticks are counted only while the steps are in the device-connecting state, which the
            // "never_connect" scenario never leaves on its own.
            if (run.fm->Steps().ConnectionStep() != TConnectionStep::csDeviceConnecting)
                return;
            if (!connecting.isValid())
                connecting.start();
            ++ticksWhileConnecting; // the window keeps serving events
            // At 50 ms a tick, 1.5 s of connecting would give about 30 ticks. The check below for
            // more than 10 shows that the timers kept firing while the connect was pending.
            if (connecting.elapsed() > 1500) {
                QCOMPARE(run.fm->ui->lState->text(), QStringLiteral("Подключение.."));
                run.fm->ui->btExit->click();
            }
        });
        QVERIFY(!run.timedOut);
        QVERIFY(!run.result);
        QVERIFY(ticksWhileConnecting > 10);
        QCOMPARE(run.dialogs.Messages(), QStringList());
        // Cancelling clears the chosen device and returns the steps to csNone without showing a
        // dialog.
        QVERIFY(!run.fm->Steps().BtDevice());
        QCOMPARE(run.fm->Steps().ConnectionStep(), TConnectionStep::csNone);
        QCOMPARE(run.connects, 0);
        QCOMPARE(run.disconnects, 0);
        // The device was let go of.
        QVERIFY(WaitFor([&] { return !fake.Events(QStringLiteral("disconnect")).isEmpty(); }, 3000));
    }

    void madeForTheMainWindow()
    {
        // The program's manager is shown over the main window but owned by
        // the main window's pointer alone: the main window's widget tree
        // does not delete it a second time.
        TFakeDialogService dialogs;
        auto mainWindow = std::make_unique<QWidget>();
        mainWindow->show();
        // The factory returns the window as an IConnectionManager owned by the unique_ptr. The
        // checks below need it to be exactly TfmConnect, with no QObject parent.
        std::unique_ptr<IConnectionManager> made = MakeBluetoothConnection(mainWindow.get(), dialogs,
                                                                           TSystemClock::Instance());
        auto *fm = dynamic_cast<TfmConnect *>(made.get());
        QVERIFY(fm);
        QCOMPARE(fm->metaObject()->className(), "TfmConnect");
        QVERIFY(!fm->parent());

        QWindow *shownOver = nullptr;
        // Using fm as the context object means Qt drops this call if fm is deleted first. The call
        // runs inside Execute's loop, reads which window the dialog is shown over, and then
        // cancels.
        QTimer::singleShot(100, fm, [&] {
            if (fm->windowHandle())
                shownOver = fm->windowHandle()->transientParent();
            fm->ui->btExit->click();
        });
        QVERIFY(!made->Execute(TDeviceProtocol::DeviceNamePattern, TDeviceProtocol::ServiceUuid,
                               TDeviceProtocol::TxCharacteristicUuid, TDeviceProtocol::RxCharacteristicUuid));
        // The dialog is transient for the main window's native window, even though it has no
        // QObject parent.
        QCOMPARE(shownOver, mainWindow->windowHandle());

        QPointer<QObject> alive(fm);
        // Destroying the main window must leave the manager alive, because only made owns it.
        mainWindow.reset();
        QVERIFY(alive);
        if (!alive)
            made.release(); // already deleted by its parent
    }

    void cancelBeforeAnything()
    {
        TRun run;
        // The exit button is clicked on the first tick, before any scan can start, so the fake
        // records no scan event.
        run.Execute([&] { run.fm->ui->btExit->click(); });
        QVERIFY(!run.timedOut);
        QVERIFY(!run.result);
        QCOMPARE(run.dialogs.Messages(), QStringList());
        // This test keeps the "none" scenario that init set.
        QVERIFY(fake.Events(QStringLiteral("scan")).isEmpty());
    }

    void disconnectOfAReadyLinkGoesToTheCaller()
    {
        QVERIFY(fake.SetScenario(QStringLiteral("one")));
        TRun run;
        run.Execute(run.PressConnect());
        QVERIFY(run.result);
        // Drop breaks the link from the device side after Execute has already returned true.
        QVERIFY(fake.Drop());
        // The loss is reported only through OnDisconnect, with no message box.
        QVERIFY(WaitFor([&] { return run.disconnects == 1; }, 5000));
        QCOMPARE(run.dialogs.Messages(), QStringList());
        QVERIFY(!run.fm->IsLinkActive());
        QVERIFY(!run.fm->Steps().BtDevice());

        // A command queued before is dropped when its turn comes.
        run.fm->Sender().SendCommandAsync(TDeviceProtocol::StopCommand);
        // The command timer must run out on its own, and the fake must never see a write, so the
        // queued command is thrown away instead of sent over the lost link.
        QVERIFY(WaitFor([&] { return !run.fm->Sender().tmCommandAsync().IsActive(); }, 3000));
        QVERIFY(fake.Events(QStringLiteral("write")).isEmpty());

        // Connecting again works on the same manager.
        run.Execute(run.PressConnect());
        QVERIFY(run.result);
        QCOMPARE(run.connects, 2);
    }
};

QUORVEL_FAKE_BLUEZ_MAIN(TestBleConnect)
#include "tst_BleConnect.moc"
