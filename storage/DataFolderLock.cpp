#include "storage/DataFolderLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>

const QByteArray TDataFolderLock::RaiseMessage = QByteArrayLiteral("raise\n");
const QByteArray TDataFolderLock::RaisedAnswer = QByteArrayLiteral("raised\n");

namespace {

// The folder as every path to it names it: links resolved once it exists.
QString FolderKey(const QString &ADataFolder)
{
    const QFileInfo info(ADataFolder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

TDataFolderLock::TDataFolderLock(const QString &ADataFolder, QObject *AParent)
    : QObject(AParent)
    , FFolder(ADataFolder)
{
}

TDataFolderLock::~TDataFolderLock()
{
    if (FServer)
        FServer->close();
    // The lock goes after the socket: a later start that finds the lock
    // free never meets a socket of ours.
    FLock.reset();
}

QString TDataFolderLock::LockFileName(const QString &ADataFolder)
{
    return FolderKey(ADataFolder) + QStringLiteral("/.quorvel02.lock");
}

QString TDataFolderLock::ServerName(const QString &ADataFolder)
{
    // Socket names are short (the path of a socket file is limited), so the
    // folder is named by a hash of its path.
    const QByteArray hash =
        QCryptographicHash::hash(FolderKey(ADataFolder).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("quorvel02-") + QString::fromLatin1(hash);
}

TDataFolderLock::TClaim TDataFolderLock::Claim()
{
    if (FLock && FLock->isLocked())
        return TClaim::clOwner;
    FError.clear();
    if (!QDir().mkpath(FFolder)) {
        FError = QCoreApplication::translate("DataFolderLock", "Не удалось создать папку данных %1").arg(QDir::toNativeSeparators(FFolder));
        return TClaim::clFailed;
    }
    FLock = std::make_unique<QLockFile>(LockFileName(FFolder));
    // A running holder never refreshes its lock file, so age says nothing:
    // a lock is stale only when the process that wrote it is gone.
    FLock->setStaleLockTime(0);
    if (FLock->tryLock(0)) {
        Listen();
        return TClaim::clOwner;
    }
    switch (FLock->error()) {
    case QLockFile::LockFailedError:
        return TClaim::clTaken;
    case QLockFile::PermissionError:
        FError = QCoreApplication::translate("DataFolderLock", "Нет прав на запись в папку данных %1").arg(QDir::toNativeSeparators(FFolder));
        return TClaim::clFailed;
    default:
        FError = QCoreApplication::translate("DataFolderLock", "Не удалось создать файл блокировки %1").arg(QDir::toNativeSeparators(LockFileName(FFolder)));
        return TClaim::clFailed;
    }
}

void TDataFolderLock::Listen()
{
    const QString name = ServerName(FFolder);
    // A socket file left by a holder that died would refuse the name; the
    // lock is ours, so no living holder uses it.
    QLocalServer::removeServer(name);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TDataFolderLock::Accept);
    // Without the socket the lock still keeps a second window out; that
    // start then only cannot bring this one to the front.
    if (!FServer->listen(name))
        qWarning("Data folder lock: cannot listen on %s: %s", qPrintable(name), qPrintable(FServer->errorString()));
}

void TDataFolderLock::Accept()
{
    while (QLocalSocket *socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine();
            if (line != RaiseMessage) {
                socket->disconnectFromServer();
                return;
            }
            socket->write(RaisedAnswer);
            socket->flush();
            emit RaiseRequested();
        });
    }
}

bool TDataFolderLock::AskOwnerToRaise(int AWaitMs)
{
    const QString name = ServerName(FFolder);
    const QDeadlineTimer deadline(AWaitMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        // The holder may have taken the lock and not be listening yet.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(RaiseMessage);
    if (!socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
        return false;
    while (!socket.canReadLine())
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
    return socket.readLine() == RaisedAnswer;
}
