#pragma once

#include "storage/IFolderWatch.h"

#include <QFileSystemWatcher>
#include <QString>

// Watches one folder through QFileSystemWatcher. A folder that is removed
// and made again is watched again at the next change seen, or by Rewatch.
class TQtFolderWatch final : public IFolderWatch
{
public:
    explicit TQtFolderWatch(const QString &APath);

    const QString &Path() const { return FPath; }
    // Watches the folder again if it exists and is not watched.
    void Rewatch();

private:
    QString FPath;
    QFileSystemWatcher FWatcher;
};
