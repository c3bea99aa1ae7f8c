#pragma once

#include "base/IClock.h"

// The clock the link hands to its command sender. Qt Bluetooth puts each
// queued GATT request on the air only after the event loop has handled the
// reply to the previous one, so a pause that blocked the thread would hold
// the pieces of a command back and let them leave in a burst. A pause here
// keeps serving events (D-Bus replies and signals, notifications, timers,
// painting) but no user input, which waits for the end of the send. Timers
// that could start or stop a run check the command sender's IsSending()
// and wait for a tick after the send.
class TLinkPacingClock final : public IClock
{
public:
    // ABase gives the tick and must outlive this clock.
    explicit TLinkPacingClock(IClock &ABase) : FBase(ABase) {}

    quint32 TickMs() override { return FBase.TickMs(); }
    void SleepMs(int AMs) override;

private:
    IClock &FBase;
};
