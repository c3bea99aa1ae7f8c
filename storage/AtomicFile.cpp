#include "storage/AtomicFile.h"

#include "base/AppError.h"
#include "base/OsErrorText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const QString &AFileName, const QString &AReason)
{
    throw EFileError(QCoreApplication::translate("AtomicFile", "Не удалось записать файл \"%1\": %2")
                         .arg(QDir::toNativeSeparators(AFileName), AReason));
}

// The system's error in words ("нет места на диске"), never "Unknown error".
QString SystemReason(int AErrno)
{
    QString reason = OsErrorReason(AErrno);
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower();
    return reason;
}

// Six letters and digits, as the temporary names of Qt's own saves; from
// the system generator, so that a forked process does not repeat them.
QString RandomSuffix()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof(kChars) - 1))]);
    return s;
}

bool WriteAll(int AFd, const QByteArray &AData)
{
    qsizetype done = 0;
    while (done < AData.size()) {
        const ssize_t n = ::write(AFd, AData.constData() + done, size_t(AData.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

void WriteFileAtomically(const QString &AFileName, const QByteArray &AData)
{
    const QByteArray path = QFile::encodeName(AFileName);
    struct stat old = {};
    const bool exists = ::lstat(path.constData(), &old) == 0;
    // A link would carry the content to whatever file it names (another
    // user's file, a system file); the program writes only its own files.
    if (exists && S_ISLNK(old.st_mode))
        Fail(AFileName, QCoreApplication::translate("AtomicFile", "это символическая ссылка, запись через неё запрещена"));

    // The new content goes to a file of its own beside the target, which
    // then takes the target's name in one step: rename() replaces the name
    // itself and never follows a link put there meanwhile.
    QString tempName;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        tempName = AFileName + QLatin1Char('.') + RandomSuffix();
        fd = ::open(QFile::encodeName(tempName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 100))
            Fail(AFileName, SystemReason(errno));
    }
    const QByteArray temp = QFile::encodeName(tempName);
    const auto abandon = [&](int AErrno) {
        ::close(fd);
        ::unlink(temp.constData());
        Fail(AFileName, SystemReason(AErrno));
    };
    // The file keeps the permissions it had.
    if (exists && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        abandon(errno);
    if (!WriteAll(fd, AData) || ::fsync(fd) != 0)
        abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        Fail(AFileName, SystemReason(error));
    }
    if (::rename(temp.constData(), path.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        Fail(AFileName, SystemReason(error));
    }
}

void ReplaceFileWith(const QString &AFileName, const QString &ATempFile)
{
    // rename() replaces an existing target in one step; when it fails the
    // old file stays as it was.
    const QByteArray from = QFile::encodeName(ATempFile);
    const QByteArray to = QFile::encodeName(AFileName);
    if (std::rename(from.constData(), to.constData()) == 0)
        return;
    const QString reason = SystemReason(errno);
    QFile::remove(ATempFile);
    Fail(AFileName, reason);
}

bool IsStaleTemporaryName(const QString &AFileName)
{
    // "<name>.<ext>.XXXXXX": a save that was cut off before its rename;
    // ".XXXXXX.<ext>": a picture export cut off the same way.
    static const QRegularExpression kPattern(QStringLiteral(
        "^(.*\\.(strc|ini|csv|pdf|png)\\.[A-Za-z0-9]{6}|\\.[A-Za-z0-9]{6}\\.(png|pdf))$"));
    return kPattern.match(AFileName).hasMatch();
}

int RemoveStaleTemporaries(const QString &AFolder)
{
    int removed = 0;
    const QStringList names = QDir(AFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString &name : names) {
        if (!IsStaleTemporaryName(name))
            continue;
        const QString path = AFolder + QLatin1Char('/') + name;
        // Only regular files the program made: never a link, nor its target.
        struct stat st = {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (QFile::remove(path))
            ++removed;
    }
    return removed;
}
