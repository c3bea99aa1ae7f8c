#pragma once

#include <QString>

#include <memory>

class TLSResult;
class TResultListModel;
class TSessionStore;
class TUndoTrash;

// What the commands on runs work on: the list, the store and the trash, in
// the session the command was made in. The history is linear, so when a
// command is undone or redone its session is the current one again.
struct TRunCommandScope
{
    TResultListModel &Model;
    TSessionStore &Store;
    TUndoTrash &Trash;
    QString Session;

    // The row of the run named ADescr; raises EAppError when the list has
    // none.
    int RowOf(const QString &ADescr) const;
    // The full path of the run's file, as the store names it.
    QString FileOf(const TLSResult &R) const;
};

namespace RunCommandRecords {
// An exact copy of the record in memory: values, shown state and the name
// of the file it came from (the chart line excepted).
std::unique_ptr<TLSResult> Copy(const TLSResult &R);
} // namespace RunCommandRecords
