/*
 * Measures elapsed milliseconds from the injected clock's tick count, taking off the time spent
 * paused and adding FTimeShift. Start sets the origin, Pause records when a pause began, and
 * Resume adds that pause to the running pause total. All tick arithmetic wraps on 32 bits, so
 * intervals stay right when the tick counter rolls over.
 */
#include "timing/TimeMeter.h"

#include "base/IClock.h"

namespace {

qint32 AsSigned(quint32 ATick)
{
    // Read as signed, a tick of 5 just after 4294967290 still gives Sub(5, -6) = 11 ms.
    return qint32(ATick);
}

// Wrap-around sum and difference without signed overflow.
qint32 Add(qint32 A, qint32 B)
{
    return qint32(quint32(A) + quint32(B));
}

qint32 Sub(qint32 A, qint32 B)
{
    return qint32(quint32(A) - quint32(B));
}

} // namespace

TTimeMeter::TTimeMeter(IClock &AClock, QObject *AOwner)
    : QObject(AOwner), FClock(AClock)
{
    FTimeShift = 0;
    FPaused = false;
    Start();
}

int TTimeMeter::Since(qint32 ASince) const
{
    return Sub(AsSigned(FClock.TickMs()), ASince);
}

void TTimeMeter::Start()
{
    FtPauseLength = 0;
    FPaused = false;
    FtStart = AsSigned(FClock.TickMs());
}

void TTimeMeter::Pause()
{
    FtPauseStart = AsSigned(FClock.TickMs());
    FPaused = true;
}

void TTimeMeter::Resume()
{
    // Without a pause in progress there is no pause start to measure from.
    if (!FPaused)
        return;
    FtPauseLength = Add(FtPauseLength, Since(FtPauseStart));
    FPaused = false;
}

bool TTimeMeter::isOver(int ATimeoutMs) const
{
    // Pauses are not subtracted here: the timeout runs from Start through any pause.
    return ATimeoutMs < Add(Since(FtStart), FTimeShift);
}

int TTimeMeter::TimeElapsed() const
{
    qint32 result = Add(Sub(Since(FtStart), FtPauseLength), FTimeShift);
    // While paused, the pause in progress is taken off too, so the value holds still until Resume.
    if (FPaused)
        result = Sub(result, Since(FtPauseStart));
    return result;
}
