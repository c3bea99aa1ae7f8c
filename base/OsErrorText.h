#pragma once

#include <QFileDevice>
#include <QString>

// Why an operation on a file or folder failed, in the user's words, from
// the system's error number AErrno (errno as it was right after the
// failure): "Нет места на диске", "Нет прав доступа", "Диск защищён от
// записи", … A number without words of its own gives the system's text
// with the number; 0 gives the empty text. The words begin with a capital
// and end without a stop, to head a message: "Нет места на диске: …".
QString OsErrorReason(int AErrno);

// Why a QFile, QSaveFile or QDir operation failed: the words for AErrno when
// it is set, else those for Qt's category AError. Never empty: Qt leaves a
// file without an error of its own when a write stops short on a full disk,
// and its text would then be "Unknown error"; here the errno still tells.
QString FileErrorReason(QFileDevice::FileError AError, int AErrno);
