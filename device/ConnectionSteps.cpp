/*
 * Drives the BLE connection as a step machine. Component events and button clicks set
 * FConnectionStep and queue a TRequiredAction, and the window's tick (tm1Timer) carries out the
 * queued action, so discovery, connecting and service discovery start from the timer rather than
 * inside a callback. Success matches a service with both characteristics, sets FIsReady and
 * FResult, queues aExit and calls FMasterOnConnect. Failures go through FinishWithError. Once
 * ready, the same object is the IDeviceLink of its TCommandSender and feeds RX values into the
 * packet joiner.
 */
#include "device/ConnectionSteps.h"

#include "device/LinkPacingClock.h"
#include "base/IDialogService.h"
#include "base/ITimer.h"

#include <QCoreApplication>

// QT_TRANSLATE_NOOP only marks the text for extraction. The text is translated where it is used,
// by passing its UTF-8 bytes to QCoreApplication::translate.
const QString TConnectionSteps::RationaleText = QString::fromUtf8(QT_TRANSLATE_NOOP("ConnectionSteps",
    "Для обнаружения Bluetooth устройств, Android приложению требуется доступ с сервисам местоположения."));
const QString TConnectionSteps::NoPermissionText = QString::fromUtf8(QT_TRANSLATE_NOOP("ConnectionSteps",
    "Для обнаружения Bluetooth устройств, Android приложению требуется доступ с сервисам местоположения. "
    "Доступа нет."));

namespace {
// EnableWaitMs is the blocking pause after Enable before scanning starts. DiscoveryTimeoutMs is
// handed to StartDiscovery.
constexpr int EnableWaitMs = 1000;
constexpr int DiscoveryTimeoutMs = 5000;
}

TConnectionSteps::TConnectionSteps(IConnectView &AView, IDialogService &ADialogs, TLinkPacingClock &AClock,
                                   std::unique_ptr<ITimer> ACommandTimer)
    : FView(AView), FDialogs(ADialogs), FClock(AClock), FSender(*this, AClock, std::move(ACommandTimer))
{
    // Desktop platforms need no permission for scanning: granted at once.
    RequestPermission = [](std::function<void(bool)> AResult) { AResult(true); };
    // UpdateView already reaches the view here, before the view holds a pointer to these steps.
    FResult = false;
    ResetState();
    UpdateView();
}

TConnectionSteps::~TConnectionSteps()
{
    // FormDestroy may already have run from the window's destructor; running it twice does no harm
    // because AttachMaster(nullptr) returns early the second time.
    FormDestroy();
}

void TConnectionSteps::FormDestroy()
{
    ResetState();
    AttachMaster(nullptr);
}

void TConnectionSteps::BeginExecute(IBleComponent *AMasterBT, const QString &ADeviceNamePattern,
                                    const QString &AServiceUidPattern, const QString &ATxCharacteristicUidPattern,
                                    const QString &ARxCharacteristicUidPattern)
{
    FDeviceNamePattern = ADeviceNamePattern;
    FServiceUidPattern = AServiceUidPattern;
    FTxCharacteristicUidPattern = ATxCharacteristicUidPattern;
    FRxCharacteristicUidPattern = ARxCharacteristicUidPattern;
    FResult = false;
    FErrorMessage.clear();
    FView.ClearLog();
    FView.ShowLog(ShowDebugLog);
    // The reset comes before the component is attached, so no event from the new component meets
    // the previous run's state.
    ResetState();
    AttachMaster(AMasterBT);
    UpdateView();
}

void TConnectionSteps::ResetState()
{
    // The device is forgotten, not told to disconnect.
    FBtTxRxService = -1;
    // ResetState leaves FResult, FErrorMessage, FDisconnectPending and the sender's queue
    // untouched. Only the connection state and the joiner's partial packet are cleared.
    FBtTxCharacteristic = {};
    FBtRxCharacteristic = {};
    FBtDevice.reset();
    FSender.ResetRxNotification();
    FIsReady = false;
    FConnectionStep = TConnectionStep::csNone;
    FRequiredAction = TRequiredAction::aNone;
    FAllowManualSelect = false;
    FEntries.clear();
    FSelectedEntry = -1;
    FJoiner.ClearCurrentPacket();
}

