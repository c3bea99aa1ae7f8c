#pragma once

#include <QObject>

#include <initializer_list>
#include <memory>

class QSocketNotifier;

// Turns Unix signals (SIGTERM from a session or service manager, SIGINT
// from a terminal) into a Qt signal on the UI thread, so that the program
// can close its windows and end as the close box would end it, releasing
// what it holds. A signal handler may only do very little: it writes the
// signal's number into a socket pair, whose other end the event loop reads.
// One bridge at a time; it catches its signals for its lifetime and gives
// them their previous handlers back when it goes. Elsewhere than on Unix it
// catches nothing.
class TUnixSignalBridge final : public QObject
{
    Q_OBJECT

public:
    explicit TUnixSignalBridge(std::initializer_list<int> ASignals, QObject *AParent = nullptr);
    ~TUnixSignalBridge() override;

Q_SIGNALS:
    void Received(int ASignal);

private:
    void ReadSignals();

    struct TState;
    std::unique_ptr<TState> F;
    QSocketNotifier *FNotifier = nullptr; // owned by the bridge
};
