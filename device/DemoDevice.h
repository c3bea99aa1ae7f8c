#pragma once

#include "device/CommandSender.h"
#include "device/IConnectionManager.h"
#include "device/IDeviceLink.h"
#include "device/PacketJoiner.h"

#include <QList>
#include <QString>

#include <memory>
#include <random>

class IClock;
class ITimer;

// A glide tester without hardware: it stands behind the same connection
// interface as the Bluetooth device, takes the same commands and answers in
// the same text, and plays the reflector passes of a ski gliding down a
// slope. Each armed run draws its own glide (start speed, friction, the
// reflectors' detection jitter) from a seeded generator, so runs differ as
// real ones do and a seed repeats them. It never connects to anything.
class TDemoDevice final : public IConnectionManager, private IDeviceLink
{
public:
    // The distance between two reflectors that the passes are played for
    // (the program's default layout), in metres.
    static constexpr double ReflectorSpacingM = 5.0;
    // The track ends after this many reflectors (a record holds at most as
    // many); an armed run then stays silent until it is stopped.
    static constexpr int TrackReflectors = 102;

    // AClock paces the sender's writes and gives the device's time stamps;
    // ACommandTimer becomes the sender's queue timer, AReplyTimer times the
    // device's answers and passes. Both timers are owned; AClock must
    // outlive the device.
    TDemoDevice(IClock &AClock, std::unique_ptr<ITimer> ACommandTimer, std::unique_ptr<ITimer> AReplyTimer,
                quint32 ASeed);
    ~TDemoDevice() override;
    TDemoDevice(const TDemoDevice &) = delete;
    TDemoDevice &operator=(const TDemoDevice &) = delete;

    // The name it shows where a device's name would be.
    static QString DeviceName();

    // IConnectionManager: connecting needs no search and no window.
    bool Execute(const QString &ADeviceNamePattern, const QString &AServiceUuid,
                 const QString &ATxCharacteristicUuid, const QString &ARxCharacteristicUuid) override;
    bool IsLinkActive() const override { return FConnected; }
    void SetShowDebugLog(bool) override {}
    TCommandSender &Sender() override { return FSender; }
    TPacketJoiner &Joiner() override { return FJoiner; }

    // The link goes as a switched-off device's would.
    void Disconnect();

    // A start command was taken and no stop since.
    bool IsArmed() const { return FArmed; }
    // The commands taken so far, without their end tag.
    const QStringList &Received() const { return FReceived; }

private:
    struct TReply
    {
        quint32 due = 0; // clock tick at which it is notified
        QString line;
        bool pass = false; // a reflector pass of the armed run
    };

    // IDeviceLink
    bool IsWritable() const override { return FConnected; }
    void WriteTx(const QByteArray &AValue) override;
    void RequestRxNotifications() override { FNotifying = true; }

    void TakeCommand(const QString &ACommand);
    void Arm();
    // The device time of the clock tick ATick, in ms.
    double DeviceTime(quint32 ATick) const;
    void Schedule(quint32 ADue, const QString &ALine, bool APass);
    void ReplyTimer();
    void StartReplyTimer();
    QString FluxReading(double ADeviceTime);

    IClock &FClock;
    std::unique_ptr<ITimer> FReplyTimer;
    TCommandSender FSender;
    TPacketJoiner FJoiner;
    std::mt19937 FRandom;
    QByteArray FPendingTx;
    QStringList FReceived;
    QList<TReply> FReplies; // in due order
    quint32 FDeviceTimeOffset = 0;
    bool FConnected = false;
    bool FNotifying = false;
    bool FArmed = false;
};
