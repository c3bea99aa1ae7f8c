#pragma once

#include <QByteArray>
#include <QString>

// Writes AData as the whole content of the file, replacing it atomically:
// the data goes to a temporary file beside it, "<name>.XXXXXX", that then
// takes its name, so a failed write leaves the old file (or none) and never
// a cut-off one. A symbolic link at AFileName is never written through.
// Raises EFileError "Не удалось записать файл "<path>": <reason>".
void WriteFileAtomically(const QString &AFileName, const QByteArray &AData);

// Moves the finished file ATempFile over AFileName (in the same folder),
// replacing what was there in one step. Raises EFileError naming AFileName
// and removes ATempFile when that fails; AFileName then stays as it was.
void ReplaceFileWith(const QString &AFileName, const QString &ATempFile);

// The name (without folder) is one of the temporary names a save or an
// export of the program gives its new file before the rename: the target's
// name with ".XXXXXX" appended (a measurement, settings, conditions or
// export file), or ".XXXXXX.png" / ".XXXXXX.pdf" for a chart export.
bool IsStaleTemporaryName(const QString &AFileName);

// Deletes the regular files directly inside AFolder whose names
// IsStaleTemporaryName takes: what saves cut off by a crash left behind.
// Links and everything else stay. Answers how many were deleted.
int RemoveStaleTemporaries(const QString &AFolder);
