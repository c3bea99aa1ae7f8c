#include "app/AppIcons.h"
#include "app/KorvaneFmA.h"
#include "app/StandardDataFolders.h"
#include "app/UnixSignalBridge.h"
#include "device/ConnectFm2.h"
#include "device/IConnectionManager.h"
#include "device/MakeDemoDevice.h"
#include "device/QtAdapterWatch.h"
#include "dialogs/QtDialogService.h"
#include "dialogs/SettingsFm.h"
#include "base/IFeedbackSignals.h"
#include "sound/QtShell.h"
#include "sound/SystemSound.h"
#include "base/SystemClock.h"
#include "base/QtTimer.h"
#include "storage/DemoSessions.h"
#include "storage/QtFolderWatch.h"

#include "base/AppError.h"
#include "base/UiLanguage.h"

#include <QApplication>
#include <QBluetoothLocalDevice>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <csignal>

namespace {

// What a first start offers: the demo device (from the start with --demo),
// the demo sessions, the run bar following the adapter, and the list of
// sessions following the data folder.
void SetUpFirstStartAids(TKorvaneEnvironment &AEnv, IAdapterWatch &AAdapter)
{
    AEnv.Demo = QCoreApplication::arguments().contains(QStringLiteral("--demo"));
    AEnv.Adapter = &AAdapter;
    AEnv.MakeDemoConnection = [] { return MakeDemoDevice(TSystemClock::Instance()); };
    AEnv.MakeFolderWatch = [](const QString &APath) { return std::make_unique<TQtFolderWatch>(APath); };
    AEnv.DemoSessionsPath = DemoSessions::InstalledPath();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Qt's own dialogs and buttons (the file dialog, "Cancel") speak the
    // interface's language, from the translations Qt installs.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_") + UiLanguage(QLocale::system(), QString()),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
    QApplication::setApplicationName(QStringLiteral("Quorvel02"));
    QApplication::setApplicationDisplayName(KorvaneCaption());
    // The desktop finds the menu entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
    QApplication::setWindowIcon(AppIcon(QStringLiteral("quorvel02")));

    // Landscape only: Qt fixes a tablet's allowed orientations in the
    // package manifest (sensorLandscape on Android, the landscape pair in
    // iOS's Info.plist), not at run time; on desktops there is nothing to do.

    // The settings file is named after the program file.
    QString title = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (title.isEmpty())
        title = QStringLiteral("Quorvel02");
    TStandardDataFolders folders(title);
    TQtDialogService dialogs;
    TQtShell shell;

    TKorvaneEnvironment env;
    env.Dialogs = &dialogs;
    env.Clock = &TSystemClock::Instance();
    env.Folders = &folders;
    env.Shell = &shell;
    env.HelpUrl = HelpPageUrl();
    env.MakeFeedback = MakeSystemFeedbackSignals;
    env.RunBarAvailable = !QBluetoothLocalDevice::allDevices().isEmpty();
    TQtAdapterWatch adapterWatch(std::make_unique<TQtTimer>());
    SetUpFirstStartAids(env, adapterWatch);

    // The connection window is made on the first connect, over the main
    // window, which exists by then.
    TfmKorvane *mainWindow = nullptr;
    env.MakeConnection = [&mainWindow, &dialogs] {
        return MakeBluetoothConnection(mainWindow, dialogs, TSystemClock::Instance());
    };

    // Ended from outside (log-out, a service manager, Ctrl+C in a terminal),
    // the program closes its windows as their close boxes would, and ends.
    // Caught from before the window exists: a signal that comes while it is
    // made waits for the event loop.
    TUnixSignalBridge endSignals({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&endSignals, &TUnixSignalBridge::Received, &app, [] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });

    std::unique_ptr<TfmKorvane> window;
    try {
        window = std::make_unique<TfmKorvane>(env);
    } catch (const EAppError &e) {
        qCritical("%s", qPrintable(e.Message()));
        return 1;
    }
    mainWindow = window.get();
    dialogs.SetParent(window.get());

    window->show();
    return app.exec();
}
