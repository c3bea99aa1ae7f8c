// One whole run through the real stack: the main window, the connection
// manager on Qt Bluetooth and the fake glide tester on its BlueZ.
#include "FakeBluez.h"
#include "FakeDialogService.h"
#include "TempDataFolders.h"

#include "app/KorvaneEnvironment.h"
#include "app/KorvaneFmA.h"
#include "timing/RunController.h"
#include "KorvaneForm.h"
#include "device/ConnectFm2.h"
#include "device/IConnectionManager.h"
#include "base/IFeedbackSignals.h"
#include "storage/LSResult.h"
#include "base/SystemClock.h"
#include "ui_ConnectFm2.h"

#include "RecordingFeedback.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

namespace {
// Joins the payloads of write events in order and cuts them at each carriage return, giving one
// command per terminator, without the terminator. For example, the writes "START 1,50,1100,9000"
// and "\r" give the single command "START 1,50,1100,9000". A trailing part with no terminator is
// not returned.
QStringList Commands(const QList<TFakeEvent> &AWrites)
{
    QStringList list;
    QByteArray pending;
    for (const TFakeEvent &e : AWrites) {
        pending += e.data;
        if (pending.endsWith('\r')) {
            list.append(QString::fromUtf8(pending.chopped(1)));
            pending.clear();
        }
    }
    return list;
}
}

class TestBleRun : public QObject
{
    Q_OBJECT

    TFakeBluez fake;

private slots:
    void wholeRunThenLostLink()
    {
        QVERIFY(fake.SetScenario(QStringLiteral("one")));
        TTempDataFolders folders;
        QVERIFY(QDir().mkpath(folders.SessionsPath() + QStringLiteral("/Трасса")));
        {
            // Six reflectors: five segments.
            QVERIFY(QDir().mkpath(QFileInfo(folders.SettingsFileName()).absolutePath()));
            QFile settings(folders.SettingsFileName());
            QVERIFY(settings.open(QIODevice::WriteOnly));
            // ReflectorCount=6 gives the five segments that the saved run is checked for below.
            settings.write("[Main]\r\nFix01=1\r\n[Reflectors]\r\nReflectorCount=6\r\n");
        }
        TFakeDialogService dialogs;
        QStringList played;
        TfmConnect *manager = nullptr;
        std::unique_ptr<TfmKorvane> window;

        TKorvaneEnvironment env;
        env.Dialogs = &dialogs;
        env.Clock = &TSystemClock::Instance();
        env.Folders = &folders;
        env.RunBarAvailable = true;
        // Each sound the window plays is appended to played, so the lost-link part can check for
        // "error".
        env.MakeFeedback = [&](const TLSSettings &) { return std::make_unique<TRecordingFeedback>(played); };
        // window.get() is read when the window calls this lambda, not when the lambda is made. The
        // raw manager pointer is kept so the script can reach the connection window's buttons.
        env.MakeConnection = [&]() {
            auto made = MakeBluetoothConnection(window.get(), dialogs, TSystemClock::Instance());
            manager = dynamic_cast<TfmConnect *>(made.get());
            return made;
        };
        window = std::make_unique<TfmKorvane>(env);
        window->show();

        // Connect through the window's "Подключиться"; inside the modal
        // connection window press "Подключиться к откатчику".
        QTimer script;
        script.setInterval(50);
        bool pressed = false;
        // The timers must be running before the click below, because that click blocks in the
        // modal connection window, and only these timers can press its buttons.
        connect(&script, &QTimer::timeout, [&] {
            if (manager && manager->isVisible() && !pressed && manager->ui->btConnect->isVisible()) {
                pressed = true;
                manager->ui->btConnect->click();
            }
        });
        script.start();
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [&] {
            if (manager && manager->isVisible())
                manager->ui->btExit->click();
        });
        watchdog.start(30000);
        // Returns only after the connection window has closed. The timers are then stopped so they
        // can no longer touch it.
        Form(*window)->btConnect->click();
        watchdog.stop();
        script.stop();
        QVERIFY(manager);
        QVERIFY(manager->IsLinkActive());

        // Exactly one automatic "STOP", after the notification request.
        QVERIFY(WaitFor([&] { return Commands(fake.Events(QStringLiteral("write"))).size() >= 1; }, 5000));
        WaitFor(std::function<bool()>([] { return false; }), 1200);
        QList<TFakeEvent> air = fake.Air();
        QVERIFY(air.size() >= 2);
        QCOMPARE(air[0].kind, QStringLiteral("notify-on"));
        QCOMPARE(Commands(fake.Events(QStringLiteral("write"))), QStringList{QStringLiteral("STOP")});
        // The gap between the notification request and the first STOP must be at least 80 ms,
        // measured on the fake's clock.
        QVERIFY2(air[1].at - air[0].at >= 80, qPrintable(QString::number(air[1].at - air[0].at)));
        QVERIFY(Form(*window)->btStart->isVisible());
        // Clearing the fake's events makes the write counts below start from zero for the run.
        QVERIFY(fake.ClearEvents());

