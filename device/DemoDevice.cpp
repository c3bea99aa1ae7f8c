#include "device/DemoDevice.h"

#include "base/IClock.h"
#include "base/ITimer.h"
#include "device/DeviceProtocol.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// The slope of a glide-test track and what the air takes; the friction of
// the ski is drawn per run around FrictionMean.
constexpr double Gravity = 9.81;
constexpr double SlopeRad = 6.0 * 3.14159265358979 / 180.0;
constexpr double FrictionMean = 0.045;
constexpr double FrictionSpread = 0.0015;
constexpr double DragPerM = 0.004; // air drag as deceleration per (m/s)^2
constexpr double StepS = 0.0005;   // integration step of the glide

// How long the tester takes from the start command to the first reflector.
constexpr int FirstPassMinMs = 1200;
constexpr int FirstPassMaxMs = 2400;
// How soon the device answers a probe or state request.
constexpr int AnswerDelayMs = 40;

} // namespace

TDemoDevice::TDemoDevice(IClock &AClock, std::unique_ptr<ITimer> ACommandTimer, std::unique_ptr<ITimer> AReplyTimer,
                         quint32 ASeed)
    : FClock(AClock), FReplyTimer(std::move(AReplyTimer)), FSender(*this, AClock, std::move(ACommandTimer)),
      FRandom(ASeed)
{
    // The device's own clock runs since it was switched on, long before.
    FDeviceTimeOffset = std::uniform_int_distribution<quint32>(60000, 900000)(FRandom);
    FReplyTimer->SetOnTimer([this] { ReplyTimer(); });
}

TDemoDevice::~TDemoDevice()
{
    FReplyTimer->Stop();
    FReplyTimer->SetOnTimer({});
}

QString TDemoDevice::DeviceName()
{
    return QCoreApplication::translate("DemoDevice", "Демо-устройство");
}

bool TDemoDevice::Execute(const QString &, const QString &, const QString &, const QString &)
{
    if (!FConnected) {
        FConnected = true;
        FNotifying = false;
        FSender.ResetRxNotification();
        FJoiner.ClearCurrentPacket();
        if (OnConnect)
            OnConnect();
    }
    return true;
}

void TDemoDevice::Disconnect()
{
    if (!FConnected)
        return;
    FConnected = false;
    FNotifying = false;
    FArmed = false;
    FReplies.clear();
    FReplyTimer->Stop();
    FPendingTx.clear();
    FSender.ResetRxNotification();
    if (OnDisconnect)
        OnDisconnect();
}

void TDemoDevice::WriteTx(const QByteArray &AValue)
{
    // Commands come cut into writes; each ends with the command end tag.
    FPendingTx += AValue;
    const QByteArray tag = TDeviceProtocol::TxCommandEndTag.toUtf8();
    qsizetype end;
    while ((end = FPendingTx.indexOf(tag)) >= 0) {
        const QString command = QString::fromUtf8(FPendingTx.left(end)).trimmed();
        FPendingTx.remove(0, end + tag.size());
        TakeCommand(command);
    }
}

void TDemoDevice::TakeCommand(const QString &ACommand)
{
    FReceived.append(ACommand);
    const quint32 now = FClock.TickMs();
    if (TDeviceProtocol::IsStartCommand(ACommand)) {
        Arm();
    } else if (ACommand == TDeviceProtocol::StopCommand) {
        // Passes not yet played are dropped; answers still go out.
        FArmed = false;
        FReplies.removeIf([](const TReply &R) { return R.pass; });
        if (FReplies.isEmpty())
            FReplyTimer->Stop();
    } else if (ACommand == TDeviceProtocol::ProbeCommand) {
        const quint32 due = now + AnswerDelayMs;
        Schedule(due, FluxReading(DeviceTime(due)), false);
    } else if (ACommand == TDeviceProtocol::StateCommand) {
        Schedule(now + AnswerDelayMs, FArmed ? QStringLiteral("#STATE:DEMO,ARMED") : QStringLiteral("#STATE:DEMO,IDLE"),
                 false);
    }
}

void TDemoDevice::Arm()
{
    // A new start replaces the passes of a run still being played.
    FReplies.removeIf([](const TReply &R) { return R.pass; });
    FArmed = true;

    // The glide of this run: the speed at the first reflector, and the
    // friction of the ski on this run's snow.
    std::uniform_real_distribution<double> startSpeed(2.85, 3.0);
    std::normal_distribution<double> friction(FrictionMean, FrictionSpread);
    std::normal_distribution<double> detection(0.0, 1.5); // ms, the reflector's edge
    double v = startSpeed(FRandom);
    const double mu = std::clamp(friction(FRandom), 0.02, 0.08);
    const double slopeAcc = Gravity * (std::sin(SlopeRad) - mu * std::cos(SlopeRad));

    const quint32 first = FClock.TickMs()
                          + quint32(std::uniform_int_distribution<int>(FirstPassMinMs, FirstPassMaxMs)(FRandom));
    double elapsedS = 0;
    for (int k = 0; k < TrackReflectors; ++k) {
        if (k > 0) {
            // One spacing further down the slope, step by step.
            double x = 0;
            while (x < ReflectorSpacingM) {
                const double a = slopeAcc - DragPerM * v * v;
                x += v * StepS + 0.5 * a * StepS * StepS;
                v = std::max(0.3, v + a * StepS);
                elapsedS += StepS;
            }
        }
        const double jitter = k > 0 ? detection(FRandom) : 0.0;
        const quint32 due = first + quint32(std::lround(std::max(0.0, elapsedS * 1000.0 + jitter)));
        Schedule(due, FluxReading(DeviceTime(due)), true);
    }
}

double TDemoDevice::DeviceTime(quint32 ATick) const
{
    return double(quint32(ATick + FDeviceTimeOffset));
}

QString TDemoDevice::FluxReading(double ADeviceTime)
{
    // A data line: the device's time stamp, a non-zero reading, the flux.
    const int flux = std::uniform_int_distribution<int>(2400, 6200)(FRandom);
    return QStringLiteral("%1,1,%2").arg(qint64(ADeviceTime)).arg(flux);
}

void TDemoDevice::Schedule(quint32 ADue, const QString &ALine, bool APass)
{
    auto at = std::find_if(FReplies.begin(), FReplies.end(),
                           [ADue](const TReply &R) { return qint32(R.due - ADue) > 0; });
    FReplies.insert(at, TReply{ADue, ALine, APass});
    StartReplyTimer();
}

void TDemoDevice::StartReplyTimer()
{
    FReplyTimer->Stop();
    if (FReplies.isEmpty())
        return;
    const qint32 wait = qint32(FReplies.first().due - FClock.TickMs());
    FReplyTimer->SetInterval(std::max(0, wait));
    FReplyTimer->Start();
}

void TDemoDevice::ReplyTimer()
{
    FReplyTimer->Stop();
    const quint32 now = FClock.TickMs();
    // Everything due goes out now, oldest first; the device speaks only
    // after the program asked for its notifications.
    while (!FReplies.isEmpty() && qint32(FReplies.first().due - now) <= 0) {
        const TReply reply = FReplies.takeFirst();
        if (FConnected && FNotifying)
            FJoiner.AppendReceivedText((reply.line + TDeviceProtocol::RxCommandEndTag).toUtf8());
    }
    StartReplyTimer();
}
