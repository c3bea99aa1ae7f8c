/*
 * Declares the file system operations done through Qt's QDir and QFile and system calls. A failure
 * raises EFileError with a message naming the paths. The moves, the folder copy and the rename
 * refuse to replace anything already at the target.
 */
#pragma once

#include "storage/IFileSystem.h"

// The file system through QDir and QFile.
class TQtFileSystem final : public IFileSystem
{
public:
    void CreateFolder(const QString &APath) override;
    void MoveFolder(const QString &AFrom, const QString &ATo) override;
    void CopyFolder(const QString &AFrom, const QString &ATo) override;
    void DeleteFolder(const QString &APath) override;
    void DeleteFile(const QString &APath) override;
    void RenameFile(const QString &AFrom, const QString &ATo) override;
    bool SameFile(const QString &A, const QString &B) const override;
    QString MoveToTrash(const QString &APath) override;
    void MoveEntry(const QString &AFrom, const QString &ATo) override;
};
