// The device path on arbitrary bytes: notifications cut at places the input
// chooses, joined by the packet joiner, split and interpreted by the line
// interpreter, and counted as reflector passes of armed runs, with the
// link, the clock, the time limit and the reflector count of the settings
// changing between notifications as the input says.
//
// Invariants, checked after every step (a broken one aborts):
// 1. The joiner never holds more than its cap of pending characters.
// 2. The debug log never holds more than its limit plus the line just added
//    and the "Data" that its pass adds.
// 3. A run never has more segments than its reflector count: the passes
//    counted never exceed the count of the run's record, and no segment
//    entry beyond the record's last segment is ever written.
// 4. A finished run holds finite segment times and a finite final time, and
//    its record is saved and read back without error (it cannot be lost to a
//    file that no longer loads).

#include "FakeClock.h"
#include "FakeDialogService.h"
#include "FakePassHost.h"
#include "FuzzCheck.h"

#include "device/DeviceLineInterpreter.h"
#include "device/IDeviceLineSink.h"
#include "device/PacketJoiner.h"
#include "storage/IniDocument.h"
#include "storage/LSResult.h"
#include "storage/LSUtils.h"
#include "timing/ReflectorIndicator.h"
#include "timing/ReflectorPassProcessor.h"
#include "timing/RunState.h"
#include "timing/TimeMeter.h"

#include <QLocale>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// Marks the segment entries a run must not write.
constexpr quint64 kUnwrittenBits = 0x7FF8DEAD0000BEEFull;

bool IsUnwritten(double AValue)
{
    return std::bit_cast<quint64>(AValue) == kUnwrittenBits;
}

// The run controller's part of the device path: readings go to the pass
// processor, and a press of the device's button raises a start or a stop
// request the way the controller's does.
struct TDevicePath final : IDeviceLineSink
{
    TDevicePath()
    {
        joiner.SetRxCommandEndTag(QStringLiteral("\r\n"));
        joiner.SetOnBTValue([this](const QString &AValue) { interpreter.OnBTData(AValue); });
    }

    void OnSensorData(double ADeviceTime, double AFluxValue) override { processor.OnSensorData(ADeviceTime, AFluxValue); }
    void OnDeviceButton() override
    {
        if (run.FMode != TLSMode::lsmIdle || run.FSendingStart)
            run.FNeedStop = true;
        else
            run.FNeedStart = true;
    }
    void OnDeviceError(const QString &ALine) override
    {
        dialogs.MessageDialogAsync(TDeviceLineInterpreter::DeviceErrorMessage(ALine), TMsgDlgType::mtInformation,
                                   TMsgDlgButtons::mbOK, TDialogCloseProc());
    }

    // What the controller's start does once the checks have passed.
    void Start()
    {
        run.FMode = TLSMode::lsmIdle;
        run.FCurrReflectorIdx = 0;
        run.FMeasureStart = clock.TickMs();
        if (!window.IsBTConnectionActive())
            return;
        indicator.BuildReflectorIndicator(825, 475, settings.ReflectorCount);
        run.currRes = std::make_unique<TLSResult>();
        TLSResult &r = *run.currRes;
        r.ReflectorCount = settings.ReflectorCount;
        for (int i = 0; i < r.SegmentCount(); ++i)
            r.ReflectorDistances[i] = settings.ReflectorDistances[i];
        for (int i = r.SegmentCount(); i < TLSResult::MaxSegments; ++i)
            r.ReflectorTimesMs[i] = std::bit_cast<double>(kUnwrittenBits);
        run.FNeedStop = false;
        run.FMeasureSuccesful = false;
        meter.Start();
        meter.Pause();
        joiner.ClearCurrentPacket();
        run.FMode = TLSMode::lsmMeasure;
        meter.Start();
    }

    // What the controller's 50 ms timer does with the requests of the device path.
    void Timer()
    {
        if (run.FNeedStart) {
            run.FNeedStart = false;
            run.FMode = TLSMode::lsmIdle;
            if (window.IsBTConnectionActive())
                Start();
        }
        if (run.FNeedStop) {
            run.FNeedStop = false;
            run.FMode = TLSMode::lsmIdle;
            if (run.FMeasureSuccesful && run.currRes)
                Finish(std::move(run.currRes));
            run.FMeasureSuccesful = false;
        }
    }

