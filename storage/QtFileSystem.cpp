#include "storage/QtFileSystem.h"

#include "base/AppError.h"
#include "base/OsErrorText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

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

// Something is at the path, also a link that leads nowhere.
bool Occupied(const QString &APath)
{
    const QFileInfo info(APath);
    return info.exists() || info.isSymLink();
}

} // namespace

QString TQtFileSystem::MoveToTrash(const QString &APath)
{
    const QString message = QCoreApplication::translate("QtFileSystem", "Не удалось переместить в корзину %1").arg(Shown(APath));
    if (!Occupied(APath))
        Fail(message, QCoreApplication::translate("QtFileSystem", "не найдено"));
    // The trash of the home volume is made inside the user's data folder,
    // which a new account may not have yet.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty())
        QDir().mkpath(dataHome);
    QString inTrash;
    errno = 0;
    if (!QFile::moveToTrash(APath, &inTrash) || inTrash.isEmpty()) {
        const int code = errno;
        Fail(message, code != 0 ? OsErrorReason(code) : QCoreApplication::translate("QtFileSystem", "корзина недоступна"));
    }
    return inTrash;
}

void TQtFileSystem::MoveEntry(const QString &AFrom, const QString &ATo)
{
    const QString message = QCoreApplication::translate("QtFileSystem", "Не удалось переместить %1 в %2").arg(Shown(AFrom), Shown(ATo));
    if (!Occupied(AFrom))
        Fail(message, QCoreApplication::translate("QtFileSystem", "не найдено"));
    if (Occupied(ATo))
        Fail(message, QCoreApplication::translate("QtFileSystem", "%1 уже существует").arg(Shown(ATo)));
    const QByteArray from = QFile::encodeName(AFrom);
    const QByteArray to = QFile::encodeName(ATo);
    // The kernel refuses to replace what appeared at ATo since the check;
    // a file system without that flag gets the plain rename after the check.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        int code = errno;
        if (code == EINVAL || code == ENOSYS) {
            code = ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
        }
        if (code != 0)
            Fail(message, code == EEXIST ? QCoreApplication::translate("QtFileSystem", "%1 уже существует").arg(Shown(ATo)) : OsErrorReason(code));
    }
    // A desktop trash keeps a record "info/<name>.trashinfo" beside
    // "files/<name>"; once the entry is back, the record would show a ghost.
    const QFileInfo from1(AFrom);
    const QDir files = from1.dir();
    if (files.dirName() == QLatin1String("files")) {
        const QString info = QFileInfo(files.absolutePath()).dir().filePath(QStringLiteral("info/")
                                                                              + from1.fileName() + QStringLiteral(".trashinfo"));
        if (QFileInfo(info).isFile())
            QFile::remove(info);
    }
}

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
