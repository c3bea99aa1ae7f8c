#pragma once

#include "device/IAdapterWatch.h"

#include <QObject>

#include <memory>

class ITimer;

// Watches the adapters that Qt Bluetooth lists. An adapter plugged in later
// sends no signal of its own (hostModeStateChanged comes only from an
// adapter already opened), so the list is asked again on every tick of
// the timer.
class TQtAdapterWatch final : public IAdapterWatch
{
public:
    static constexpr int PollIntervalMs = 3000;

    // Owns ATimer; the first look is taken at once.
    explicit TQtAdapterWatch(std::unique_ptr<ITimer> ATimer);
    ~TQtAdapterWatch() override;

    bool HasAdapter() const override { return FHasAdapter; }

private:
    void Poll();

    std::unique_ptr<ITimer> FTimer;
    bool FHasAdapter = false;
};
