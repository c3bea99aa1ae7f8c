/*
 * Splits each text the device delivers into lines and fields, logs every line it reaches, and
 * hands what the line says to the sink. A line starting with '#' may report an error or the
 * device's button, and then ends the whole text, so the lines after it are neither logged nor
 * read. A data line needs exactly three fields that all convert to non-zero numbers; any other
 * line also ends the text instead of being skipped.
 */
#include "device/DeviceLineInterpreter.h"

#include "device/DeviceText.h"
#include "base/IDebugLog.h"
#include "device/IDeviceLineSink.h"

#include <QCoreApplication>

TDeviceLineInterpreter::TDeviceLineInterpreter(IDebugLog &ADebugLog, IDeviceLineSink &ASink)
    : FDebugLog(ADebugLog), FSink(ASink)
{
}

QString TDeviceLineInterpreter::DeviceErrorMessage(const QString &ALine)
{
    // The translated heading and a line break go before the line, which is shown as the device
    // sent it.
    return QCoreApplication::translate("DeviceLineInterpreter", "Ошибка откатчика: \r\n") + ALine;
}

void TDeviceLineInterpreter::OnBTData(const QString &AValue)
{
    const QStringList lines = TDeviceText::SplitLines(AValue);
    for (const QString &line : lines) {
        const QStringList fields = TDeviceText::SplitFields(line);

        // With MaxDebugLogLines at 20, a log of 21 lines is emptied, so the log starts again with
        // this one line.
        if (FDebugLog.LineCount() > MaxDebugLogLines)
            FDebugLog.Clear();
        FDebugLog.Append(line);

        if (line.startsWith(QLatin1Char('#'))) {
            if (line.startsWith(QLatin1String("#ERR:")))
                FSink.OnDeviceError(line);
            if (line.startsWith(QLatin1String("#CMD:BTN1")))
                FSink.OnDeviceButton();
            // A notice ends the text: what follows it is not looked at.
            return;
        }

        if (fields.size() != 3)
            return;
        const double deviceTime = TDeviceText::ToNumber(fields[0]);
        const double second = TDeviceText::ToNumber(fields[1]);
        const double flux = TDeviceText::ToNumber(fields[2]);
        if (deviceTime == 0.0 || second == 0.0 || flux == 0.0)
            return;
        FSink.OnSensorData(deviceTime, flux);
    }
}
