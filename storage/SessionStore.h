#pragma once

#include "storage/SessionNames.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IFileSystem;
class TLSResult;

// Makes the record a measurement file is read into (the window's NewResult:
// a record with the settings' reflector layout).
using TNewResultFunc = std::function<std::unique_ptr<TLSResult>()>;

// What loading a session gave: the records read, in load order, and the
// files that could not be read and were left out.
struct TSessionLoad
{
    TResultList Results;
    QStringList SkippedFiles;  // file names, without folder
    QStringList SkippedErrors; // the error message of each skipped file
    // One message naming every skipped file; empty when none was skipped.
    QString SkippedMessage() const;
};

// The session folders inside the sessions folder and the measurement files
// inside them. A session is a folder DataPath/<name>; a measurement is the
// file <session folder>/<Descr>.strc directly inside it.
class TSessionStore
{
public:
    TSessionStore(const QString &ADataPath, IFileSystem &AFileSystem);

    const QString &DataPath() const { return FDataPath; }
    IFileSystem &FileSystem() const { return FFileSystem; }
    QString SessionFolder(const QString &ASession) const;
    QString ResultFile(const QString &ASession, const QString &ADescr) const;
    // The session's conditions file; it lives in the folder, so it moves
    // and is copied with it, and it is no measurement file.
    QString ConditionsFile(const QString &ASession) const;

    // The session folder exists. The empty name names DataPath itself.
    bool SessionExists(const QString &AName) const;
    // The names of the folders directly inside DataPath, whole, in the
    // order the listing gives (unsorted); empty when the listing fails.
    // The store's own temporary folders (IsTemporarySessionFolder) are no
    // sessions and are left out.
    QStringList ListSessions() const;
    // The hidden folder names the store works in while it copies or
    // deletes a session: ".~quorvel-" followed by six letters or digits.
    static bool IsTemporarySessionFolder(const QString &AName);
    // A free path of that kind inside DataPath (not made).
    QString NewTemporaryFolder() const;
    // Full paths of the "*.strc" files directly inside the session folder
    // (".strc" alone counts), sorted ascending without regard to case under
    // the default locale; empty when the listing fails.
    QStringList ListResultFiles(const QString &ASession) const;
    // Reads every file of ListResultFiles into a record from ANewResult;
    // Descr is the file name before its last ".", whatever the file says,
    // and FileName the file's name as it is. A file that cannot be read
    // (also a pipe, a device or a file over 1 MiB) is skipped and reported;
    // the rest load. A damaged file loads as a Damaged record. A derived
    // group follows that Descr; a file without a finish time gets its
    // modification time (FinishedDerived).
    TSessionLoad LoadSession(const QString &ASession, const TNewResultFunc &ANewResult) const;

    // Invalid by the name rule, else taken when the folder exists. The empty
    // name is taken: it names DataPath itself.
    TNameCheck CheckNewSessionName(const QString &AName) const;
    // Raises EFileError "Не удалось создать папку <path>".
    void CreateSession(const QString &AName);
    // These three raise the file system's EFileError.
    void RenameSession(const QString &AOld, const QString &ANew);
    // The copy is made in a hidden temporary folder of DataPath, which takes
    // the name ANew only when it is complete: a copy cut off by a crash is
    // never listed as a session.
    void CopySession(const QString &AOld, const QString &ANew);
    // The folder is first renamed to a hidden temporary name and then
    // deleted, so a deletion cut off by a crash leaves no half session
    // listed; when the deletion fails the folder gets its name back. A
    // session folder that is a symbolic link loses the link only, never the
    // files of its target.
    void DeleteSession(const QString &AName);

    // Deletes what crashed saves, exports and session copies left behind:
    // files of the program's temporary names (IsStaleTemporaryName) directly
    // inside DataPath and inside each session folder that is no link, and
    // the store's temporary folders. Nothing else is touched. Called once at
    // start; answers how many files and folders were removed. Never raises.
    int RemoveStaleTemporaries() noexcept;

    // A file of that name exists in the session folder (also one that could
    // not be loaded, or one that differs only in a letter case the file
    // system ignores).
    bool ResultFileExists(const QString &ASession, const QString &ADescr) const;
    // A record of AList has the name (ASCII letters without case), or the
    // session folder holds a file of that name.
    bool ResultNameTaken(const TResultList &AList, const QString &ASession, const QString &ADescr) const;
    // Taken when a record of AList has the name; else invalid by the name
    // rule; else taken when the session folder holds a file of that name.
    TNameCheck CheckNewResultName(const TResultList &AList, const QString &ASession, const QString &ADescr) const;

    // The file of the record: the one it was loaded from (FileName, which
    // may end in ".STRC") while its Descr is still that file's name, else
    // ResultFile(ASession, R.Descr).
    QString ResultFileOf(const QString &ASession, const TLSResult &R) const;

    // Writes R into ResultFileOf(ASession, R); raises the record's
    // EFileError. Refused with EFileError, writing nothing, when R is
    // Damaged (the program never rewrites a damaged file) and when the
    // session folder no longer exists (it is not made again: the session
    // was deleted or renamed meanwhile).
    void SaveResult(const QString &ASession, const TLSResult &R) const;
    // Deletes the measurement's file ResultFile(ASession, ADescr); a file
    // that is gone already is fine. Raises EFileError "Не удалось удалить
    // файл <path>: <reason>" when the file stays (a read-only session).
    void DeleteResultFile(const QString &ASession, const QString &ADescr);
    // The same for a loaded record: deletes the file it was loaded from
    // (ResultFileOf), so a "X.STRC" file is deleted under its real name.
    void DeleteResult(const QString &ASession, const TLSResult &R);
    // Stores ANew, which replaces the measurement AOldDescr: the new file is
    // written first and the old one removed only after that succeeded, so a
    // failed write keeps the old file. When the file system takes both names
    // for one file (a change of letter case only), that file is rewritten
    // and renamed instead of deleted.
    // Refused like SaveResult when the session folder is gone or ANew is
    // Damaged.
    void ReplaceResult(const QString &ASession, const QString &AOldDescr, const TLSResult &ANew);
    // The same with the old record: its real file (ResultFileOf) is the one
    // replaced, so a "X.STRC" file is edited in place while the name stays
    // and deleted under its real name when the name changes. A Damaged
    // AOld is refused: its file is never rewritten.
    void ReplaceResult(const QString &ASession, const TLSResult &AOld, const TLSResult &ANew);

private:
    void RequireWritable(const QString &ASession, const TLSResult &R) const;
    void ReplaceFile(const QString &ASession, const QString &AOldFile, const TLSResult &ANew);

    QString FDataPath;
    IFileSystem &FFileSystem;
};
