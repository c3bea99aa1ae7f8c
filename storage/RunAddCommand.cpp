/*
 * Adds a run as an undoable step. Do refuses a file name that is already taken, writes the file
 * through the store, then inserts the record into the list. Undo finds the run by its name,
 * deletes its file and takes the record back, so the next Do writes the same record again.
 */
#include "storage/RunAddCommand.h"

#include "base/AppError.h"
#include "storage/IFileSystem.h"
#include "storage/LSResult.h"
#include "storage/ResultListModel.h"
#include "storage/SessionStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

// FDescr is kept apart because FRecord is empty while the model owns the record.
TRunAddCommand::TRunAddCommand(TRunCommandScope AScope, std::unique_ptr<TLSResult> ARecord, int ARow)
    : FScope(std::move(AScope)), FRecord(std::move(ARecord)), FDescr(FRecord->Descr), FRow(ARow)
{
}

TRunAddCommand::~TRunAddCommand() = default;

void TRunAddCommand::Do()
{
    const QString file = FScope.FileOf(*FRecord);
    const QFileInfo info(file);
    if (info.exists() || info.isSymLink())
        throw EFileError(QCoreApplication::translate("RunCommands", "Файл %1 уже существует")
                             .arg(QDir::toNativeSeparators(file)));
    FScope.Store.SaveResult(FScope.Session, *FRecord);
    // The saved row is clamped to the list's current size: with 5 rows, a stored row of 7 inserts
    // at 5.
    FScope.Model.Insert(std::clamp(FRow, 0, FScope.Model.Count()), std::move(FRecord));
}

void TRunAddCommand::Undo()
{
    const int row = FScope.RowOf(FDescr);
    const QString file = FScope.FileOf(*FScope.Model.Result(row));
    // The file is the program's own, written from the record kept here.
    FScope.Store.FileSystem().DeleteFile(file);
    FRow = row;
    FRecord = FScope.Model.Take(row);
}
