// The main window's run routines: the Bluetooth link, arming and stopping a
// run, the device's text and the reflector passes as the window shows them.
// The passes are worked out by TReflectorPassProcessor and the device's
// lines by TDeviceLineInterpreter; these routines join them to the window.
#include "app/KorvaneFmA.h"
#include "ui_KorvaneFmA.h"

#include "base/ScopeExit.h"
#include "device/CommandSender.h"
#include "device/DeviceLineInterpreter.h"
#include "device/DeviceProtocol.h"
#include "device/IConnectionManager.h"
#include "device/PacketJoiner.h"
#include "storage/LSUtils.h"
#include "timing/IClock.h"
#include "timing/ReflectorIndicator.h"
#include "timing/ReflectorPassProcessor.h"
#include "timing/TimeMeter.h"
#include "view/ReflectorIndicatorPanel.h"



bool TfmKorvane::IsBTConnectionActive()
{
    return FfmDeviceConnect && FfmDeviceConnect->IsLinkActive();
}

bool TfmKorvane::EnsureBTConnection()
{
    if (IsBTConnectionActive())
        return true;
    OpenBTConnection();
    return false;
}

bool TfmKorvane::OpenBTConnection()
{
    if (!FfmDeviceConnect) {
        if (!FEnv.MakeConnection)
            return false;
        FfmDeviceConnect = FEnv.MakeConnection();
        if (!FfmDeviceConnect)
            return false;
        FfmDeviceConnect->OnConnect = [this] { ble1Connect(); };
        FfmDeviceConnect->OnDisconnect = [this] { ble1Disconnect(); };
        FfmDeviceConnect->SetShowDebugLog(!ui->m1->isHidden());
    }
    FConnecting = true;
    TScopeExit done([this] { FConnecting = false; });
    FfmDeviceConnect->Execute(TDeviceProtocol::DeviceNamePattern, TDeviceProtocol::ServiceUuid,
                              TDeviceProtocol::TxCharacteristicUuid, TDeviceProtocol::RxCharacteristicUuid);
    FfmDeviceConnect->Joiner().SetOnBTValue([this](const QString &AValue) { OnBTData(AValue); });
    FfmDeviceConnect->Sender().SetTxCommandEndTag(TDeviceProtocol::TxCommandEndTag);
    FfmDeviceConnect->Joiner().SetRxCommandEndTag(TDeviceProtocol::RxCommandEndTag);
    return false;
}

void TfmKorvane::btConnectClick()
{
    FErrors.Guard([this] {
        EnsureBTConnection();
        UpdateForm();
    });
}

void TfmKorvane::btStartClick()
{
    FErrors.Guard([this] {
        PlayBeep2();
        Stop(false);
        CheckBeforeStart();
        Start();
    });
}

void TfmKorvane::btStopClick()
{
    FErrors.Guard([this] {
        PlayBeep2();
        Stop(true);
    });
}

void TfmKorvane::Start()
{
    TScopeExit refresh([this] { UpdateForm(); });

    FRun.FMode = TLSMode::lsmIdle;
    FRun.FCurrReflectorIdx = 0;
    FRun.FMeasureStart = FEnv.Clock->TickMs();
    if (!IsBTConnectionActive())
        return;
    // The run's record comes first: its reflector count, not the settings',
    // sizes the indicator and ends the run.
    FRun.currRes = NewResult();
    ui->pnlIndicator->show();
    ui->pnlIndicator->raise();
    BuildReflectorIndicator();
    try {
        FRun.FNeedStop = false;
        FRun.FMeasureSuccesful = false;
        // Lines that arrive while the start command goes out are ignored.
        FTimeMeter->Start();
        FTimeMeter->Pause();
        ui->cbSession->setEnabled(false);
        ui->eName->setEnabled(false);
        ui->btSession->setEnabled(false);
        FfmDeviceConnect->Joiner().ClearCurrentPacket();
        FRun.FSendingStart = true;
        TScopeExit sent([this] { FRun.FSendingStart = false; });
        SendBTCommand(TDeviceProtocol::StartCommand(*FSettings));
        FRun.FMode = TLSMode::lsmMeasure;
        FTimeMeter->Start();
    } catch (...) {
        ui->pnlIndicator->hide();
        HideResultIndicator();
        PlayBeepError();
        throw;
    }
}

void TfmKorvane::Stop(bool ASendSopCommand)
{
    TScopeExit refresh([this] { UpdateForm(); });

    FRun.FMode = TLSMode::lsmIdle;
    if (ASendSopCommand && IsBTConnectionActive()) {
        SendBTCommand(TDeviceProtocol::StopCommand);
        FEnv.Clock->SleepMs(200);
    }
    ui->eName->setEnabled(true);
    ui->cbSession->setEnabled(true);
    ui->btSession->setEnabled(true);
    ui->pnlIndicator->hide();
}

