#pragma once

#include <QByteArray>
#include <QString>

// Writes AData as the whole content of the file, replacing it atomically:
// the data goes to a temporary file beside it that then takes its name, so a
// failed write leaves the old file (or none) and never a cut-off one.
// Raises EFileError "<reason>: не удалось записать файл "<path>"", the
// reason in words ("Нет места на диске").
void WriteFileAtomically(const QString &AFileName, const QByteArray &AData);

// Moves the finished file ATempFile over AFileName (in the same folder),
// replacing what was there in one step. Raises EFileError naming AFileName
// and removes ATempFile when that fails.
void ReplaceFileWith(const QString &AFileName, const QString &ATempFile);