    void Finish(std::unique_ptr<TLSResult> ARecord)
    {
        TLSResult &r = *ARecord;
        FUZZ_CHECK(std::isfinite(r.FinalTimeMs));
        for (int i = 0; i < r.SegmentCount(); ++i)
            FUZZ_CHECK(std::isfinite(r.ReflectorTimesMs[i]));
        TIniDocument doc;
        r.SaveToDocument(doc);
        TLSResult back;
        back.LoadFromDocument(TIniDocument::FromUtf8(doc.ToUtf8()), QStringLiteral("run.strc"));
        FUZZ_CHECK(back.ReflectorCount == r.ReflectorCount);
    }

    void CheckInvariants() const
    {
        FUZZ_CHECK(joiner.CurrentPacket().size() <= TPacketJoiner::MaxPendingChars);
        // The limit, the line just added and the "Data" of its pass.
        FUZZ_CHECK(window.LineCount() <= TDeviceLineInterpreter::MaxDebugLogLines + 2);
        if (const TLSResult *r = run.currRes.get()) {
            FUZZ_CHECK(run.FCurrReflectorIdx <= r->ReflectorCount);
            for (int i = r->SegmentCount(); i < TLSResult::MaxSegments; ++i)
                FUZZ_CHECK(IsUnwritten(r->ReflectorTimesMs[i]));
        }
    }

    TFakeClock clock;
    TFakeDialogService dialogs;
    TFakePassHost window;
    TLSSettings settings{QString()};
    TTimeMeter meter{clock};
    TReflectorIndicator indicator;
    TRunState run;
    TReflectorPassProcessor processor{run, settings, meter, indicator, window, window, window, dialogs, clock};
    TDeviceLineInterpreter interpreter{window, *this};
    TPacketJoiner joiner;
};

} // namespace

// The input is the device's byte stream. A byte FF (never part of UTF-8
// text) ends one notification, and the byte after it says what happens
// before the next one:
//   00 nothing more;     01 the run's timer serves the requests;
//   02 the link drops or comes back;   03 probe mode on or off;
//   04 "Старт" by the user;   05 the other decimal separator;
//   06..0F the computer's clock moves by (b - 5) * 4000 ms;
//   10..72 the settings' reflector count becomes 2 + (b - 10h);
//   73..7F the settings' time limit becomes (b - 74h) * 5000 ms;
//   80..FF the notification just sent, without line feeds, repeated and
//          cut to the joiner's cap + 1 + (b - 80h) * 16 bytes, comes again
//          as one notification.
// Input without FF is one notification of a run armed for 6 reflectors.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    static const QLocale point(QLocale::English, QLocale::UnitedStates);
    static const QLocale comma(QLocale::Russian, QLocale::Russia);
    bool commaLocale = false;
    QLocale::setDefault(point);

    TDevicePath path;
    path.settings.ReflectorCount = 6;
    path.Start();
    path.CheckInvariants();

    QByteArray last;
    size_t begin = 0;
    for (size_t i = 0; i <= ASize; ++i) {
        if (i < ASize && AData[i] != 0xFF)
            continue;
        last = QByteArray(reinterpret_cast<const char *>(AData + begin), qsizetype(i - begin));
        path.joiner.AppendReceivedText(last);
        path.CheckInvariants();
        if (i + 1 >= ASize)
            break;
        const uint8_t step = AData[++i];
        begin = i + 1;
        if (step == 0x01) {
            path.Timer();
        } else if (step == 0x02) {
            path.window.active = !path.window.active;
        } else if (step == 0x03) {
            path.window.probe = !path.window.probe;
        } else if (step == 0x04) {
            path.Start();
        } else if (step == 0x05) {
            commaLocale = !commaLocale;
            QLocale::setDefault(commaLocale ? comma : point);
        } else if (step <= 0x0F) {
            path.clock.Advance(qint64(step - 5) * 4000);
        } else if (step <= 0x72) {
            path.settings.ReflectorCount = TLSSettings::MinReflectorCount + (step - 0x10);
        } else if (step <= 0x7F) {
            path.settings.MaxWaitTimeMs = (int(step) - 0x74) * 5000;
        } else {
            // A device that never ends its line: the notification just sent,
            // without its line feeds, repeated to a length above the
            // joiner's cap. (Longer texts that do end are delivered like any
            // other and would only cost time here.)
            QByteArray line = last;
            line.replace('\n', QByteArray());
            if (!line.isEmpty()) {
                const qsizetype size = TPacketJoiner::MaxPendingChars + 1 + (qsizetype(step) - 0x80) * 16;
                path.joiner.AppendReceivedText(line.repeated(size / line.size() + 1).left(size));
            }
        }
        path.CheckInvariants();
    }
    path.Timer();
    path.CheckInvariants();
    return 0;
}
