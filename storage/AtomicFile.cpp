#include "storage/AtomicFile.h"

#include "base/AppError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

[[noreturn]] void Fail(const QString &AFileName, const QString &AReason)
{
    throw EFileError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(QDir::toNativeSeparators(AFileName), AReason));
}

} // namespace

void WriteFileAtomically(const QString &AFileName, const QByteArray &AData)
{
    QSaveFile f(AFileName);
    // Unbuffered: QSaveFile::commit() does not see a write that fails only
    // when its buffer is flushed (a full disk), and would put the cut-off
    // file in place of the old one (QTBUG-75077). Written directly, the
    // failure shows in write() and the old file stays.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail(AFileName, f.errorString());
    if (f.write(AData) != AData.size() || !f.flush() || !f.commit())
        Fail(AFileName, f.errorString());
}

void ReplaceFileWith(const QString &AFileName, const QString &ATempFile)
{
    // rename() replaces an existing target in one step where the system
    // allows it (POSIX); elsewhere the old file goes first.
    const QByteArray from = QFile::encodeName(ATempFile);
    const QByteArray to = QFile::encodeName(AFileName);
    if (std::rename(from.constData(), to.constData()) == 0)
        return;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    if (QFile::exists(AFileName) && QFile::remove(AFileName) && QFile::rename(ATempFile, AFileName))
        return;
    QFile::remove(ATempFile);
    Fail(AFileName, reason);
}
