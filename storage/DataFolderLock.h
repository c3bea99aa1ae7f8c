#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One window per data folder. Two windows on one folder undo each other's
// changes (a stale window brings back a run the other deleted, its settings
// save overwrites the other's), so the first start takes a lock file in the
// folder and listens on a local socket named after the folder; a later
// start finds the lock taken, asks the first through the socket to come to
// the front, and ends. A lock left by a process that died is taken over.
// Work that only reads (printing a summary) needs no lock and never makes
// one of these.
class TDataFolderLock : public QObject
{
    Q_OBJECT

public:
    enum class TClaim {
        clOwner,   // the lock is ours; RaiseRequested tells of later starts
        clTaken,   // another running start holds it
        clFailed,  // the lock file could not be made (no folder, no rights)
    };

    explicit TDataFolderLock(const QString &ADataFolder, QObject *AParent = nullptr);
    ~TDataFolderLock() override;

    // Takes the lock (making the folder when missing) and, when it is ours,
    // starts listening for later starts. Never waits for another process.
    TClaim Claim();
    // For clFailed: the reason, in words.
    QString ErrorText() const { return FError; }
    // For clTaken: asks the holder to bring its window to the front; true
    // when it answered. Waits at most about AWaitMs (the holder may be
    // between taking the lock and listening).
    bool AskOwnerToRaise(int AWaitMs = 5000);

    // The lock file in ADataFolder, and the socket's name: one per folder
    // (the same for every path that leads to it), so that two data folders
    // may each have their own window.
    static QString LockFileName(const QString &ADataFolder);
    static QString ServerName(const QString &ADataFolder);

    // The message a later start sends, and the holder's answer.
    static const QByteArray RaiseMessage;
    static const QByteArray RaisedAnswer;

Q_SIGNALS:
    // A later start asked for the window.
    void RaiseRequested();

private:
    void Listen();
    void Accept();

    QString FFolder;
    QString FError;
    std::unique_ptr<QLockFile> FLock;
    QLocalServer *FServer = nullptr;
};