void TConnectionSteps::AttachMaster(IBleComponent *AComponent)
{
    // Handlers are cleared on the old component before switching, so it can no longer call into
    // these steps. Passing null only detaches.
    if (AComponent == FMasterBT)
        return;
    if (FMasterBT) {
        FMasterBT->OnDiscoverLEDevice = {};
        FMasterBT->OnEndDiscoverDevices = {};
        FMasterBT->OnConnect = {};
        FMasterBT->OnDisconnect = {};
        FMasterBT->OnServicesDiscovered = {};
        FMasterBT->OnEndDiscoverServices = {};
        FMasterBT->OnCharacteristicRead = {};
        FMasterBT->OnError = {};
    }
    FMasterBT = AComponent;
    if (!FMasterBT)
        return;
    FMasterBT->OnDiscoverLEDevice = [this] { bleDiscoverLEDevice(); };
    FMasterBT->OnEndDiscoverDevices = [this] { bleEndDiscoverDevices(); };
    FMasterBT->OnConnect = [this] { bleConnect(); };
    FMasterBT->OnDisconnect = [this] { bleDisconnect(); };
    FMasterBT->OnServicesDiscovered = [this] { bleServicesDiscovered(); };
    FMasterBT->OnEndDiscoverServices = [this] { bleEndDiscoverServices(); };
    FMasterBT->OnCharacteristicRead = [this](const TBleCharacteristicRef &ARef, const QByteArray &AValue) {
        bleCharacteristicRead(ARef, AValue);
    };
    FMasterBT->OnError = [this](const QString &AMessage) { bleError(AMessage); };
}

TConnectViewState TConnectionSteps::ViewState() const
{
    TConnectViewState s;
    // The wait indicator runs only while a step and a queued action are both set. For example,
    // after bleConnect the step is csDeviceConnecting and the action is aDiscoverServices, so the
    // indicator runs until the next tick takes the action.
    s.fl1Visible = FConnectionStep == TConnectionStep::csNone && FRequiredAction == TRequiredAction::aNone;
    s.pnlConnectLabelVisible = !s.fl1Visible;
    s.cbDeviceVisible = FAllowManualSelect;
    s.indWaitRunning = FConnectionStep != TConnectionStep::csNone && FRequiredAction != TRequiredAction::aNone;
    switch (FConnectionStep) {
    case TConnectionStep::csDevicesDiscovering:
        s.lState = QCoreApplication::translate("ConnectionSteps", "Поиск устройства..");
        break;
    case TConnectionStep::csDeviceConnecting:
        s.lState = QCoreApplication::translate("ConnectionSteps", "Подключение..");
        break;
    case TConnectionStep::csServicesDiscovering:
        s.lState = QCoreApplication::translate("ConnectionSteps", "Опрос..");
        break;
    case TConnectionStep::csNone:
        s.lState = QCoreApplication::translate("ConnectionSteps", "Ожидание..");
        break;
    }
    return s;
}

void TConnectionSteps::UpdateView()
{
    FView.UpdateView(ViewState());
}

void TConnectionSteps::SetRequiredAction(TRequiredAction AAction)
{
    // Only records the action; it is carried out on the next tm1Timer tick.
    FRequiredAction = AAction;
}

// ---------------------------------------------------------------------------
// Buttons and the step timer

void TConnectionSteps::btConnectClick()
{
    // With the default permission service, the grant arrives inside this call and queues discovery
    // for the next tick.
    RequestLocationPermission();
    UpdateView();
}

void TConnectionSteps::btManualConnectClick()
{
    // Connects to the entry currently in FSelectedEntry on the next tick.
    SetRequiredAction(TRequiredAction::aConnect);
    UpdateView();
}

void TConnectionSteps::btExitClick()
{
    FResult = false;
    // The device must be released before ResetState, because ReleaseDevice tests FBtDevice and
    // ResetState clears it.
    ReleaseDevice();
    ResetState();
    FView.CloseWindow();
}

void TConnectionSteps::tm1Timer()
{
    // A lost link is told to the main window only outside a send, so that
    // no run is stopped in the middle of one.
    if (FDisconnectPending && !FSender.IsSending()) {
        FDisconnectPending = false;
        NotifyMasterDisconnect();
    }
    // The action is read and cleared before dispatch, so an action that a handler queues (such as
    // aExit from FinishWithError) survives until the next tick.
    const TRequiredAction action = FRequiredAction;
    if (action == TRequiredAction::aNone)
        return;
    SetRequiredAction(TRequiredAction::aNone);
    switch (action) {
    case TRequiredAction::aDescoverDevices:
        StartDeviceDiscovery();
        break;
    case TRequiredAction::aDiscoverServices:
        StartServiceDiscovery();
        break;
    case TRequiredAction::aConnect:
        ConnectSelectedDevice();
        break;
    case TRequiredAction::aExit:
        FView.CloseWindow();
        break;
    case TRequiredAction::aNone:
        break;
    }
    UpdateView();
}

