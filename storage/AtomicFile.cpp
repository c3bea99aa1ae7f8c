#include "storage/AtomicFile.h"

#include "base/AppError.h"
#include "base/OsErrorText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>

namespace {

[[noreturn]] void Fail(const QString &AFileName, const QString &AReason)
{
    throw EFileError(QCoreApplication::translate("AtomicFile", "%1: не удалось записать файл \"%2\"")
                         .arg(AReason, QDir::toNativeSeparators(AFileName)));
}

} // namespace

void WriteFileAtomically(const QString &AFileName, const QByteArray &AData)
{
    QSaveFile f(AFileName);
    // Unbuffered: QSaveFile::commit() does not see a write that fails only
    // when its buffer is flushed (a full disk), and would put the cut-off
    // file in place of the old one (QTBUG-75077). Written directly, the
    // failure shows in write() and the old file stays.
    // A write that stops short on a full disk leaves the file without an
    // error of its own; errno, taken before anything else runs, still tells.
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = errno;
        Fail(AFileName, FileErrorReason(f.error(), error));
    }
    errno = 0;
    if (f.write(AData) != AData.size() || !f.flush() || !f.commit()) {
        const int error = errno;
        Fail(AFileName, FileErrorReason(f.error(), error));
    }
}

void ReplaceFileWith(const QString &AFileName, const QString &ATempFile)
{
    // rename() replaces an existing target in one step where the system
    // allows it (POSIX); elsewhere the old file goes first.
    const QByteArray from = QFile::encodeName(ATempFile);
    const QByteArray to = QFile::encodeName(AFileName);
    if (std::rename(from.constData(), to.constData()) == 0)
        return;
    const QString reason = FileErrorReason(QFileDevice::RenameError, errno);
    if (QFile::exists(AFileName) && QFile::remove(AFileName) && QFile::rename(ATempFile, AFileName))
        return;
    QFile::remove(ATempFile);
    Fail(AFileName, reason);
}
