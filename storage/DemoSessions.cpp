/*
 * Finds the demo sessions shipped with the program and copies them into the data folder.
 * InstalledPath looks first for a folder beside the program, then for one at a path fixed at build
 * time. CopyInto walks the source's sub-folders in name order and skips any name already in the
 * data folder. It fills a temporary folder inside the data folder with each session's files, then
 * renames that folder to the session's name.
 */
#include "storage/DemoSessions.h"

#include "base/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace DemoSessions {

QString InstalledPath(const QString &AProgramDir)
{
    const QDir programDir(AProgramDir);
    const QString buildTree = programDir.filePath(QStringLiteral("demo-sessions"));
    if (QFileInfo(buildTree).isDir())
        return buildTree;
    // The build-time path is resolved against the program's folder, and cleanPath folds away any
    // "..".
    const QString installed = QDir::cleanPath(programDir.filePath(QStringLiteral(QUORVEL_DEMO_DIR_FROM_PROGRAM)));
    return QFileInfo(installed).isDir() ? installed : QString();
}

QString InstalledPath()
{
    return InstalledPath(QCoreApplication::applicationDirPath());
}

QStringList CopyInto(const QString &ASource, const QString &ADataPath)
{
    QStringList copied;
    const QDir source(ASource);
    const QDir data(ADataPath);
    const QStringList sessions = source.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : sessions) {
        // An existing session is never overwritten or merged into.
        if (data.exists(name))
            continue;
        // Made under the store's temporary-folder pattern: the list of
        // sessions never shows it, and one left by a crash is cleaned up.
        QTemporaryDir staging(data.filePath(QStringLiteral(".~quorvel-XXXXXX")));
        if (!staging.isValid())
            throw EFileError(QCoreApplication::translate("DemoSessions", "Не удалось создать папку в \"%1\": %2")
                                 .arg(ADataPath, staging.errorString()));
        const QDir from(source.filePath(name));
        // Only plain files are copied; sub-folders of a demo session are left out.
        for (const QString &file : from.entryList(QDir::Files, QDir::Name)) {
            QFile in(from.filePath(file));
            if (!in.copy(staging.filePath(file)))
                throw EFileError(QCoreApplication::translate("DemoSessions", "Не удалось скопировать файл \"%1\": %2")
                                     .arg(in.fileName(), in.errorString()));
            // Installed files are read-only; the copy is the user's to edit.
            QFile::setPermissions(staging.filePath(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                              | QFile::ReadOther);
        }
        // If the rename fails, the exception unwinds staging, which still removes itself and the
        // files copied into it.
        if (!QDir().rename(staging.path(), data.filePath(name)))
            throw EFileError(QCoreApplication::translate("DemoSessions", "Не удалось создать сессию \"%1\"").arg(name));
        // The folder now lives under the session's name, so staging must not delete it when it
        // goes out of scope.
        staging.setAutoRemove(false);
        // entryList sorted by name, so the list returned is in name order too.
        copied.append(name);
    }
    return copied;
}

} // namespace DemoSessions