bool TfmKorvane::SendInProgress() const
{
    return FfmDeviceConnect && FfmDeviceConnect->Sender().IsSending();
}

void TfmKorvane::Timer1Timer()
{
    // A tick that comes during a pause of a send waits for the next one: no
    // run is started or stopped in the middle of a command.
    if (SendInProgress())
        return;
    // A start request is served before a stop request of the same tick.
    if (FRun.FNeedStart) {
        FRun.FNeedStart = false;
        btStartClick();
    }
    if (FRun.FNeedStop) {
        FRun.FNeedStop = false;
        FErrors.Guard([this] {
            if (FRun.FMeasureSuccesful) {
                Stop(false); // "STOP" is already queued
            } else {
                PlayBeep2();
                Stop(true);
            }
        });
        // Also after a failed stop: the run is named, or dropped, here.
        FErrors.Guard([this] { DoFinish(); });
    }
}

void TfmKorvane::ble1Connect()
{
    // The stop that Timer1 then makes sends "STOP", the first command after
    // a connection, which also switches the device's notifications on.
    FRun.FNeedStop = true;
    UpdateFormAsync();
}

void TfmKorvane::ble1Disconnect()
{
    FErrors.Guard([this] {
        PlayBeepError();
        Stop(true);
    });
    UpdateFormAsync();
}

void TfmKorvane::btStateClick()
{
    FErrors.Guard([this] {
        if (EnsureBTConnection())
            SendBTCommand(TDeviceProtocol::StateCommand);
    });
}

void TfmKorvane::chkProbeChange()
{
    const bool on = ui->chkProbe->isChecked();
    if (on)
        tmProbe->start();
    else
        tmProbe->stop();
    ui->pnlResultIndicator->setVisible(on);
    if (on)
        ui->pnlResultIndicator->raise();
    ui->lResultIndicator->clear();
}

void TfmKorvane::tmProbeTimer()
{
    // A tick while the connection window it opened is still shown, or
    // during a pause of a send, waits.
    if (FConnecting || SendInProgress())
        return;
    FErrors.Guard([this] {
        if (EnsureBTConnection())
            SendBTCommand(TDeviceProtocol::ProbeCommand);
    });
}

void TfmKorvane::SendBTCommand(const QString &ACommand)
{
    if (FfmDeviceConnect)
        FfmDeviceConnect->Sender().SendCommand(ACommand);
}

void TfmKorvane::SendBTCommandAsync(const QString &ACommand)
{
    if (FfmDeviceConnect)
        FfmDeviceConnect->Sender().SendCommandAsync(ACommand);
}

// ---------------------------------------------------------------------------
// The device's text and reflector passes

void TfmKorvane::OnBTData(const QString &AValue)
{
    FErrors.Guard([&] { FLineInterpreter->OnBTData(AValue); });
}

void TfmKorvane::OnSensorData(double ADeviceTime, double AFluxValue)
{
    FPassProcessor->OnSensorData(ADeviceTime, AFluxValue);
}

void TfmKorvane::RegisterReflectorPass(double ADeviceTime)
{
    FPassProcessor->RegisterReflectorPass(ADeviceTime);
}

void TfmKorvane::BuildReflectorIndicator()
{
    // One circle per reflector of the run in progress; a count changed in
    // the settings meanwhile shows from the next run.
    if (FRun.currRes)
        FIndicator->BuildReflectorIndicator(ui->Chart1->width(), ui->Chart1->height(), FRun.currRes->ReflectorCount);
    else if (FSettings)
        FIndicator->BuildReflectorIndicator(ui->Chart1->width(), ui->Chart1->height(), FSettings->ReflectorCount);
}

void TfmKorvane::MarkReflectorPassed(int AIndex)
{
    FIndicator->MarkReflectorPassed(AIndex);
}

void TfmKorvane::IndicatorChanged()
{
    QList<TReflectorIndicatorPanel::TCircle> circles;
    for (const TReflectorIndicator::TCircle &c : FIndicator->Circles())
        circles.append({c.Bounds, QColor::fromRgba(c.Fill)});
    ui->pnlIndicator->setGeometry(FIndicator->PanelBounds());
    ui->pnlIndicator->SetCircles(circles);
}

bool TfmKorvane::IsProbeChecked()
{
    return ui->chkProbe->isChecked();
}

void TfmKorvane::SetResultIndicatorText(const QString &AText)
{
    ui->lResultIndicator->setText(AText);
}
