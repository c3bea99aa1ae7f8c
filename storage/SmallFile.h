#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The files the program reads whole: measurement files, the settings file
// and the session conditions. None of them comes near this size; a bigger
// one is not a file of the program and would only fill the memory.
constexpr qint64 MaxSmallFileSize = 1024 * 1024;

// The whole content of a regular file of at most AMaxSize bytes; no value
// when nothing exists at that path (also a link that leads nowhere).
// A folder, a pipe, a device or a longer file is refused without reading
// it and without waiting for a writer: raises EFileError
// "Не удалось прочитать файл "<path>": <reason>".
std::optional<QByteArray> ReadSmallFile(const QString &AFileName, qint64 AMaxSize = MaxSmallFileSize);

// The path itself is a symbolic link (whatever it leads to).
bool IsSymbolicLink(const QString &APath);