        // A session, then "Старт": two writes 200 ms apart.
        const int session = Form(*window)->cbSession->findText(QStringLiteral("Трасса"));
        QVERIFY(session >= 0);
        Form(*window)->cbSession->setCurrentIndex(session);
        Form(*window)->btStart->click();
        QCOMPARE(window->Runs().Mode(), TLSMode::lsmMeasure);
        QList<TFakeEvent> writes = fake.Events(QStringLiteral("write"));
        // The command text and its "\r" terminator arrive as two separate writes. Only the first
        // is tagged "request".
        QCOMPARE(writes.size(), 2);
        QCOMPARE(writes[0].data, QByteArray("START 1,50,1100,9000"));
        QCOMPARE(writes[1].data, QByteArray("\r"));
        QCOMPARE(writes[0].extra, QStringLiteral("request"));
        const double gap = writes[1].at - writes[0].at;
        QVERIFY2(gap >= 150 && gap <= 450, qPrintable(QString::number(gap)));

        // Six passes, split across notifications in places.
        const QList<QByteArray> notes{"1000,1,5000\r\n", "2500,1,50", "00\r\n3800,1,5000\r\n5000,1,5000\r",
                                      "\n", "6100,1,5000\r\n", "7000,1,5000\r\n"};
        // The time the last pass leaves the fake, before the window can
        // have seen it: the queued "STOP" leaves no earlier than 800 ms after.
        double lastPass = 0;
        for (const QByteArray &n : notes) {
            // The fake's time is read before each notify, so after the loop it holds the moment
            // the last pass was sent.
            lastPass = fake.Now();
            QVERIFY(fake.Notify(n));
            // The 60 ms pause makes the notifications arrive as separate packets, not one.
            WaitFor(std::function<bool()>([] { return false; }), 60);
        }
        QVERIFY(WaitFor([&] { return window->Runs().Mode() == TLSMode::lsmIdle; }, 3000));
        // 7000 − 1000 = 6000 ms, shown with two decimals in the current locale.
        QCOMPARE(Form(*window)->lResultIndicator->text(), QLocale().toString(6.0, 'f', 2) + QStringLiteral(" с"));
        QVERIFY(WaitFor([&] { return Commands(fake.Events(QStringLiteral("write"))).size() == 2; }, 3000));
        writes = fake.Events(QStringLiteral("write"));
        QCOMPARE(Commands(writes).last(), QStringLiteral("STOP"));
        const double stopAfter = writes.last().at - lastPass;
        // The closing STOP must come between 800 and 1500 ms after the last pass was sent.
        QVERIFY2(stopAfter >= 800 && stopAfter <= 1500, qPrintable(QString::number(stopAfter)));

        // The run is saved in the session's folder.
        const QString file = folders.SessionsPath() + QStringLiteral("/Трасса/Изм_01.strc");
        QVERIFY2(WaitFor([&] { return QFileInfo::exists(file); }, 3000), qPrintable(file));
        TLSResult saved;
        saved.LoadFromFile(file);
        QCOMPARE(saved.SegmentCount(), 5);
        // These are the differences between the passes sent above.
        const double expected[] = {1500, 1300, 1200, 1100, 900};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(saved.ReflectorTimesMs[i], expected[i]);

        // The link drops in the middle of the next run: nothing is saved and
        // the window can connect again.
        const int filesBefore = int(QDir(folders.SessionsPath() + QStringLiteral("/Трасса"))
                                        .entryList({QStringLiteral("*.strc")}, QDir::Files)
                                        .size());
        Form(*window)->btStart->click();
        QCOMPARE(window->Runs().Mode(), TLSMode::lsmMeasure);
        QVERIFY(fake.Notify("9000,1,5000\r\n"));
        WaitFor(std::function<bool()>([] { return false; }), 200);
        // played is cleared only after the start and one pass, so the check for "error" below can
        // only match sounds played after the drop.
        played.clear();
        QVERIFY(fake.Drop());
        QVERIFY(WaitFor([&] { return !manager->IsLinkActive() && window->Runs().Mode() == TLSMode::lsmIdle; }, 5000));
        QVERIFY(WaitFor([&] { return Form(*window)->btConnect->isVisible(); }, 5000));
        QVERIFY(played.contains(QStringLiteral("error")));
        // An extra half second gives any late save a chance to appear before the files are
        // counted.
        WaitFor(std::function<bool()>([] { return false; }), 500);
        QCOMPARE(int(QDir(folders.SessionsPath() + QStringLiteral("/Трасса"))
                         .entryList({QStringLiteral("*.strc")}, QDir::Files)
                         .size()),
                 filesBefore);
        // After the loss, the session box can be used again, just as it could before the run
        // started.
        QVERIFY(Form(*window)->cbSession->isEnabled());
        // Destroys the window while the environment, the fake dialogs and the temporary folders it
        // was given still exist.
        window.reset();
    }
};

QUORVEL_FAKE_BLUEZ_MAIN(TestBleRun)
#include "tst_BleRun.moc"
