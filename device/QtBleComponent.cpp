/*
 * Wraps Qt Bluetooth LE. A discovery agent fills a list of LE devices kept once per address, a
 * central controller connects to one of them by its address text, discovers its services, and then
 * builds a service object per service and caches their characteristics. Characteristics are then
 * written, subscribed to and reported by (service, characteristic) index pairs into those caches.
 * Results leave through optional std::function callbacks raised by Emit. FGeneration is raised
 * whenever a controller is made or dropped, so a queued end-of-services report from an earlier
 * controller is not delivered.
 */
#include "device/QtBleComponent.h"

#include "base/ScopeExit.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothUuid>
#include <QLowEnergyController>
#include <QLowEnergyDescriptor>
#include <QLowEnergyService>
#include <QMetaObject>

namespace {
// Braced and upper case: the one text form that Services() reports for service and characteristic
// UUIDs.
QString UuidText(const QBluetoothUuid &AUuid)
{
    return AUuid.toString(QUuid::WithBraces).toUpper();
}
}

TQtBleComponent::TQtBleComponent(QObject *AParent) : QObject(AParent) {}

// Signals are cut first, so stopping the agent or closing the link calls no handler of this object
// while it is destroyed.
TQtBleComponent::~TQtBleComponent()
{
    if (FAgent) {
        FAgent->disconnect(this);
        FAgent->stop();
    }
    if (FController) {
        FController->disconnect(this);
        // Deleting a connected controller closes its link.
        if (FController->state() != QLowEnergyController::UnconnectedState)
            FController->disconnectFromDevice();
        delete FController;
        FController = nullptr;
    }
}

void TQtBleComponent::Emit(const std::function<void()> &AEvent) const
{
    if (AEvent)
        AEvent();
}

// Makes the agent once; later calls return at once and keep its connections.
void TQtBleComponent::Enable()
{
    if (FAgent)
        return;
    FAgent = new QBluetoothDeviceDiscoveryAgent(this);
    connect(FAgent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &TQtBleComponent::DeviceDiscovered);
    connect(FAgent, &QBluetoothDeviceDiscoveryAgent::finished, this, &TQtBleComponent::ScanFinished);
    connect(FAgent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
            [this](QBluetoothDeviceDiscoveryAgent::Error) {
                // A scan error during a refresh pass is dropped; one raised inside start() only
                // sets FScanFailed, so StartDiscovery returns false instead of also calling
                // OnError.
                if (FRefreshing)
                    return; // the refresh keeps what the scan found
                if (FStartingScan) {
                    FScanFailed = true;
                    return;
                }
                if (OnError)
                    OnError(FAgent->errorString());
            });
}

bool TQtBleComponent::StartDiscovery(int ATimeoutMs)
{
    Enable();
    // A running scan is stopped, so start() begins a fresh one with the new time-out and an
    // emptied list.
    if (FAgent->isActive())
        FAgent->stop();
    FDevices.clear();
    FAgent->setLowEnergyDiscoveryTimeout(ATimeoutMs);
    // FStartingScan brackets start(), so an error signalled from inside it is caught as a failed
    // start.
    FStartingScan = true;
    FScanFailed = false;
    FAgent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    FStartingScan = false;
    return !FScanFailed && FAgent->error() == QBluetoothDeviceDiscoveryAgent::NoError;
}

void TQtBleComponent::ScanFinished()
{
    // The refresh pass's own start and stop can signal finished; without this check it would
    // refresh again and report the end twice.
    if (FRefreshing)
        return; // the end of the refresh pass itself
    // Names are refreshed before OnEndDiscoverDevices, so its handler reads the final names.
    RefreshDiscoveredDevices();
    Emit(OnEndDiscoverDevices);
}

void TQtBleComponent::RefreshDiscoveredDevices()
{
    // Qt's BlueZ backend reports a device once, under the name BlueZ gave it
    // then; a name that comes later in the scan response (BlueZ shows the
    // address until then) is neither reported nor signalled while a scan
    // with a time-out runs. A new start of the agent takes its list from
    // BlueZ's objects, which hold the name by now: it reports every device
    // at once, and is stopped again right after. Where a start reports
    // nothing at once, nothing changes.
    FRefreshing = true;
    // Clears FRefreshing whichever way the method leaves.
    TScopeExit refreshed([this] { FRefreshing = false; });
    FAgent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    // A start that failed leaves the agent inactive, so it is stopped only when it is running.
    if (FAgent->isActive())
        FAgent->stop();
}

