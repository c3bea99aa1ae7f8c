#include "timing/RunController.h"

#include "base/AppError.h"
#include "base/ErrorDisplay.h"
#include "base/IClock.h"
#include "base/IDialogService.h"
#include "base/IFeedbackSignals.h"
#include "base/Named.h"
#include "base/ScopeExit.h"
#include "device/CommandSender.h"
#include "device/DeviceLineInterpreter.h"
#include "device/DeviceProtocol.h"
#include "device/IConnectionManager.h"
#include "device/PacketJoiner.h"
#include "storage/LSResult.h"
#include "storage/LSUtils.h"
#include "storage/SessionController.h"
#include "timing/ReflectorIndicator.h"
#include "timing/ReflectorPassProcessor.h"
#include "timing/TimeMeter.h"

#include <QTimer>

TRunController::TRunController(const TRunControllerServices &AServices, QObject *AParent)
    : QObject(AParent), FServices(AServices)
{
    FTimeMeter = std::make_unique<TTimeMeter>(FServices.Clock);
    FIndicator = std::make_unique<TReflectorIndicator>();
    connect(FIndicator.get(), &TReflectorIndicator::Changed, this, &TRunController::IndicatorChanged);
    IReflectorPassHost &host = *this;
    FPassProcessor = std::make_unique<TReflectorPassProcessor>(FRun, FServices.Settings, *FTimeMeter, *FIndicator, host,
                                                               FServices.DebugLog, FServices.Signals, FServices.Dialogs,
                                                               FServices.Clock);
    IDeviceLineSink &sink = *this;
    FLineInterpreter = std::make_unique<TDeviceLineInterpreter>(FServices.DebugLog, sink);

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(50);
    tmUpdateForm = Named(new QTimer(this), "tmUpdateForm");
    tmUpdateForm->setInterval(300);
    tmProbe = Named(new QTimer(this), "tmProbe");
    tmProbe->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TRunController::Timer1Timer);
    connect(tmUpdateForm, &QTimer::timeout, this, &TRunController::tmUpdateFormTimer);
    connect(tmProbe, &QTimer::timeout, this, &TRunController::tmProbeTimer);
}

TRunController::~TRunController()
{
    Timer1->stop();
    // The manager detaches itself from the link before the rest goes.
    FConnection.reset();
    FLineInterpreter.reset();
    FPassProcessor.reset();
}

// ---------------------------------------------------------------------------
// The link

bool TRunController::IsBTConnectionActive()
{
    return FConnection && FConnection->IsLinkActive();
}

bool TRunController::EnsureBTConnection()
{
    if (IsBTConnectionActive())
        return true;
    OpenBTConnection();
    return false;
}

bool TRunController::OpenBTConnection()
{
    if (!FConnection) {
        if (!FServices.MakeConnection)
            return false;
        FConnection = FServices.MakeConnection();
        if (!FConnection)
            return false;
        FConnection->OnConnect = [this] { ble1Connect(); };
        FConnection->OnDisconnect = [this] { ble1Disconnect(); };
        FConnection->SetShowDebugLog(FShowDebugLog);
    }
    FConnecting = true;
    TScopeExit done([this] { FConnecting = false; });
    FConnection->Execute(TDeviceProtocol::DeviceNamePattern, TDeviceProtocol::ServiceUuid,
                         TDeviceProtocol::TxCharacteristicUuid, TDeviceProtocol::RxCharacteristicUuid);
    FConnection->Joiner().SetOnBTValue([this](const QString &AValue) { OnBTData(AValue); });
    FConnection->Sender().SetTxCommandEndTag(TDeviceProtocol::TxCommandEndTag);
    FConnection->Joiner().SetRxCommandEndTag(TDeviceProtocol::RxCommandEndTag);
    return false;
}

void TRunController::SetShowDebugLog(bool AShow)
{
    FShowDebugLog = AShow;
    // A manager made before shows its discovery log from its next opening.
    if (FConnection)
        FConnection->SetShowDebugLog(AShow);
}

bool TRunController::SendInProgress() const
{
    return FConnection && FConnection->Sender().IsSending();
}

void TRunController::SendBTCommand(const QString &ACommand)
{
    if (FConnection)
        FConnection->Sender().SendCommand(ACommand);
}

void TRunController::SendBTCommandAsync(const QString &ACommand)
{
    if (FConnection)
        FConnection->Sender().SendCommandAsync(ACommand);
}

void TRunController::UpdateFormAsync()
{
    emit LinkChanged();
    FAsyncUpdateCounter = 10;
    tmUpdateForm->start();
}

void TRunController::tmUpdateFormTimer()
{
    emit LinkChanged();
    --FAsyncUpdateCounter;
    if (FAsyncUpdateCounter <= 0)
        tmUpdateForm->stop();
}

void TRunController::btConnectClick()
{
    FServices.Errors.Guard([this] {
        EnsureBTConnection();
        emit LinkChanged();
    });
}

void TRunController::ble1Connect()
{
    // The stop that Timer1 then makes sends "STOP", the first command after
    // a connection, which also switches the device's notifications on.
    FRun.FNeedStop = true;
    UpdateFormAsync();
}

void TRunController::ble1Disconnect()
{
    FServices.Errors.Guard([this] {
        FServices.Signals.PlayBeepError();
        Stop(true);
    });
    UpdateFormAsync();
}

// ---------------------------------------------------------------------------
// The run

void TRunController::CheckBeforeStart()
{
    if (!IsBTConnectionActive()) {
        FServices.Signals.PlayBeepError();
        EnsureBTConnection();
        throw ESilentAbort();
    }
    FServices.Sessions.CheckBeforeStart();
}

