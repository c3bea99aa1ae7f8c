/*
 * Reads a whole small regular file into memory with POSIX calls and refuses anything else before
 * reading a byte. ReadSmallFile opens the path without blocking and checks the type and size
 * through fstat on that same descriptor. It then reads into a growing buffer capped one byte past
 * the limit. Every failure leaves through Fail as an EFileError naming the path, while a missing
 * path gives no value. TDescriptor closes the descriptor on each of these exits. IsSymbolicLink is
 * a separate lstat check that does not follow the link.
 */
#include "storage/SmallFile.h"

#include "base/AppError.h"
#include "base/OsErrorText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Being [[noreturn]] lets the checks below call it without a following return.
[[noreturn]] void Fail(const QString &AFileName, const QString &AReason)
{
    throw EFileError(QCoreApplication::translate("SmallFile", "Не удалось прочитать файл \"%1\": %2")
                         .arg(QDir::toNativeSeparators(AFileName), AReason));
}

// The system's error in words ("Нет прав доступа"), never a bare code.
QString SystemReason(int AErrno)
{
    return OsErrorReason(AErrno);
}

// Closes the descriptor when the read ends, also by an exception.
class TDescriptor
{
public:
    explicit TDescriptor(int AFd) : FFd(AFd) {}
    ~TDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TDescriptor(const TDescriptor &) = delete;
    TDescriptor &operator=(const TDescriptor &) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

} // namespace

std::optional<QByteArray> ReadSmallFile(const QString &AFileName, qint64 AMaxSize)
{
    // QFile::encodeName turns the path into the bytes the system calls expect.
    const QByteArray path = QFile::encodeName(AFileName);
    // Without O_NONBLOCK opening a pipe would wait for a writer for ever.
    const TDescriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        // errno is copied at once, before any other call can overwrite it.
        const int error = errno;
        // open follows links, so a link that leads nowhere also ends here as no value.
        if (error == ENOENT)
            return std::nullopt;
        Fail(AFileName, SystemReason(error));
    }
    struct stat st = {};
    // fstat on the open descriptor, not stat on the path, so the checks apply to the very object
    // that will be read.
    if (::fstat(fd.Get(), &st) != 0)
        Fail(AFileName, SystemReason(errno));
    if (S_ISDIR(st.st_mode))
        Fail(AFileName, QCoreApplication::translate("SmallFile", "это папка, а не файл"));
    if (!S_ISREG(st.st_mode))
        Fail(AFileName, QCoreApplication::translate("SmallFile", "это не обычный файл (канал, устройство или сокет)"));
    const auto tooBig = [&] {
        // AMaxSize / 1024 rounds down; with the default limit of 1 MiB the text says 1024.
        Fail(AFileName, QCoreApplication::translate("SmallFile", "файл больше %1 КиБ").arg(AMaxSize / 1024));
    };
    if (st.st_size > AMaxSize)
        tooBig();

    // Read up to one byte beyond the limit: a file that grew meanwhile is
    // refused as well.
    QByteArray data(qsizetype(std::min<qint64>(st.st_size, AMaxSize)) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        // A full buffer that already holds AMaxSize+1 bytes means the file grew past the limit.
        // Otherwise the buffer doubles, capped at AMaxSize+1. Example: with a limit of 1024 and
        // fstat reporting 100, the sizes are 101, 202, 404, 808, 1025.
        if (got == data.size()) {
            if (got > AMaxSize)
                break;
            data.resize(qsizetype(std::min<qint64>(2 * qint64(data.size()), AMaxSize + 1)));
        }
        const ssize_t n = ::read(fd.Get(), data.data() + got, size_t(data.size() - got));
        if (n < 0) {
            // A read interrupted by a signal is retried, not reported.
            if (errno == EINTR)
                continue;
            Fail(AFileName, SystemReason(errno));
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > AMaxSize)
        tooBig();
    // The file may be shorter than fstat said, so only the bytes actually read are kept.
    data.truncate(got);
    return data;
}

bool IsSymbolicLink(const QString &APath)
{
    struct stat st = {};
    // lstat examines the path itself; a path that cannot be examined counts as no link.
    return ::lstat(QFile::encodeName(APath).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}