void TQtBleComponent::DeviceDiscovered(const QBluetoothDeviceInfo &AInfo)
{
    // Devices without the LE core configuration are never listed.
    if (!(AInfo.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    // A repeated report of a known address replaces its entry; the list is
    // walked again when the name has changed.
    for (QBluetoothDeviceInfo &known : FDevices) {
        if (known.address() != AInfo.address())
            continue;
        // E.g. an address first listed with the address as its name and reported again with a real
        // name: the entry is replaced and OnDiscoverLEDevice fires; the same name again replaces
        // it silently.
        const bool renamed = known.name() != AInfo.name();
        known = AInfo;
        if (renamed)
            Emit(OnDiscoverLEDevice);
        return;
    }
    FDevices.append(AInfo);
    Emit(OnDiscoverLEDevice);
}

QList<TBleDeviceInfo> TQtBleComponent::DiscoveredDevices() const
{
    QList<TBleDeviceInfo> list;
    for (const QBluetoothDeviceInfo &info : FDevices)
        list.append({info.name(), info.address().toString()});
    return list;
}

bool TQtBleComponent::ConnectDevice(const TBleDeviceInfo &ADevice)
{
    // Any earlier controller goes first, so a failed lookup leaves no controller at all.
    DropController();
    const QBluetoothDeviceInfo *info = nullptr;
    for (const QBluetoothDeviceInfo &known : std::as_const(FDevices))
        if (known.address().toString() == ADevice.Address)
            info = &known;
    // An address not found in the last scan's list fails without creating anything.
    if (!info)
        return false;
    FController = QLowEnergyController::createCentral(*info, this);
    if (!FController)
        return false;
    // A new generation, so a queued end of service discovery from the previous controller is not
    // delivered.
    ++FGeneration;
    connect(FController, &QLowEnergyController::connected, this, [this] { Emit(OnConnect); });
    connect(FController, &QLowEnergyController::disconnected, this, [this] { Emit(OnDisconnect); });
    connect(FController, &QLowEnergyController::errorOccurred, this, [this](QLowEnergyController::Error) {
        // As with the scan, an error raised inside connectToDevice() only marks the start as
        // failed and does not reach OnError.
        if (FStartingConnect) {
            FConnectFailed = true;
            return;
        }
        if (OnError)
            OnError(FController->errorString());
    });
    connect(FController, &QLowEnergyController::discoveryFinished, this,
            &TQtBleComponent::ControllerDiscoveryFinished);
    FStartingConnect = true;
    FConnectFailed = false;
    FController->connectToDevice();
    FStartingConnect = false;
    return !FConnectFailed && FController->error() == QLowEnergyController::NoError;
}

void TQtBleComponent::DropController()
{
    // Service caches are emptied first, so references from the old link fail the range checks of
    // WriteCharacteristic and SubscribeCharacteristic.
    FServices.clear();
    FServiceInfos.clear();
    FDetailsPending = false;
    if (!FController)
        return;
    ++FGeneration;
    QLowEnergyController *controller = FController;
    FController = nullptr;
    // Signals of the controller and its service objects are cut before disconnectFromDevice, so
    // closing a link the caller dropped raises no OnDisconnect or notification.
    controller->disconnect(this);
    for (QLowEnergyService *service : controller->findChildren<QLowEnergyService *>())
        service->disconnect(this);
    if (controller->state() != QLowEnergyController::UnconnectedState)
        controller->disconnectFromDevice();
    // It may be inside one of its own signals now.
    controller->deleteLater();
}

void TQtBleComponent::DisconnectDevice()
{
    DropController();
}

bool TQtBleComponent::IsDeviceConnected() const
{
    // Connecting or discovering counts too: any state but UnconnectedState.
    return FController && FController->state() != QLowEnergyController::UnconnectedState;
}

bool TQtBleComponent::DiscoverServices()
{
    // Returns false and keeps the caches unless the link is fully connected; the results arrive in
    // ControllerDiscoveryFinished.
    if (!FController || FController->state() != QLowEnergyController::ConnectedState)
        return false;
    FServices.clear();
    FServiceInfos.clear();
    FController->discoverServices();
    return true;
}

void TQtBleComponent::ControllerDiscoveryFinished()
{
    // Raised before the service objects are made; a handler that drops the controller is caught by
    // the check below.
    Emit(OnServicesDiscovered);
    if (!FController)
        return;
    FServices.clear();
    const QList<QBluetoothUuid> uuids = FController->services();
    for (const QBluetoothUuid &uuid : uuids) {
        // Parented to the controller, so the service objects go with it.
        QLowEnergyService *service = FController->createServiceObject(uuid, FController);
        if (!service)
            continue;
        // The position in FServices becomes the Service index of references and is captured for
        // this service's notifications.
        const int index = int(FServices.size());
        FServices.append(TService{service, {}});
        connect(service, &QLowEnergyService::stateChanged, this, &TQtBleComponent::ServiceStateChanged);
        connect(service, &QLowEnergyService::characteristicChanged, this,
                [this, index](const QLowEnergyCharacteristic &AChar, const QByteArray &AValue) {
                    // FServices may have been emptied by a drop since the connection was made.
                    if (index >= FServices.size())
                        return;
                    const QList<QLowEnergyCharacteristic> &chars = FServices[index].Characteristics;
                    // The notified characteristic is found in the cache, e.g. service 2's
                    // characteristic 1 gives OnCharacteristicRead({2, 1}, value); one not in the
                    // cache is ignored.
                    for (int c = 0; c < chars.size(); ++c)
                        if (chars[c] == AChar) {
                            if (OnCharacteristicRead)
                                OnCharacteristicRead({index, c}, AValue);
                            return;
                        }
                });
    }
    // Set before the details are requested, so the state changes they cause are counted.
    FDetailsPending = true;
    for (const TService &s : std::as_const(FServices))
        if (s.Service)
            s.Service->discoverDetails(QLowEnergyService::SkipValueDiscovery);
    // One direct check covers services that are already settled and a device with no services,
    // whose end is then reported at once.
    ServiceStateChanged();
}

void TQtBleComponent::ServiceStateChanged()
{
    if (!FDetailsPending)
        return;
    for (const TService &s : std::as_const(FServices)) {
        if (!s.Service)
            continue;
        const QLowEnergyService::ServiceState state = s.Service->state();
        // A service still discovering holds the end back; a failed one counts as finished.
        if (state != QLowEnergyService::RemoteServiceDiscovered && state != QLowEnergyService::InvalidService)
            return;
    }
    // Cleared, so later state changes do not build the caches again.
    FDetailsPending = false;
    FServiceInfos.clear();
    for (TService &s : FServices) {
        TBleServiceInfo info;
        if (s.Service) {
            info.Uuid = UuidText(s.Service->serviceUuid());
            info.Name = s.Service->serviceName();
            // The characteristic's position in this cache is the Characteristic index of writes,
            // subscriptions and notifications.
            s.Characteristics = s.Service->characteristics();
            for (const QLowEnergyCharacteristic &c : std::as_const(s.Characteristics))
                info.Characteristics.append({UuidText(c.uuid())});
        }
        // A service is given an entry even if it failed, so the indices of FServiceInfos stay
        // aligned with FServices.
        FServiceInfos.append(info);
    }
    // The end is reported from the event loop, not from inside the
    // platform's call: events the device sent before (a disconnect) come
    // first.
    const quint64 generation = FGeneration;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            // A drop or a new connection in between raises the generation or empties the
            // controller, and the stale end is not reported.
            if (generation == FGeneration && FController)
                Emit(OnEndDiscoverServices);
        },
        Qt::QueuedConnection);
}

