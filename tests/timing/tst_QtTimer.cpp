#include "base/QtTimer.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

class TestQtTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startStop();
    void ticksCallTheHandler();
    void neverTicksEarly();
};

void TestQtTimer::startStop()
{
    TQtTimer timer;
    timer.SetInterval(800);
    QCOMPARE(timer.Interval(), 800);
    QVERIFY(!timer.IsActive());
    timer.Start();
    QVERIFY(timer.IsActive());
    timer.Start();
    QVERIFY(timer.IsActive());
    timer.Stop();
    QVERIFY(!timer.IsActive());
}

void TestQtTimer::ticksCallTheHandler()
{
    // A zero interval ticks whenever the event loop runs; no waiting.
    TQtTimer timer;
    int ticks = 0;
    timer.SetInterval(0);
    timer.SetOnTimer([&] {
        if (++ticks == 2)
            timer.Stop();
    });
    timer.Start();
    for (int i = 0; i < 100 && timer.IsActive(); ++i)
        QCoreApplication::processEvents();
    QCOMPARE(ticks, 2);
    QVERIFY(!timer.IsActive());
}

void TestQtTimer::neverTicksEarly()
{
    // The protocol promises that a queued command leaves no earlier than its
    // interval; a coarse timer may fire up to 5 % early. Only the lower
    // bound is checked: a busy machine makes ticks late, never early. The
    // starts fall at different phases of the system's timer slack.
    for (int trial = 0; trial < 12; ++trial) {
        TQtTimer timer;
        timer.SetInterval(100);
        qint64 tickedAfterNs = -1;
        QElapsedTimer since;
        timer.SetOnTimer([&] {
            tickedAfterNs = since.nsecsElapsed();
            timer.Stop();
        });
        QThread::msleep(ulong(3 + 7 * trial % 23));
        since.start();
        timer.Start();
        while (timer.IsActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QVERIFY2(tickedAfterNs >= 100 * 1000 * 1000,
                 qPrintable(QStringLiteral("trial %1: %2 ms").arg(trial).arg(double(tickedAfterNs) / 1e6)));
    }
}

QTEST_GUILESS_MAIN(TestQtTimer)
#include "tst_QtTimer.moc"
