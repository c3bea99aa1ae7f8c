/*
 * Watches one folder and calls OnChanged on each change, adding the folder back to the watcher
 * whenever it exists but is no longer watched.
 */
#include "storage/QtFolderWatch.h"

#include <QFileInfo>

TQtFolderWatch::TQtFolderWatch(const QString &APath) : FPath(APath)
{
    Rewatch();
    QObject::connect(&FWatcher, &QFileSystemWatcher::directoryChanged, &FWatcher, [this] {
        Rewatch();
        if (OnChanged)
            OnChanged();
    });
}

void TQtFolderWatch::Rewatch()
{
    if (!FWatcher.directories().contains(FPath) && QFileInfo(FPath).isDir())
        FWatcher.addPath(FPath);
}
