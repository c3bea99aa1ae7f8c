#pragma once

#include "base/ITimer.h"

#include <QTimer>

// ITimer over a precise QTimer of the calling thread's event loop: a tick
// never comes before its interval has passed.
class TQtTimer final : public ITimer
{
public:
    TQtTimer();

    void SetInterval(int AMs) override;
    int Interval() const override;
    void Start() override;
    void Stop() override;
    bool IsActive() const override;
    void SetOnTimer(std::function<void()> AOnTimer) override;

private:
    QTimer FTimer;
    std::function<void()> FOnTimer;
};