// ---------------------------------------------------------------------------
// Permission

void TConnectionSteps::RequestLocationPermission()
{
    const auto ask = [this] { RequestPermission([this](bool AGranted) { LocationPermissionResult(AGranted); }); };
    // Without a permission to name there is no rationale to show, but the
    // service is still asked: it grants at once, or tells of a refusal.
    if (FLocationPermission.isEmpty()) {
        ask();
        return;
    }
    DisplayRationale(ask);
}

void TConnectionSteps::DisplayRationale(const std::function<void()> &AGoOn)
{
    // The permission request follows whichever way the dialog is closed, since the button result
    // is ignored.
    FDialogs.MessageDialogAsync(QCoreApplication::translate("ConnectionSteps", RationaleText.toUtf8().constData()), TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK,
                                [AGoOn](int) { AGoOn(); });
}

void TConnectionSteps::LocationPermissionResult(bool AGranted)
{
    if (AGranted) {
        SetRequiredAction(TRequiredAction::aDescoverDevices);
        FView.Log(QStringLiteral("* aDescoverDevices"));
    } else {
        FinishWithError(QCoreApplication::translate("ConnectionSteps", NoPermissionText.toUtf8().constData()));
    }
}

// ---------------------------------------------------------------------------
// Devices

void TConnectionSteps::StartDeviceDiscovery()
{
    // A click during any step other than csNone is ignored, so repeated clicks do not restart the
    // scan.
    if (FConnectionStep != TConnectionStep::csNone)
        return;
    // Entries from a previous scan are dropped here.
    ResetState();
    FConnectionStep = TConnectionStep::csDevicesDiscovering;
    UpdateView();
    if (!FMasterBT) {
        FinishWithError(QCoreApplication::translate("ConnectionSteps", "Не удалось запустить обнаружение устройств"));
        return;
    }
    FMasterBT->Enable();
    FView.Log(QStringLiteral("* BT Enabled"));
    FClock.SleepMs(EnableWaitMs);
    // "Отмена" cannot come during the wait (no user input), but a closed
    // component can.
    if (FConnectionStep != TConnectionStep::csDevicesDiscovering || !FMasterBT)
        return;
    // On failure, the device that was being discovered is let go before the error is reported.
    if (!FMasterBT->StartDiscovery(DiscoveryTimeoutMs)) {
        ReleaseDevice();
        FinishWithError(QCoreApplication::translate("ConnectionSteps", "Не удалось запустить обнаружение устройств"));
    }
}

void TConnectionSteps::bleDiscoverLEDevice()
{
    if (!FMasterBT)
        return;
    const QList<TBleDeviceInfo> devices = FMasterBT->DiscoveredDevices();
    FView.Log(QStringLiteral("Discovered: %1").arg(devices.size()));
    // Each event walks the whole discovered list. Matches are numbered by j, in order, against
    // FEntries. For example, an empty FEntries and a list [A] appends A with its bare name. A
    // later list [A, B] with entriesAtStart 1 rewrites entry 0 as "1 - A - address" and appends B
    // with its bare name.
    const qsizetype entriesAtStart = FEntries.size();
    int j = 0;
    for (qsizetype i = 0; i < devices.size(); ++i) {
        const TBleDeviceInfo &device = devices[i];
        FView.Log(QStringLiteral("%1: %2").arg(i).arg(device.Name));
        // An empty name pattern accepts every device; otherwise the name must contain the pattern
        // as a case-sensitive substring.
        if (!FDeviceNamePattern.isEmpty() && !device.Name.contains(FDeviceNamePattern, Qt::CaseSensitive)) {
            FView.Log(QStringLiteral("(name has not matched)"));
            continue;
        }
        const QString displayName = device.Name.isEmpty() ? QStringLiteral("Unknown device") : device.Name;
        // The number in the entry text is the device's 1-based position in the whole discovered
        // list, not among the matches.
        const QString entryText = QStringLiteral("%1 - %2 - %3").arg(i + 1).arg(displayName, device.Address);
        // A new entry first shows the reported name; the next walk gives it
        // its full text. More than one new entry in a walk is appended too.
        if (j == entriesAtStart || j >= FEntries.size())
            FEntries.append({device.Name, device});
        else
            FEntries[j] = {entryText, device};
        ++j;
    }
    UpdateView();
}

