#pragma once

#include <functional>

// Word that the entries directly inside a folder changed (a folder added,
// removed or renamed there) by whoever changed them. The real one is Qt's
// file system watcher; tests use a double.
class IFolderWatch
{
public:
    virtual ~IFolderWatch() = default;
    // Called on the UI thread after a change; several changes may come as
    // one call, and a call may come for a change that left the list as it
    // was.
    std::function<void()> OnChanged;
};
