#include "storage/QtFileSystem.h"

#include "base/AppError.h"
#include "base/OsErrorText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

QString Shown(const QString &APath)
{
    return QDir::toNativeSeparators(APath);
}

[[noreturn]] void Fail(const QString &AMessage, const QString &AReason = QString())
{
    if (AReason.isEmpty())
        throw EFileError(AMessage);
    throw EFileError(AMessage + QStringLiteral(": ") + AReason);
}

// The reason of the system call that just failed, in words; empty when
// the system left none.
QString SystemReason()
{
    return OsErrorReason(errno);
}

// Copies the content of AFrom into the existing folder ATo; answers the
// reason of the first failure, empty when everything was copied.
QString CopyContent(const QString &AFrom, const QString &ATo)
{
    const QFileInfoList entries = QDir(AFrom).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &e : entries) {
        const QString target = ATo + QLatin1Char('/') + e.fileName();
        // Pipes, devices and sockets (or links to them) are left out:
        // reading one would wait for a writer or run for ever.
        if (e.exists() && !e.isDir() && !e.isFile())
            continue;
        if (e.isDir()) {
            // A link to a folder could lead back into the tree; it is left out.
            if (e.isSymLink())
                continue;
            errno = 0;
            if (!QDir().mkdir(target))
                return QCoreApplication::translate("QtFileSystem", "не удалось создать папку %1: %2").arg(Shown(target), SystemReason());
            const QString reason = CopyContent(e.filePath(), target);
            if (!reason.isEmpty())
                return reason;
        } else {
            QFile f(e.filePath());
            errno = 0;
            if (!f.copy(target))
                return QStringLiteral("%1: %2").arg(Shown(e.filePath()), FileErrorReason(f.error(), errno));
        }
    }
    return QString();
}

} // namespace

void TQtFileSystem::CreateFolder(const QString &APath)
{
    if (QFileInfo(APath).isDir())
        return;
    errno = 0;
    if (!QDir().mkpath(APath))
        Fail(QCoreApplication::translate("QtFileSystem", "Не удалось создать папку %1").arg(Shown(APath)), SystemReason());
}

void TQtFileSystem::MoveFolder(const QString &AFrom, const QString &ATo)
{
    const QString message = QCoreApplication::translate("QtFileSystem", "Не удалось переместить папку %1 в %2").arg(Shown(AFrom), Shown(ATo));
    if (!QFileInfo(AFrom).isDir())
        Fail(message, QCoreApplication::translate("QtFileSystem", "папка не найдена"));
    // Some systems let a rename replace an empty folder; a move must never
    // replace anything.
    if (QFileInfo::exists(ATo))
        Fail(message, QCoreApplication::translate("QtFileSystem", "папка с таким именем уже существует"));
    errno = 0;
    if (!QDir().rename(AFrom, ATo))
        Fail(message, SystemReason());
}

void TQtFileSystem::CopyFolder(const QString &AFrom, const QString &ATo)
{
    const QString message = QCoreApplication::translate("QtFileSystem", "Не удалось скопировать папку %1 в %2").arg(Shown(AFrom), Shown(ATo));
    if (!QFileInfo(AFrom).isDir())
        Fail(message, QCoreApplication::translate("QtFileSystem", "папка не найдена"));
    if (QFileInfo::exists(ATo))
        Fail(message, QCoreApplication::translate("QtFileSystem", "папка с таким именем уже существует"));
    errno = 0;
    if (!QDir().mkpath(ATo))
        Fail(message, QCoreApplication::translate("QtFileSystem", "не удалось создать папку %1: %2").arg(Shown(ATo), SystemReason()));
    const QString reason = CopyContent(AFrom, ATo);
    if (!reason.isEmpty()) {
        // A half copy would look like a complete session.
        QDir(ATo).removeRecursively();
        Fail(message, reason);
    }
}

void TQtFileSystem::DeleteFolder(const QString &APath)
{
    const QFileInfo info(APath);
    if (!info.exists() && !info.isSymLink())
        return;
    const QString message = QCoreApplication::translate("QtFileSystem", "Не удалось удалить папку %1").arg(Shown(APath));
    // A link to a folder goes as a link; the files of its target stay.
    if (info.isSymLink()) {
        QFile link(APath);
        errno = 0;
        if (!link.remove())
            Fail(message, FileErrorReason(link.error(), errno));
        return;
    }
    if (!info.isDir())
        Fail(message, QCoreApplication::translate("QtFileSystem", "это не папка"));
    errno = 0;
    if (!QDir(APath).removeRecursively())
        Fail(message, SystemReason());
}

void TQtFileSystem::DeleteFile(const QString &APath)
{
    const QFileInfo info(APath);
    if (!info.exists() && !info.isSymLink())
        return;
    const QString message = QCoreApplication::translate("QtFileSystem", "Не удалось удалить файл %1").arg(Shown(APath));
    if (info.isDir() && !info.isSymLink())
        Fail(message, QCoreApplication::translate("QtFileSystem", "это папка"));
    QFile f(APath);
    errno = 0;
    if (!f.remove())
        Fail(message, FileErrorReason(f.error(), errno));
}

void TQtFileSystem::RenameFile(const QString &AFrom, const QString &ATo)
{
    QFile f(AFrom);
    errno = 0;
    if (!f.rename(ATo))
        Fail(QCoreApplication::translate("QtFileSystem", "Не удалось переименовать файл %1 в %2").arg(Shown(AFrom), Shown(ATo)),
             FileErrorReason(f.error(), errno));
}

bool TQtFileSystem::SameFile(const QString &A, const QString &B) const
{
    const QFileInfo a(A);
    const QFileInfo b(B);
    return a.exists() && b.exists() && a == b;
}
