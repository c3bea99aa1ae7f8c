// A stand-in for the program's start, for the two-process test of the data
// folder lock: "data_folder_lock_helper FOLDER" claims FOLDER and says on
// standard output what it found. The holder stays until "quit" arrives on
// standard input (or it is killed), telling each raise request.
#include "storage/DataFolderLock.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

void Say(const char *ALine)
{
    std::fputs(ALine, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    TDataFolderLock lock(QString::fromLocal8Bit(argv[1]));
    switch (lock.Claim()) {
    case TDataFolderLock::TClaim::clOwner: {
        QObject::connect(&lock, &TDataFolderLock::RaiseRequested, [] { Say("raise requested"); });
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
            char buffer[64];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0 || QByteArray(buffer, int(n)).contains("quit")) {
                input.setEnabled(false);
                QCoreApplication::quit();
            }
        });
        Say("owner");
        return app.exec();
    }
    case TDataFolderLock::TClaim::clTaken: {
        const bool raised = lock.AskOwnerToRaise(30000);
        Say(raised ? "raised owner" : "owner silent");
        return raised ? 3 : 4;
    }
    case TDataFolderLock::TClaim::clFailed:
        Say(qPrintable(QStringLiteral("failed: ") + lock.ErrorText()));
        return 5;
    }
    return 6;
}
