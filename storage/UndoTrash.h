#pragma once

#include <QString>

#include <functional>

class IFileSystem;

// Where a deleted file or folder went, so that undo can bring it back.
struct TTrashedEntry
{
    QString Original; // full path it had
    QString Where;    // full path it has now
    bool InDesktopTrash = false;
};

// Puts the files and folders the user deletes where undo can bring them
// back: the desktop trash, so that the file manager can restore them too.
// When the trash does not take an entry (a volume without a trash, a trash
// on another volume than a linked session folder), it is moved into a new
// hidden holding folder made by ANewHoldingFolder in the data folder
// instead; the program removes those at its next start, when the history of
// undo has ended anyway.
class TUndoTrash
{
public:
    TUndoTrash(IFileSystem &AFileSystem, std::function<QString()> ANewHoldingFolder);

    // Raises EFileError when neither takes the entry; it then stays.
    TTrashedEntry Put(const QString &APath);
    // Moves the entry back to its original path. Refused with EFileError,
    // moving nothing, when something is at that path now: undo never
    // replaces a file that appeared meanwhile.
    void Restore(const TTrashedEntry &AEntry);

private:
    IFileSystem &FFileSystem;
    std::function<QString()> FNewHoldingFolder;
};