void TConnectionSteps::bleEndDiscoverDevices()
{
    // The error is raised only while discovery is still the current step; an end event arriving
    // later just refreshes the view.
    if (FEntries.isEmpty()) {
        if (FConnectionStep == TConnectionStep::csDevicesDiscovering)
            FinishWithError(QCoreApplication::translate("ConnectionSteps", "Устройство не обнаружено"));
        UpdateView();
        return;
    }
    // The first entry is preselected. A single match connects automatically on the next tick.
    // Several matches show the combo, and the user connects with "Вкл.".
    FSelectedEntry = 0;
    if (FConnectionStep == TConnectionStep::csDevicesDiscovering) {
        if (FEntries.size() == 1) {
            SetRequiredAction(TRequiredAction::aConnect);
            FConnectionStep = TConnectionStep::csNone;
            FAllowManualSelect = false;
        } else {
            SetRequiredAction(TRequiredAction::aNone);
            FConnectionStep = TConnectionStep::csNone;
            FAllowManualSelect = true;
        }
    }
    UpdateView();
}

void TConnectionSteps::ConnectSelectedDevice()
{
    FIsReady = false;
    SetRequiredAction(TRequiredAction::aNone);
    // FSelectedEntry is -1 when nothing is selected, for example after the combo has been cleared.
    if (FSelectedEntry < 0 || FSelectedEntry >= FEntries.size() || !FMasterBT) {
        FinishWithError(QCoreApplication::translate("ConnectionSteps", "Не удалось соединиться с устройством"));
        return;
    }
    // The device is stored before connecting so that ReleaseDevice disconnects it if the attempt
    // fails.
    FBtDevice = FEntries[FSelectedEntry].Device;
    FConnectionStep = TConnectionStep::csDeviceConnecting;
    UpdateView();
    if (!FMasterBT->ConnectDevice(*FBtDevice)) {
        ReleaseDevice();
        FinishWithError(QCoreApplication::translate("ConnectionSteps", "Не удалось соединиться с устройством"));
    }
}

void TConnectionSteps::bleConnect()
{
    // A connect event outside the connecting step changes no step; the view is only refreshed.
    if (FConnectionStep == TConnectionStep::csDeviceConnecting)
        SetRequiredAction(TRequiredAction::aDiscoverServices);
    UpdateView();
}

// ---------------------------------------------------------------------------
// Services

void TConnectionSteps::StartServiceDiscovery()
{
    // The step is set before the call so that events raised during the call see it.
    FConnectionStep = TConnectionStep::csServicesDiscovering;
    UpdateView();
    if (!FMasterBT || !FMasterBT->DiscoverServices()) {
        ReleaseDevice();
        FinishWithError(QCoreApplication::translate("ConnectionSteps", "Не удалось запустить обнаружение сервисов устройства"));
    }
}

void TConnectionSteps::bleServicesDiscovered()
{
    // bleEndDiscoverServices then sets the caption to each service it examines, so the caption
    // ends on the last service tried.
    FView.SetCaption(QString());
}

void TConnectionSteps::bleEndDiscoverServices()
{
    if (FConnectionStep != TConnectionStep::csServicesDiscovering || !FMasterBT) {
        UpdateView();
        return;
    }
    const QList<TBleServiceInfo> services = FMasterBT->Services();
    // Services are tried in order and the first one that has both characteristics wins. An empty
    // service pattern lets every service be tried.
    int kept = -1;
    for (int s = 0; s < services.size(); ++s) {
        const TBleServiceInfo &service = services[s];
        FView.SetCaption(service.Name);
        if (!FServiceUidPattern.isEmpty() && !service.Uuid.contains(FServiceUidPattern))
            continue;
        if (MatchCharacteristics(s, service)) {
            kept = s;
            break;
        }
    }
    if (kept < 0) {
        ReleaseDevice();
        FinishWithError(QCoreApplication::translate("ConnectionSteps", "Устройство не предоставляет нужный сервис!"));
        UpdateView();
        return;
    }
    // FIsReady is set before FMasterOnConnect runs, so the link is active if that handler sends
    // commands at once.
    FBtTxRxService = kept;
    FIsReady = true;
    FResult = true;
    SetRequiredAction(TRequiredAction::aExit);
    FConnectionStep = TConnectionStep::csNone;
    UpdateView();
    if (FMasterOnConnect)
        FMasterOnConnect();
}

