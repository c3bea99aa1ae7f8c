/*
 * Checks that TUnixSignalBridge catches the POSIX signals it is built with and reports each one
 * later through its Received signal on the Qt event loop, in the order raised. While a bridge
 * lives it replaces the handlers of its signals, and its destruction puts the earlier ones back.
 * Only one bridge may exist at a time: constructing a second throws EAppError and leaves the first
 * working.
 */
#include "app/UnixSignalBridge.h"

#include "base/AppError.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

namespace {

// Only volatile sig_atomic_t may be written from a handler; the plain sum avoids ++, which is
// deprecated on volatile objects in C++20.
volatile sig_atomic_t gOwnHandlerCalls = 0;

void OwnHandler(int)
{
    gOwnHandlerCalls = gOwnHandlerCalls + 1;
}

// Reads the installed handler without changing it, by passing no new action.
void (*CurrentHandler(int ASignal))(int)
{
    struct sigaction now = {};
    ::sigaction(ASignal, nullptr, &now);
    return now.sa_handler;
}

} // namespace

class TestUnixSignalBridge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalArrivesOnTheEventLoop_data();
    void signalArrivesOnTheEventLoop();
    void severalInOrder();
    void previousHandlersComeBack();
    void oneBridgeAtATime();
};

void TestUnixSignalBridge::signalArrivesOnTheEventLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestUnixSignalBridge::signalArrivesOnTheEventLoop()
{
    QFETCH(int, signal);
    TUnixSignalBridge bridge({SIGTERM, SIGINT, SIGHUP});
    QSignalSpy received(&bridge, &TUnixSignalBridge::Received);
    // Caught, the signal no longer ends the process; it waits for the loop.
    QCOMPARE(::raise(signal), 0);
    // Nothing arrives before the event loop runs; QTRY_COMPARE then spins it until the count
    // reaches 1 or its timeout ends.
    QCOMPARE(received.count(), 0);
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toInt(), signal);
}

void TestUnixSignalBridge::severalInOrder()
{
    TUnixSignalBridge bridge({SIGTERM, SIGINT});
    QSignalSpy received(&bridge, &TUnixSignalBridge::Received);
    QCOMPARE(::raise(SIGINT), 0);
    QCOMPARE(::raise(SIGTERM), 0);
    QCOMPARE(::raise(SIGTERM), 0);
    QTRY_COMPARE(received.count(), 3);
    QCOMPARE(received.at(0).at(0).toInt(), int(SIGINT));
    QCOMPARE(received.at(1).at(0).toInt(), int(SIGTERM));
    QCOMPARE(received.at(2).at(0).toInt(), int(SIGTERM));
}

void TestUnixSignalBridge::previousHandlersComeBack()
{
    struct sigaction own = {};
    own.sa_handler = OwnHandler;
    sigemptyset(&own.sa_mask);
    struct sigaction before = {};
    QCOMPARE(::sigaction(SIGTERM, &own, &before), 0);
    {
        TUnixSignalBridge bridge({SIGTERM});
        QVERIFY(CurrentHandler(SIGTERM) != OwnHandler);
    }
    QVERIFY(CurrentHandler(SIGTERM) == &OwnHandler);
    gOwnHandlerCalls = 0;
    QCOMPARE(::raise(SIGTERM), 0);
    // Raising now must reach OwnHandler exactly once, not the destroyed bridge.
    QCOMPARE(int(gOwnHandlerCalls), 1);
    ::sigaction(SIGTERM, &before, nullptr);
}

void TestUnixSignalBridge::oneBridgeAtATime()
{
    auto first = std::make_unique<TUnixSignalBridge>(std::initializer_list<int>{SIGTERM});
    QVERIFY_THROWS_EXCEPTION(EAppError, TUnixSignalBridge({SIGINT}));
    // The refused one left the first at work.
    QSignalSpy received(first.get(), &TUnixSignalBridge::Received);
    QCOMPARE(::raise(SIGTERM), 0);
    QTRY_COMPARE(received.count(), 1);
    first.reset();
    TUnixSignalBridge next({SIGTERM});
    QSignalSpy nextReceived(&next, &TUnixSignalBridge::Received);
    QCOMPARE(::raise(SIGTERM), 0);
    QTRY_COMPARE(nextReceived.count(), 1);
}

QTEST_GUILESS_MAIN(TestUnixSignalBridge)
#include "tst_UnixSignalBridge.moc"
