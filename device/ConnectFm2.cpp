/*
 * A Qt dialog that hosts TConnectionSteps. It owns the BLE component and the steps, forwards
 * button clicks, combo selections and a 300 ms tick to the steps, and renders whatever the steps
 * report through IConnectView. Execute hands the patterns and the component to the steps, runs the
 * dialog modally and returns the steps' result. The steps close the dialog through CloseWindow,
 * and they relay link connect and disconnect to OnConnect and OnDisconnect.
 */
#include "device/ConnectFm2.h"

#include "base/Named.h"
#include "device/QtBleComponent.h"
#include "base/QtTimer.h"
#include "ui_ConnectFm2.h"

#include <QTimer>
#include <QWindow>

TfmConnect::TfmConnect(std::unique_ptr<IBleComponent> ABle, IDialogService &ADialogs, IClock &AClock,
                       QWidget *AShownOver)
    : QDialog(nullptr), ui(std::make_unique<Ui::TfmConnect>()), FShownOver(AShownOver), FClock(AClock),
      FBle(std::move(ABle))
{
    ui->setupUi(this);
    // The discovery log shows only when asked for (Execute).
    ui->m1->hide();

    // The steps are built after setupUi because their constructor already calls UpdateView, which
    // touches the widgets. They get the pacing clock rather than AClock itself.
    FSteps = std::make_unique<TConnectionSteps>(*this, ADialogs, FClock, std::make_unique<TQtTimer>());
    // OnConnect is read when the event fires, so a handler assigned after construction still takes
    // effect.
    FSteps->FMasterOnConnect = [this] {
        if (OnConnect)
            OnConnect();
    };
    FSteps->FMasterOnDisconnect = [this] {
        if (OnDisconnect)
            OnDisconnect();
    };

    connect(ui->btConnect, &QPushButton::clicked, this, [this] { FSteps->btConnectClick(); });
    connect(ui->btManualConnect, &QPushButton::clicked, this, [this] { FSteps->btManualConnectClick(); });
    connect(ui->btExit, &QPushButton::clicked, this, [this] { FSteps->btExitClick(); });
    connect(ui->cbDevice, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        // Filling the combo fires currentIndexChanged, including -1 on clear(). The guard keeps
        // those indices from overwriting the steps' selection.
        if (!FFillingList)
            FSteps->SelectEntry(AIndex);
    });

    tm1 = Named(new QTimer(this), "tm1");
    tm1->setInterval(300);
    connect(tm1, &QTimer::timeout, this, [this] { FSteps->tm1Timer(); });
    tm1->start();

    UpdateView(FSteps->ViewState());
}

TfmConnect::~TfmConnect()
{
    // The tick is stopped first so that no tick reaches steps that are being torn down.
    // FormDestroy detaches the handlers from FBle while FBle still exists.
    tm1->stop();
    FSteps->FormDestroy();
    FSteps.reset();
}

bool TfmConnect::Execute(const QString &ADeviceNamePattern, const QString &AServiceUuid,
                         const QString &ATxCharacteristicUuid, const QString &ARxCharacteristicUuid)
{
    FSteps->BeginExecute(FBle.get(), ADeviceNamePattern, AServiceUuid, ATxCharacteristicUuid, ARxCharacteristicUuid);
    // Placed and kept over the main window, which is not its parent.
    if (FShownOver && FShownOver->window()->windowHandle()) {
        // winId() creates the native window, so windowHandle() is non-null on the next line.
        winId();
        windowHandle()->setTransientParent(FShownOver->window()->windowHandle());
    }
    exec();
    // The link made here is kept: no new permission request, no new scan.
    return FSteps->Result();
}

void TfmConnect::reject()
{
    // Cancel goes through btExitClick: the result is cleared, the device is released, and the
    // dialog ends through CloseWindow, which calls done() and not reject().
    FSteps->btExitClick();
}

void TfmConnect::CloseWindow()
{
    ui->indWait->setRange(0, 1);
    ui->indWait->hide();
    // Nothing is ended unless the dialog is actually shown.
    if (isVisible())
        done(FSteps->Result() ? QDialog::Accepted : QDialog::Rejected);
}

void TfmConnect::UpdateView(const TConnectViewState &AState)
{
    ui->fl1->setVisible(AState.fl1Visible);
    ui->pnlConnectLabel->setVisible(AState.pnlConnectLabelVisible);
    ui->cbDevice->setVisible(AState.cbDeviceVisible);
    ui->btManualConnect->setVisible(AState.cbDeviceVisible);
    if (AState.indWaitRunning)
        ui->indWait->setRange(0, 0); // busy
    else
        ui->indWait->setRange(0, 1);
    ui->indWait->setVisible(AState.indWaitRunning);
    ui->lState->setText(AState.lState);

    // The steps' constructor calls this before FSteps is assigned, which is why FSteps is checked
    // for null here and on the selection line.
    const auto &entries = FSteps ? FSteps->DeviceEntries() : QList<TConnectionSteps::TDeviceEntry>{};
    FFillingList = true;
    bool same = ui->cbDevice->count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = ui->cbDevice->itemText(i) == entries[i].Text;
    // The combo is rebuilt only when the texts differ. A repeated update with the same entries
    // keeps the user's current item.
    if (!same) {
        ui->cbDevice->clear();
        for (const auto &e : entries)
            ui->cbDevice->addItem(e.Text);
    }
    if (FSteps && ui->cbDevice->currentIndex() != FSteps->SelectedEntry())
        ui->cbDevice->setCurrentIndex(FSteps->SelectedEntry());
    FFillingList = false;
}

void TfmConnect::ClearLog()
{
    ui->m1->clear();
}

void TfmConnect::ShowLog(bool AShow)
{
    ui->m1->setVisible(AShow);
}

void TfmConnect::Log(const QString &ALine)
{
    ui->m1->appendPlainText(ALine);
}

void TfmConnect::SetCaption(const QString &ACaption)
{
    setWindowTitle(ACaption);
}

std::unique_ptr<IConnectionManager> MakeBluetoothConnection(QWidget *AMainWindow, IDialogService &ADialogs,
                                                            IClock &AClock)
{
    return std::make_unique<TfmConnect>(std::make_unique<TQtBleComponent>(), ADialogs, AClock, AMainWindow);
}