bool TConnectionSteps::MatchCharacteristics(int AService, const TBleServiceInfo &AInfo)
{
    // Resetting here makes the next command subscribe to RX again on whichever service ends up
    // matched.
    FSender.ResetRxNotification();
    TBleCharacteristicRef tx, rx;
    // The loop does not stop at the first hit, so the last matching characteristic is kept for
    // each role. One characteristic can fill both roles if both patterns match its UUID.
    for (int c = 0; c < AInfo.Characteristics.size(); ++c) {
        const QString &uuid = AInfo.Characteristics[c].Uuid;
        // An empty pattern matches nothing.
        if (!FTxCharacteristicUidPattern.isEmpty() && uuid.contains(FTxCharacteristicUidPattern))
            tx = {AService, c};
        if (!FRxCharacteristicUidPattern.isEmpty() && uuid.contains(FRxCharacteristicUidPattern))
            rx = {AService, c};
    }
    if (!tx.IsValid() || !rx.IsValid())
        return false;
    FBtTxCharacteristic = tx;
    FBtRxCharacteristic = rx;
    return true;
}

// ---------------------------------------------------------------------------
// Disconnect, errors, release

void TConnectionSteps::bleDisconnect()
{
    // The step is captured before ResetState clears it; the step decides which message is shown or
    // whether the main window is told.
    const TConnectionStep step = FConnectionStep;
    ResetState();
    if (step == TConnectionStep::csServicesDiscovering || step == TConnectionStep::csDevicesDiscovering) {
        FinishWithError(QCoreApplication::translate("ConnectionSteps", "Не удалось обнаружить сервисы устройства"));
    } else if (step == TConnectionStep::csDeviceConnecting) {
        FinishWithError(QCoreApplication::translate("ConnectionSteps", "Устройство разорвало соединение"));
    } else if (FSender.IsSending()) {
        // Inside a send: the link is already unwritable, so the rest of the
        // command is dropped; the main window hears of it once the send has
        // returned.
        FDisconnectPending = true;
    } else {
        NotifyMasterDisconnect();
    }
    UpdateView();
}

void TConnectionSteps::NotifyMasterDisconnect()
{
    if (FMasterOnDisconnect)
        FMasterOnDisconnect();
}

void TConnectionSteps::bleError(const QString &AMessage)
{
    // A mid-step error releases the device and ends the run. In csNone nothing happens here.
    switch (FConnectionStep) {
    case TConnectionStep::csDevicesDiscovering:
        ReleaseDevice();
        FinishWithError(AMessage);
        break;
    case TConnectionStep::csDeviceConnecting:
        ReleaseDevice();
        FinishWithError(QCoreApplication::translate("ConnectionSteps", "Не удалось соединиться с устройством"));
        break;
    case TConnectionStep::csServicesDiscovering:
        ReleaseDevice();
        FinishWithError(QCoreApplication::translate("ConnectionSteps", "Не удалось обнаружить сервисы устройства"));
        break;
    case TConnectionStep::csNone:
        // A ready link reports its loss as a disconnect.
        break;
    }
    UpdateView();
}

void TConnectionSteps::FinishWithError(const QString &AMessage)
{
    // ResetState runs first, so the message stored next survives. The queued aExit closes the
    // window on the next tick, and the error dialog does not block.
    ResetState();
    FErrorMessage = AMessage;
    SetRequiredAction(TRequiredAction::aExit);
    FResult = false;
    FDialogs.MessageDialogAsync(AMessage, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
}

void TConnectionSteps::ReleaseDevice()
{
    // Whatever the device reports, one that is held is let go, so a failed
    // step or "Отмена" leaves nothing connected.
    if (FMasterBT && (FBtDevice.has_value() || FMasterBT->IsDeviceConnected()))
        FMasterBT->DisconnectDevice();
}

// ---------------------------------------------------------------------------
// The link

void TConnectionSteps::WriteTx(const QByteArray &AValue)
{
    // Writes are dropped unless a device is held, ready and has a valid TX characteristic.
    if (!IsLinkActive() || !FMasterBT)
        return;
    FMasterBT->WriteCharacteristic(FBtTxCharacteristic, AValue);
}

void TConnectionSteps::RequestRxNotifications()
{
    if (!IsLinkActive() || !FMasterBT || !FBtRxCharacteristic.IsValid())
        return;
    FMasterBT->SubscribeCharacteristic(FBtRxCharacteristic);
}

void TConnectionSteps::bleCharacteristicRead(const TBleCharacteristicRef &ARef, const QByteArray &AValue)
{
    // Values that arrive before the link is ready, or from any characteristic other than the
    // matched RX one, are ignored.
    if (!FIsReady || ARef != FBtRxCharacteristic)
        return;
    FJoiner.AppendReceivedText(AValue);
}
