#pragma once

#include "FakeClock.h"

#include "base/ITimer.h"

#include <functional>

// A timer ticked by the test on a fake clock: each tick moves the clock to
// the time the tick is due (never back) and runs the handler.
class TManualTimer final : public ITimer
{
public:
    explicit TManualTimer(TFakeClock &AClock) : FClock(AClock) {}

    void SetInterval(int AMs) override { FInterval = AMs; }
    int Interval() const override { return FInterval; }
    void Start() override
    {
        if (FActive)
            return;
        FActive = true;
        FDue = FClock.TickMs() + quint32(FInterval);
    }
    void Stop() override { FActive = false; }
    bool IsActive() const override { return FActive; }
    void SetOnTimer(std::function<void()> AOnTimer) override { FOnTimer = std::move(AOnTimer); }

    // One tick, if the timer runs; true when it ticked.
    bool Tick()
    {
        if (!FActive)
            return false;
        if (qint32(FDue - FClock.TickMs()) > 0)
            FClock.Set(FDue);
        FDue += quint32(FInterval);
        ++Ticks;
        if (FOnTimer)
            FOnTimer();
        return true;
    }

    // Every tick that falls due up to AUntil, then the clock moves on to
    // AUntil.
    void RunUntil(quint32 AUntil)
    {
        while (FActive && qint32(AUntil - FDue) >= 0)
            Tick();
        if (qint32(AUntil - FClock.TickMs()) > 0)
            FClock.Set(AUntil);
    }

    // The ticks so far.
    int Ticks = 0;

private:
    TFakeClock &FClock;
    int FInterval = 0;
    bool FActive = false;
    quint32 FDue = 0;
    std::function<void()> FOnTimer;
};
