// The pause of a send: it serves posted events (the D-Bus replies that let
// the next GATT write leave) and timers, which wait for the send's end on
// their own; it lasts at least as long as asked.
#include "device/LinkPacingClock.h"
#include "base/SystemClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

class TestLinkPacingClock : public QObject
{
    Q_OBJECT

private slots:
    void pauseServesPostedEventsAndTimers()
    {
        TLinkPacingClock clock(TSystemClock::Instance());
        int posted = 0;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();
        QMetaObject::invokeMethod(this, [&] { ++posted; }, Qt::QueuedConnection);
        QElapsedTimer t;
        t.start();
        clock.SleepMs(200);
        const qint64 took = t.elapsed();
        QCOMPARE(posted, 1);
        QVERIFY(ticks > 0);
        // A lower bound only: a busy machine may make the pause longer.
        QVERIFY2(took >= 200, qPrintable(QString::number(took)));
    }
};

QTEST_GUILESS_MAIN(TestLinkPacingClock)
#include "tst_LinkPacingClock.moc"
