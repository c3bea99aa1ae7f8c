/*
 * Stands in for the device link in tests. Writes to TX and requests for RX notifications land in
 * Air, stamped with the fake clock's time, while the command sender and packet joiner it holds are
 * the real ones. The test drives the link through Connect, Disconnect and Notify, and connecting
 * resets the sender's notification state and drops any half-joined packet. Commands and Writes
 * read Air back, so checks can look at what went out and when.
 */
#pragma once

#include "FakeClock.h"
#include "ManualTimer.h"

#include "base/AppError.h"
#include "device/CommandSender.h"
#include "device/IConnectionManager.h"
#include "device/IDeviceLink.h"
#include "device/PacketJoiner.h"

#include <QList>

// A connection manager on the air of the test: it records every write and
// notification request with the fake clock's time, and lets the test
// connect, disconnect and notify text.
class TFakeConnectionManager final : public IConnectionManager, public IDeviceLink
{
public:
    struct TAirEvent
    {
        quint32 at = 0;
        bool notificationRequest = false;
        QByteArray value; // a write to TX
    };

    // FTimer is declared before FSender, so it is made before the sender takes ownership of it
    // through the unique_ptr; reordering those members would hand the sender an unset pointer.
    explicit TFakeConnectionManager(TFakeClock &AClock)
        : FClock(AClock),
          FTimer(new TManualTimer(AClock)),
          FSender(*this, AClock, std::unique_ptr<ITimer>(FTimer))
    {
    }

    // IConnectionManager
    bool Execute(const QString &ADeviceNamePattern, const QString &AServiceUuid, const QString &ATx,
                 const QString &ARx) override
    {
        ++ExecuteCount;
        Patterns = QStringList{ADeviceNamePattern, AServiceUuid, ATx, ARx};
        // Connects at once only when ConnectOnExecute is set, and returns that same flag as the
        // call's result.
        if (ConnectOnExecute)
            Connect();
        return ConnectOnExecute;
    }
    bool IsLinkActive() const override { return FConnected; }
    void SetShowDebugLog(bool AShow) override { ShowDebugLog = AShow; }
    TCommandSender &Sender() override { return FSender; }
    TPacketJoiner &Joiner() override { return FJoiner; }

    // IDeviceLink
    bool IsWritable() const override { return FConnected; }
    void WriteTx(const QByteArray &AValue) override
    {
        // With FailWrites set, the write throws and nothing is recorded in Air.
        if (FailWrites)
            throw EAppError(QStringLiteral("Запись не удалась"));
        Air.append({FClock.TickMs(), false, AValue});
    }
    void RequestRxNotifications() override { Air.append({FClock.TickMs(), true, {}}); }

    // The test's hands on the link.
    void Connect()
    {
        FConnected = true;
        FSender.ResetRxNotification();
        FJoiner.ClearCurrentPacket();
        if (OnConnect)
            OnConnect();
    }
    void Disconnect()
    {
        // Unlike Connect, this leaves the joiner's current packet as it is.
        FConnected = false;
        FSender.ResetRxNotification();
        if (OnDisconnect)
            OnDisconnect();
    }
    void Notify(const QByteArray &AValue) { FJoiner.AppendReceivedText(AValue); }
    TManualTimer &CommandTimer() { return *FTimer; }

    // The writes joined back into the commands they carried, in order.
    QStringList Commands() const
    {
        QStringList list;
        QString pending;
        for (const TAirEvent &e : Air) {
            if (e.notificationRequest)
                continue;
            pending += QString::fromUtf8(e.value);
            // A write ending in a carriage return closes a command: writes "ST" then "ART\r" give
            // "START". Text left without one at the end is listed as it stands.
            if (pending.endsWith(QLatin1Char('\r'))) {
                list.append(pending.chopped(1));
                pending.clear();
            }
        }
        if (!pending.isEmpty())
            list.append(pending);
        return list;
    }
    QList<TAirEvent> Writes() const
    {
        QList<TAirEvent> list;
        for (const TAirEvent &e : Air)
            if (!e.notificationRequest)
                list.append(e);
        return list;
    }

    QList<TAirEvent> Air;
    QStringList Patterns;
    int ExecuteCount = 0;
    bool ConnectOnExecute = false;
    bool ShowDebugLog = false;
    bool FailWrites = false;

private:
    TFakeClock &FClock;
    TManualTimer *FTimer; // owned by the sender
    TCommandSender FSender;
    TPacketJoiner FJoiner;
    bool FConnected = false;
};
