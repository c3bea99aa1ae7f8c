#pragma once

#include "device/IDeviceLineSink.h"
#include "timing/IReflectorPassHost.h"
#include "timing/LSMode.h"
#include "timing/RunState.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class IClock;
class IConnectionManager;
class IDebugLog;
class IDialogService;
class IFeedbackSignals;
class QTimer;
class TDeviceLineInterpreter;
class TErrorDisplay;
class TLSSettings;
class TReflectorIndicator;
class TReflectorPassProcessor;
class TSessionController;
class TTimeMeter;

// What the run controller works with. Every reference must outlive it.
struct TRunControllerServices
{
    IClock &Clock;
    IDialogService &Dialogs;
    IFeedbackSignals &Signals;
    TErrorDisplay &Errors;
    TLSSettings &Settings;
    // The session that a finished run is named in and saved to.
    TSessionController &Sessions;
    // The hidden debug memo: received lines and passes.
    IDebugLog &DebugLog;
    // Makes the connection manager on the first connect; without it (or
    // when it makes none) the controller cannot connect.
    std::function<std::unique_ptr<IConnectionManager>()> MakeConnection;
};

// The run: the link to the device, arming and stopping a run, the requests
// that device events raise and the 50 ms timer that serves them, probe mode
// and the "State?" query, the device's text and the reflector passes, and
// the stopwatch. It owns the run state and is its one writer (with the pass
// processor it owns). The window shows what its signals say.
class TRunController : public QObject, private IReflectorPassHost, private IDeviceLineSink
{
    Q_OBJECT

public:
    explicit TRunController(const TRunControllerServices &AServices, QObject *AParent = nullptr);
    ~TRunController() override;

    // The link.
    bool IsBTConnectionActive() override;
    bool EnsureBTConnection();
    bool OpenBTConnection();
    IConnectionManager *Connection() const { return FConnection.get(); }
    // The connection window shows its discovery log (debug mode).
    void SetShowDebugLog(bool AShow);
    // A command is going out to the device; the timers wait for its end.
    bool SendInProgress() const;
    void SendBTCommand(const QString &ACommand);
    void SendBTCommandAsync(const QString &ACommand) override;

    // The run.
    void Start();
    void Stop(bool ASendSopCommand);
    void CheckBeforeStart();
    const TRunState &Run() const { return FRun; }
    TLSMode Mode() const { return FRun.FMode; }
    const TTimeMeter &TimeMeter() const { return *FTimeMeter; }

    // The device's text and reflector passes.
    void OnBTData(const QString &AValue);
    void OnSensorData(double ADeviceTime, double AFluxValue) override;
    void RegisterReflectorPass(double ADeviceTime);

    // The progress circles, laid out for the chart area's size.
    const TReflectorIndicator &Indicator() const { return *FIndicator; }
    void SetIndicatorArea(const QSize &ASize);
    void BuildReflectorIndicator();
    void MarkReflectorPassed(int AIndex);

    // Probe mode (the debug check box "Замеры").
    void SetProbe(bool AOn);
    bool Probe() const { return FProbe; }

    // The window state that follows the link: refreshed now and ten more
    // times at 300 ms.
    void UpdateFormAsync();
    int AsyncUpdateCounter() const { return FAsyncUpdateCounter; }

    // Handlers named after their components.
    void btConnectClick();
    void btStartClick();
    void btStopClick();
    void btStateClick();
    void Timer1Timer();
    void tmProbeTimer();
    void tmUpdateFormTimer();
    void ble1Connect();
    void ble1Disconnect();
    void ble1CharacteristicRead() {}

    QTimer *Timer1 = nullptr;
    QTimer *tmUpdateForm = nullptr;
    QTimer *tmProbe = nullptr;

Q_SIGNALS:
    // The link may have come or gone: the run bar's buttons follow.
    void LinkChanged();
    // The progress circles are shown (a run is being armed or runs) or
    // hidden.
    void ShowProgress(bool AShow);
    // The session controls (selector, name, session menu) are locked while
    // a run is armed; a failed start leaves them locked until the next stop
    // or start.
    void LockSession(bool ALock);
    // The progress circles are to be repainted.
    void IndicatorChanged();
    // A run's final time, shown large over the chart.
    void FinalTime(double ATimeMs);
    // A probe reading or another text for the big result label.
    void ResultText(const QString &AText);
    // The big result label is to be hidden (a failed start).
    void HideResult();

private:
    // IReflectorPassHost
    void ShowFinalTime(double ATimeMs) override;
    bool IsProbeChecked() override;
    void SetResultIndicatorText(const QString &AText) override;
    // IDeviceLineSink
    void OnDeviceButton() override;
    void OnDeviceError(const QString &ALine) override;

    TRunControllerServices FServices;
    TRunState FRun;
    std::unique_ptr<TTimeMeter> FTimeMeter;
    std::unique_ptr<TReflectorIndicator> FIndicator;
    std::unique_ptr<IConnectionManager> FConnection;
    std::unique_ptr<TReflectorPassProcessor> FPassProcessor;
    std::unique_ptr<TDeviceLineInterpreter> FLineInterpreter;
    QSize FIndicatorArea;
    bool FConnecting = false;
    bool FProbe = false;
    bool FShowDebugLog = false;
    int FAsyncUpdateCounter = 0;
};
