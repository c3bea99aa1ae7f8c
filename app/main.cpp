#include "app/AppIcons.h"
#include "app/KorvaneFmA.h"
#include "app/StandardDataFolders.h"
#include "app/UnixSignalBridge.h"
#include "device/ConnectFm2.h"
#include "device/IConnectionManager.h"
#include "dialogs/QtDialogService.h"
#include "dialogs/SettingsFm.h"
#include "base/IFeedbackSignals.h"
#include "sound/QtShell.h"
#include "sound/SystemSound.h"
#include "base/SystemClock.h"

#include "base/AppError.h"
#include "base/UiLanguage.h"
#include "storage/LSUtils.h"

#include <QApplication>
#include <QBluetoothLocalDevice>
#include <QFileInfo>
#include <QLocale>

#include <csignal>

namespace {

// The interface speaks the language chosen in the settings, else the
// system's (see UiLanguage); it is read once, so a new choice takes effect
// at the next start. The window reads the settings again, and reports what
// is wrong with them.
void InstallTranslations(const IDataFolders &AFolders)
{
    TLSSettings settings(AFolders.SettingsFileName());
    try {
        settings.Load();
    } catch (const EAppError &) {
    }
    if (!InstallUiTranslators(UiLanguage(QLocale::system(), settings.Language)))
        qWarning("The interface's translation could not be loaded");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel02"));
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
    InstallTranslations(folders);
    QApplication::setApplicationDisplayName(KorvaneCaption());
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
