#pragma once

#include "storage/SmallFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

// A session as one ZIP archive, to hand to a colleague and take back: the
// run files (*.strc) and the conditions and plan file (session.ini) of the
// session folder, inside a folder of the session's name.
//
// An archive comes from outside, so its reading trusts nothing: every entry
// must be a regular file named as the program names its files, directly in
// the archive's root or in one folder; absolute paths, "..", links, nested
// folders, encrypted or duplicate entries are refused, and so are entries
// over MaxSmallFileSize and archives of more than MaxEntries entries. A
// refused archive writes nothing.
class TSessionArchive
{
public:
    // Entries an archive may have (folder entries included): far more runs
    // than a day on the slope gives.
    static constexpr int MaxEntries = 1000;
    // The archive file itself: every entry at its largest, stored.
    static constexpr qint64 MaxArchiveSize = 64 * 1024 * 1024;
    // All entries together, unpacked.
    static constexpr qint64 MaxTotalSize = 64 * 1024 * 1024;

    struct TFile
    {
        QString Name;        // file name without folder: "<run>.strc" or "session.ini"
        QByteArray Data;     // its whole content
        QDateTime Modified;  // invalid when the archive has none
    };
    struct TContent
    {
        QString Folder;            // the archive's folder; empty when the files lie in its root
        std::vector<TFile> Files;  // in archive order
    };

    // Writes the runs and session.ini of ASessionFolder into the archive
    // file AArchiveFile (replaced atomically), inside the folder
    // ASessionName. Raises EFileError naming the file that failed.
    static void Export(const QString &ASessionFolder, const QString &ASessionName, const QString &AArchiveFile);
    // The archive's bytes, as Export writes them.
    static QByteArray Build(const QString &ASessionName, const std::vector<TFile> &AFiles);

    // Reads and checks the archive file; raises EFileError "Архив "<path>"
    // не принят: <reason>" when anything in it is refused.
    static TContent Read(const QString &AArchiveFile);
    // The same on the archive's bytes; AShownName names it in the message.
    static TContent Parse(const QByteArray &AData, const QString &AShownName);

    // The name the archive proposes for its session: its folder when that is
    // a valid session name, else the archive file's name without ".zip";
    // with a suffix "_1", "_2", … while AIsTaken says the name is taken.
    static QString ProposedName(const TContent &AContent, const QString &AArchiveFile,
                                const std::function<bool(const QString &)> &AIsTaken);
    // A name a new session folder may have: valid by the name rule, not
    // empty, not hidden (no leading "."), not "." or "..".
    static bool IsValidSessionName(const QString &AName);

    // Reads AArchiveFile and makes the new session ADataPath/ASessionName
    // from it. The files are written into a hidden temporary folder of
    // ADataPath, which takes the session's name only when complete and only
    // if no folder of that name exists: an existing session is never
    // replaced or added to. Raises EFileError; then nothing is left behind.
    static void Import(const QString &AArchiveFile, const QString &ADataPath, const QString &ASessionName);
    // The same with content already read.
    static void Import(const TContent &AContent, const QString &ADataPath, const QString &ASessionName);
};
