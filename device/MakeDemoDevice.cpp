/*
 * Builds a demo device with two fresh Qt timers, seeded by the low 32 bits of the current time in
 * epoch milliseconds.
 */
#include "device/MakeDemoDevice.h"

#include "base/QtTimer.h"
#include "device/DemoDevice.h"

#include <QDateTime>

std::unique_ptr<IConnectionManager> MakeDemoDevice(IClock &AClock)
{
    const auto seed = quint32(QDateTime::currentMSecsSinceEpoch());
    return std::make_unique<TDemoDevice>(AClock, std::make_unique<TQtTimer>(), std::make_unique<TQtTimer>(), seed);
}