void TRunController::btStartClick()
{
    FServices.Errors.Guard([this] {
        FServices.Signals.PlayBeep2();
        Stop(false);
        CheckBeforeStart();
        Start();
    });
}

void TRunController::btStopClick()
{
    FServices.Errors.Guard([this] {
        FServices.Signals.PlayBeep2();
        Stop(true);
    });
}

void TRunController::Start()
{
    TScopeExit refresh([this] { emit LinkChanged(); });

    FRun.FMode = TLSMode::lsmIdle;
    FRun.FCurrReflectorIdx = 0;
    FRun.FMeasureStart = FServices.Clock.TickMs();
    if (!IsBTConnectionActive())
        return;
    // The run's record comes first: its reflector count, not the settings',
    // sizes the indicator and ends the run.
    FRun.currRes = FServices.Sessions.NewResult();
    emit ShowProgress(true);
    BuildReflectorIndicator();
    try {
        FRun.FNeedStop = false;
        FRun.FMeasureSuccesful = false;
        // Lines that arrive while the start command goes out are ignored.
        FTimeMeter->Start();
        FTimeMeter->Pause();
        emit LockSession(true);
        FConnection->Joiner().ClearCurrentPacket();
        FRun.FSendingStart = true;
        TScopeExit sent([this] { FRun.FSendingStart = false; });
        SendBTCommand(TDeviceProtocol::StartCommand(FServices.Settings));
        FRun.FMode = TLSMode::lsmMeasure;
        FTimeMeter->Start();
    } catch (...) {
        // The controls stay locked until the next stop or start; only the
        // circles and the result go.
        emit ShowProgress(false);
        emit HideResult();
        FServices.Signals.PlayBeepError();
        throw;
    }
}

void TRunController::Stop(bool ASendSopCommand)
{
    TScopeExit refresh([this] { emit LinkChanged(); });

    FRun.FMode = TLSMode::lsmIdle;
    if (ASendSopCommand && IsBTConnectionActive()) {
        SendBTCommand(TDeviceProtocol::StopCommand);
        FServices.Clock.SleepMs(200);
    }
    emit LockSession(false);
    emit ShowProgress(false);
}

void TRunController::Timer1Timer()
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
        FServices.Errors.Guard([this] {
            if (FRun.FMeasureSuccesful) {
                Stop(false); // "STOP" is already queued
            } else {
                FServices.Signals.PlayBeep2();
                Stop(true);
            }
        });
        // Also after a failed stop: the run is named, or dropped, here.
        FServices.Errors.Guard([this] {
            TScopeExit clearSuccess([this] { FRun.FMeasureSuccesful = false; });
            if (FRun.FMeasureSuccesful && FRun.currRes)
                FServices.Sessions.DoFinish(std::move(FRun.currRes));
        });
    }
}

// ---------------------------------------------------------------------------
// Debug functions

void TRunController::btStateClick()
{
    FServices.Errors.Guard([this] {
        if (EnsureBTConnection())
            SendBTCommand(TDeviceProtocol::StateCommand);
    });
}

void TRunController::SetProbe(bool AOn)
{
    FProbe = AOn;
    if (AOn)
        tmProbe->start();
    else
        tmProbe->stop();
}

void TRunController::tmProbeTimer()
{
    // A tick while the connection window it opened is still shown, or
    // during a pause of a send, waits.
    if (FConnecting || SendInProgress())
        return;
    FServices.Errors.Guard([this] {
        if (EnsureBTConnection())
            SendBTCommand(TDeviceProtocol::ProbeCommand);
    });
}

// ---------------------------------------------------------------------------
// The device's text and reflector passes

void TRunController::OnBTData(const QString &AValue)
{
    FServices.Errors.Guard([&] { FLineInterpreter->OnBTData(AValue); });
}

void TRunController::OnSensorData(double ADeviceTime, double AFluxValue)
{
    FPassProcessor->OnSensorData(ADeviceTime, AFluxValue);
}

void TRunController::OnDeviceButton()
{
    // A press while the start command goes out stops that run rather than
    // starting it again. Timer1 serves the request.
    if (FRun.FMode != TLSMode::lsmIdle || FRun.FSendingStart)
        FRun.FNeedStop = true;
    else
        FRun.FNeedStart = true;
}

void TRunController::OnDeviceError(const QString &ALine)
{
    FServices.Dialogs.MessageDialogAsync(TDeviceLineInterpreter::DeviceErrorMessage(ALine), TMsgDlgType::mtInformation,
                                         TMsgDlgButtons::mbOK);
}

void TRunController::RegisterReflectorPass(double ADeviceTime)
{
    FPassProcessor->RegisterReflectorPass(ADeviceTime);
}

void TRunController::SetIndicatorArea(const QSize &ASize)
{
    FIndicatorArea = ASize;
    // The circles follow the chart's size; the passed ones stay marked.
    if (!FIndicator->Circles().isEmpty()) {
        BuildReflectorIndicator();
        MarkReflectorPassed(FRun.FCurrReflectorIdx - 1);
    }
}

void TRunController::BuildReflectorIndicator()
{
    // One circle per reflector of the run in progress; a count changed in
    // the settings meanwhile shows from the next run.
    const int count = FRun.currRes ? FRun.currRes->ReflectorCount : FServices.Settings.ReflectorCount;
    FIndicator->BuildReflectorIndicator(FIndicatorArea.width(), FIndicatorArea.height(), count);
}

void TRunController::MarkReflectorPassed(int AIndex)
{
    FIndicator->MarkReflectorPassed(AIndex);
}

void TRunController::ShowFinalTime(double ATimeMs)
{
    emit FinalTime(ATimeMs);
}

bool TRunController::IsProbeChecked()
{
    return FProbe;
}

void TRunController::SetResultIndicatorText(const QString &AText)
{
    emit ResultText(AText);
}
