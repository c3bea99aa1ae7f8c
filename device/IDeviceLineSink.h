#pragma once

#include <QString>

// Receives what the device's lines say: each sensor reading, a press of the
// device's own button, and an error line ("#ERR:..."). The run controller
// decides what each means for the run.
class IDeviceLineSink
{
public:
    virtual ~IDeviceLineSink() = default;
    virtual void OnSensorData(double ADeviceTime, double AFluxValue) = 0;
    virtual void OnDeviceButton() = 0;
    virtual void OnDeviceError(const QString &ALine) = 0;
};
