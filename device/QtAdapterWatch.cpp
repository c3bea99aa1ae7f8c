/*
 * Keeps the last known adapter presence and, on each tick of the timer, compares a fresh adapter
 * list with it, calling OnChanged only when the answer flips.
 */
#include "device/QtAdapterWatch.h"

#include "base/ITimer.h"

#include <QBluetoothLocalDevice>

TQtAdapterWatch::TQtAdapterWatch(std::unique_ptr<ITimer> ATimer) : FTimer(std::move(ATimer))
{
    FHasAdapter = !QBluetoothLocalDevice::allDevices().isEmpty();
    FTimer->SetInterval(PollIntervalMs);
    FTimer->SetOnTimer([this] { Poll(); });
    FTimer->Start();
}

TQtAdapterWatch::~TQtAdapterWatch()
{
    // The timer's callback captures this, so it is stopped and emptied before the watch goes.
    FTimer->Stop();
    FTimer->SetOnTimer({});
}

void TQtAdapterWatch::Poll()
{
    const bool has = !QBluetoothLocalDevice::allDevices().isEmpty();
    if (has == FHasAdapter)
        return;
    FHasAdapter = has;
    if (OnChanged)
        OnChanged(has);
}
