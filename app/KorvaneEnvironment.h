#pragma once

#include <QString>

#include <functional>
#include <memory>

class IAdapterWatch;
class IClock;
class IConnectionManager;
class IDataFolders;
class IDialogService;
class IFeedbackSignals;
class IFileSystem;
class IFolderWatch;
class IShell;
class ITimer;
class TLSSettings;

// The platform services the main window works with. The program entry
// hands it the real ones; tests hand it doubles.
struct TKorvaneEnvironment
{
    IDialogService *Dialogs = nullptr; // required: the window needs non-blocking dialogs
    IClock *Clock = nullptr;
    IDataFolders *Folders = nullptr;
    // Makes the feedback signals for the window's settings record.
    std::function<std::unique_ptr<IFeedbackSignals>(const TLSSettings &)> MakeFeedback;
    // Makes the connection manager on the first connect; without it the
    // window cannot connect.
    std::function<std::unique_ptr<IConnectionManager>()> MakeConnection;
    // Folder and file operations on the sessions; null: the real ones.
    IFileSystem *FileSystem = nullptr;
    // Opens addresses and folders (settings window); may be null.
    IShell *Shell = nullptr;
    // Address of the help page.
    QString HelpUrl;
    // The run bar is shown when the machine has a Bluetooth adapter.
    bool RunBarAvailable = false;
    // Ends the offer of the "Отменить" button; null: a real timer.
    ITimer *UndoTimer = nullptr;

    // Watches for a Bluetooth adapter while the program runs; when given,
    // it decides the run bar instead of RunBarAvailable. Must outlive the
    // window.
    IAdapterWatch *Adapter = nullptr;
    // Makes the demo device, which the window offers without an adapter.
    std::function<std::unique_ptr<IConnectionManager>()> MakeDemoConnection;
    // Starts with the demo device (the command-line option --demo).
    bool Demo = false;
    // Watches the data folder so the list of sessions follows it; without
    // it the list is read at start and by the session menu only.
    std::function<std::unique_ptr<IFolderWatch>(const QString &APath)> MakeFolderWatch;
    // The demo sessions to offer while there are none; empty: none offered.
    QString DemoSessionsPath;
};
