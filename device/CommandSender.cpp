/*
 * Sends command text to the link as paced UTF-8 pieces, either at once (SendCommand) or through a
 * queue that the timer drains one command per tick (tmCommandAsyncTimer). FSending marks a send
 * whose writes and pauses are under way, so a tick that arrives during a pause waits instead of
 * starting another send. The request for RX notifications is made once, before the first write
 * after a reset.
 */
#include "device/CommandSender.h"

#include "base/ScopeExit.h"

#include "device/DeviceProtocol.h"
#include "device/IDeviceLink.h"
#include "base/IClock.h"
#include "base/ITimer.h"

TCommandSender::TCommandSender(IDeviceLink &ALink, IClock &AClock, std::unique_ptr<ITimer> ATimer)
    : FLink(ALink), FClock(AClock), FTimer(std::move(ATimer)), FTxCommandEndTag(TDeviceProtocol::TxCommandEndTag)
{
    FTimer->SetInterval(TDeviceProtocol::AsyncCommandIntervalMs);
    FTimer->SetOnTimer([this] { tmCommandAsyncTimer(); });
}

TCommandSender::~TCommandSender()
{
    // Stopping the timer and clearing its handler means no tick can reach the sender once it is
    // gone.
    FTimer->Stop();
    FTimer->SetOnTimer({});
}

void TCommandSender::SendCommand(const QString &ACommand)
{
    if (!FLink.IsWritable())
        return;
    // A "STOP" still queued (the one a finish queues) would disarm the run
    // this command arms.
    if (TDeviceProtocol::IsStartCommand(ACommand)) {
        FAsyncCmdQueue.removeAll(TDeviceProtocol::StopCommand);
        if (FAsyncCmdQueue.isEmpty())
            FTimer->Stop();
    }
    // The flag is restored on every exit rather than cleared. A send started inside another send's
    // pause therefore leaves the outer send still marked.
    const bool wasSending = FSending;
    FSending = true;
    TScopeExit sent([this, wasSending] { FSending = wasSending; });

    if (!FRxNotificationSet) {
        FLink.RequestRxNotifications();
        FClock.SleepMs(TDeviceProtocol::RxNotificationPauseMs);
        // The flag is set only after the pause, so a failed or interrupted request is tried again
        // on the next send.
        FRxNotificationSet = true;
    }
    QString text = ACommand + FTxCommandEndTag;
    while (!text.isEmpty()) {
        // With a limit of 20, a 45-unit text leaves as 20, 20 and 5. The count > 1 guard keeps
        // each piece at least one unit, so the loop always moves forward.
        qsizetype count = qMin<qsizetype>(text.size(), TDeviceProtocol::MaxWriteChars);
        // A character outside the BMP is two UTF-16 units; cutting between
        // them would put invalid UTF-8 on the air.
        if (count < text.size() && count > 1 && text[count - 1].isHighSurrogate())
            --count;
        const QString piece = text.left(count);
        text.remove(0, count);
        FLink.WriteTx(piece.toUtf8());
        FClock.SleepMs(TDeviceProtocol::WritePauseMs);
    }
}

void TCommandSender::SendCommandAsync(const QString &ACommand)
{
    FAsyncCmdQueue.append(ACommand);
    FTimer->Start();
}

void TCommandSender::tmCommandAsyncTimer()
{
    if (IsSending())
        return;
    // If the link is not writable, SendCommand returns without sending, but the command has
    // already been taken off the queue.
    if (!FAsyncCmdQueue.isEmpty())
        SendCommand(FAsyncCmdQueue.takeFirst());
    if (FAsyncCmdQueue.isEmpty())
        FTimer->Stop();
}