QList<TBleServiceInfo> TQtBleComponent::Services() const
{
    // Empty until every service's details are settled.
    return FServiceInfos;
}

void TQtBleComponent::WriteCharacteristic(const TBleCharacteristicRef &ARef, const QByteArray &AValue)
{
    // References out of range are ignored without a report.
    if (ARef.Service < 0 || ARef.Service >= FServices.size())
        return;
    const TService &s = FServices[ARef.Service];
    if (!s.Service || ARef.Characteristic < 0 || ARef.Characteristic >= s.Characteristics.size())
        return;
    const QLowEnergyCharacteristic &c = s.Characteristics[ARef.Characteristic];
    // A characteristic without the Write property is written without response.
    const auto mode = (c.properties() & QLowEnergyCharacteristic::Write) ? QLowEnergyService::WriteWithResponse
                                                                         : QLowEnergyService::WriteWithoutResponse;
    s.Service->writeCharacteristic(c, AValue, mode);
}

void TQtBleComponent::SubscribeCharacteristic(const TBleCharacteristicRef &ARef)
{
    if (ARef.Service < 0 || ARef.Service >= FServices.size())
        return;
    const TService &s = FServices[ARef.Service];
    if (!s.Service || ARef.Characteristic < 0 || ARef.Characteristic >= s.Characteristics.size())
        return;
    const QLowEnergyDescriptor cccd = s.Characteristics[ARef.Characteristic].clientCharacteristicConfiguration();
    // A characteristic without a client configuration descriptor is skipped; notifications come
    // back through the characteristicChanged handler.
    if (cccd.isValid())
        s.Service->writeDescriptor(cccd, QLowEnergyCharacteristic::CCCDEnableNotification);
}
