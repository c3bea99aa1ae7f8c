#include "app/AppIcons.h"
#include "app/KorvaneFmA.h"
#include "app/StandardDataFolders.h"
#include "app/UnixSignalBridge.h"
#include "analysis/SummaryCommand.h"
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
#include "storage/DataFolderLock.h"
#include "base/QtTimer.h"
#include "storage/DemoSessions.h"
#include "storage/QtFolderWatch.h"

#include "base/AppError.h"
#include "base/UiLanguage.h"
#include "storage/LSUtils.h"
#include "storage/QtFileSystem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QBluetoothLocalDevice>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTextStream>

#include <csignal>
#include <optional>

namespace {

// "--summary": the session's summary on standard output for scripts, with
// no window, no display and no single-instance lock; nullopt when not asked.
std::optional<int> RunSummaryCommand(int &argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (!TSummaryCommand::Asked(args))
        return std::nullopt;
    QCoreApplication app(argc, argv);
    TQtFileSystem fileSystem;
    QTextStream out(stdout);
    QTextStream err(stderr);
    return TSummaryCommand::Run(QCoreApplication::arguments().mid(1), fileSystem, out, err);
}

} // namespace

// One window per data folder. True when this start owns ALock's folder and
// goes on; false when another running start owns it: that window was asked
// to come to the front (or, when it did not answer, the user is told) and
// this start ends. Work that only reads the folder skips this step.
static bool ClaimDataFolder(TDataFolderLock &ALock)
{
    switch (ALock.Claim()) {
    case TDataFolderLock::TClaim::clOwner:
        return true;
    case TDataFolderLock::TClaim::clFailed:
        // Without the lock the program still works; it only cannot keep a
        // second window out.
        qWarning("%s", qPrintable(ALock.ErrorText()));
        return true;
    case TDataFolderLock::TClaim::clTaken:
        break;
    }
    if (!ALock.AskOwnerToRaise())
        QMessageBox::information(nullptr, KorvaneCaption(),
                                 QCoreApplication::translate("main", "Программа уже открыта с этой папкой данных "
                                                                     "в другом окне."));
    return false;
}

// A later start asked for the window: it comes to the front, restored.
static void BringToFront(QWidget *AWindow)
{
    AWindow->setWindowState((AWindow->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    AWindow->show();
    AWindow->raise();
    AWindow->activateWindow();
}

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
    if (const std::optional<int> summary = RunSummaryCommand(argc, argv))
        return *summary;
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
    TDataFolderLock dataFolderLock(folders.SessionsPath());
    if (!ClaimDataFolder(dataFolderLock))
        return 0;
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
    QObject::connect(&dataFolderLock, &TDataFolderLock::RaiseRequested, window.get(),
                     [w = window.get()] { BringToFront(w); });
    dialogs.SetParent(window.get());

    window->show();
    return app.exec();
}
