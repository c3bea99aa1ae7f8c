/*
 * Carries Unix signals into the Qt event loop through a socket pair. The constructor publishes the
 * pair's write end in gWriteEnd for the handler, watches the read end with a QSocketNotifier, and
 * installs the handler for each signal, keeping the previous action of each one it installed. Each
 * caught signal becomes one byte. ReadSignals reads the non-blocking end until it is empty and
 * emits Received for each byte. While gWriteEnd is not -1, a bridge exists.
 */
#include "app/UnixSignalBridge.h"

#include "base/AppError.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// The write end of the socket pair, for the handler, which can reach
// nothing else; -1 while no bridge exists.
volatile sig_atomic_t gWriteEnd = -1;

void Handler(int ASignal)
{
    // The write below may change errno, and the interrupted code may still be reading it.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(ASignal);
    // Non-blocking: when the pair is full, the signal is dropped rather
    // than the program stopped inside its handler.
    const ssize_t written = ::write(gWriteEnd, &number, 1);
    static_cast<void>(written);
    errno = savedErrno;
}
#endif

} // namespace

struct TUnixSignalBridge::TState
{
#ifdef Q_OS_UNIX
    int Ends[2] = {-1, -1};
    std::vector<std::pair<int, struct sigaction>> Previous;
#endif
};

TUnixSignalBridge::TUnixSignalBridge(std::initializer_list<int> ASignals, QObject *AParent)
    : QObject(AParent), F(std::make_unique<TState>())
{
#ifdef Q_OS_UNIX
    if (gWriteEnd != -1)
        throw EAppError(QCoreApplication::translate("UnixSignalBridge", "Обработка сигналов уже включена"));
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, F->Ends) != 0)
        throw EAppError(QCoreApplication::translate("UnixSignalBridge", "Не удалось создать канал для сигналов"));
    // This is set before any handler is installed, so a caught signal always finds a valid end to
    // write to.
    gWriteEnd = F->Ends[0];
    FNotifier = new QSocketNotifier(F->Ends[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TUnixSignalBridge::ReadSignals);

    struct sigaction action = {};
    action.sa_handler = Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : ASignals) {
        struct sigaction previous = {};
        if (::sigaction(signal, &action, &previous) == 0)
            F->Previous.emplace_back(signal, previous);
    }
#else
    Q_UNUSED(ASignals);
#endif
}

TUnixSignalBridge::~TUnixSignalBridge()
{
#ifdef Q_OS_UNIX
    // The old handlers go back first, so a signal caught later reaches them instead of writing to
    // ends about to be closed.
    for (const auto &[signal, previous] : F->Previous)
        ::sigaction(signal, &previous, nullptr);
    gWriteEnd = -1;
    delete FNotifier;
    ::close(F->Ends[0]);
    ::close(F->Ends[1]);
#endif
}

void TUnixSignalBridge::ReadSignals()
{
#ifdef Q_OS_UNIX
    unsigned char numbers[16];
    ssize_t count = 0;
    while ((count = ::read(F->Ends[1], numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT Received(numbers[i]);
#endif
}
