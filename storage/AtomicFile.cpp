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
    if (!f.open(QIODevice::WriteOnly))
        Fail(AFileName, f.errorString());
    if (f.write(AData) != AData.size() || !f.commit())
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
