#include "app/KorvaneFmA.h"

#include "analysis/ResultAverage.h"
#include "analysis/ResultOrder.h"
#include "app/AppIcons.h"
#include "app/IDataFolders.h"
#include "app/SessionReports.h"
#include "app/SessionTexts.h"
#include "base/AppError.h"
#include "base/Named.h"
#include "base/ScopeExit.h"
#include "device/CommandSender.h"
#include "device/DeviceLineInterpreter.h"
#include "device/DeviceProtocol.h"
#include "device/IConnectionManager.h"
#include "device/PacketJoiner.h"
#include "dialogs/IDialogService.h"
#include "dialogs/SettingsFm.h"
#include "dialogs/dlgInputFm.h"
#include "storage/LSUtils.h"
#include "storage/QtFileSystem.h"
#include "storage/SessionNames.h"
#include "storage/SessionStore.h"
#include "timing/IClock.h"
#include "timing/ReflectorIndicator.h"
#include "timing/ReflectorPassProcessor.h"
#include "timing/TimeMeter.h"
#include "view/ChartDrawing.h"
#include "view/DebugMemo.h"
#include "view/ReflectorIndicatorPanel.h"
#include "view/ResultIndicator.h"
#include "view/TreeNode.h"
#include "ui_KorvaneFmA.h"

#include <QApplication>
#include <QDate>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace {

// The window asks every question without blocking: a platform without such
// dialogs cannot run it, and start-up ends here.
IDialogService &RequireDialogService(const TKorvaneEnvironment &AEnvironment)
{
    if (!AEnvironment.Dialogs)
        throw EAppError(QStringLiteral("DialogServiceAsync not supported"));
    return *AEnvironment.Dialogs;
}

} // namespace

TfmKorvane::TfmKorvane(const TKorvaneEnvironment &AEnvironment, QWidget *AParent)
    : QMainWindow(AParent), FEnv(AEnvironment), FErrors(RequireDialogService(AEnvironment)),
      ui(std::make_unique<Ui::TfmKorvane>())
{
    setWindowTitle(Caption());
    BuildLayout();
    FormCreate();
}

TfmKorvane::~TfmKorvane()
{
    FormDestroy();
}

QString TfmKorvane::Caption()
{
    return QStringLiteral("Откатчик \"Горвик\"");
}

void TfmKorvane::BuildLayout()
{
    // The layout is the designed form; what it cannot say is set here.
    RegisterAppIcons();
    ui->setupUi(this);
    // The list of sessions opens with rows a finger can pick; the styled
    // delegate is the one that takes the row height from the style sheet.
    ui->cbSession->setItemDelegate(new QStyledItemDelegate(ui->cbSession));
    ui->FlowLayoutBottom->installEventFilter(this);
    ui->Label5->installEventFilter(this);
    ui->chkDebug->hide();
    ui->Chart1->installEventFilter(this);
    ui->pnlResultIndicator->installEventFilter(this);
    ui->lResultIndicator->installEventFilter(this);
    ui->m1->hide();
    ui->indBusy->hide();
    ui->btState->hide();
    ui->chkProbe->hide();

    // The session menu and the list menu.
    ppSessMenu = Named(new QMenu(this), "ppSessMenu");
    ppSessMenu->addActions({ui->mSessAdd, ui->mSessEdit, ui->mSessCopy, ui->mSessDel});
    ppSessMenu->addSeparator();
    ppSessMenu->addAction(ui->mSessConditions);
    ppListMenu = Named(new QMenu(this), "ppListMenu");
    ppListMenu->addActions({ui->mListEdit, ui->mListDel, ui->mListGroup});
    ppListMenu->addSeparator();
    ppListMenu->addActions({ui->mListSummary, ui->mListCsv, ui->mListChart, ui->mListReport});
    for (QMenu *menu : {ppSessMenu, ppListMenu}) {
        QFont f = menu->font();
        f.setPointSize(14);
        menu->setFont(f);
    }

    // Timers.
    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(50);
    tmUpdateForm = Named(new QTimer(this), "tmUpdateForm");
    tmUpdateForm->setInterval(300);
    tmResultDisplay = Named(new QTimer(this), "tmResultDisplay");
    tmResultDisplay->setInterval(7000);
    tmProbe = Named(new QTimer(this), "tmProbe");
    tmProbe->setInterval(1000);
    connect(tmUpdateForm, &QTimer::timeout, this, &TfmKorvane::tmUpdateFormTimer);
    connect(Timer1, &QTimer::timeout, this, &TfmKorvane::Timer1Timer);
    connect(tmProbe, &QTimer::timeout, this, &TfmKorvane::tmProbeTimer);
    connect(ui->btSettings, &QPushButton::clicked, this, &TfmKorvane::btSettingsClick);
    connect(ui->cbSession, &QComboBox::currentIndexChanged, this, &TfmKorvane::cbSessionChange);
    connect(ui->btSession, &QToolButton::clicked, this, &TfmKorvane::btSessionClick);
    connect(ui->btListCommand, &QToolButton::clicked, this, &TfmKorvane::btListCommandClick);
    connect(ui->btMultiSelect, &QToolButton::pressed, this, &TfmKorvane::btMultiSelectMouseDown);
    connect(ui->Button2, &QToolButton::pressed, this, &TfmKorvane::Button2MouseDown);
    connect(ui->eName, &QLineEdit::returnPressed, ui->eName, [this] { ui->eName->clearFocus(); });
    ui->eName->installEventFilter(this);
    // Each menu item runs its action inside the general error display.
    const auto runs = [this](QAction *AItem, void (TfmKorvane::*AAction)()) {
        connect(AItem, &QAction::triggered, this, [this, AAction] { FErrors.Guard([this, AAction] { (this->*AAction)(); }); });
    };
    runs(ui->mSessAdd, &TfmKorvane::DoSessionAddAction);
    runs(ui->mSessEdit, &TfmKorvane::DoSessionEditAction);
    runs(ui->mSessCopy, &TfmKorvane::DoSessionCopyAction);
    runs(ui->mSessDel, &TfmKorvane::DoSessionDelAction);
    runs(ui->mListEdit, &TfmKorvane::DoEditAction);
    runs(ui->mListDel, &TfmKorvane::DoDeleteAction);
    runs(ui->mListGroup, &TfmKorvane::DoGroupAction);
    runs(ui->mSessConditions, &TfmKorvane::DoConditionsAction);
    runs(ui->mListSummary, &TfmKorvane::DoSummaryAction);
    runs(ui->mListCsv, &TfmKorvane::DoCsvExportAction);
    runs(ui->mListChart, &TfmKorvane::DoChartSaveAction);
    runs(ui->mListReport, &TfmKorvane::DoReportAction);
    connect(ui->btConnect, &QPushButton::clicked, this, &TfmKorvane::btConnectClick);
    connect(ui->btStart, &QPushButton::clicked, this, &TfmKorvane::btStartClick);
    connect(ui->btStop, &QPushButton::clicked, this, &TfmKorvane::btStopClick);
    connect(ui->btState, &QPushButton::clicked, this, &TfmKorvane::btStateClick);
    connect(ui->chkProbe, &QCheckBox::toggled, this, &TfmKorvane::chkProbeChange);
    connect(tmResultDisplay, &QTimer::timeout, this, &TfmKorvane::tmResultDisplayTimer);
    ConnectChart();
}

void TfmKorvane::FormCreate()
{
    FErrors.Guard([this] {
        FDlgASyncService = FEnv.Dialogs;
        FTimeMeter = new TTimeMeter(*FEnv.Clock, this);
        FSettings = std::make_unique<TLSSettings>(FEnv.Folders->SettingsFileName());
        FSettings->ReflectorCount = 6;
        for (int i = 0; i <= 5; ++i)
            FSettings->ReflectorDistances[i] = 5.0;
        FSettings->MinSamplesPerReflectorGap = 300;
        FSettings->MinSamplesPerReflector = 1;
        if (FEnv.MakeFeedback)
            FFeedback = FEnv.MakeFeedback(*FSettings);
        savedRes = std::make_unique<TLSResult>();
        FLock = false;
        FRun.FNeedStop = false;
        FRun.FNeedStart = false;
        FRun.FMode = TLSMode::lsmIdle;
        FIndicator = new TReflectorIndicator(this);
        connect(FIndicator, &TReflectorIndicator::Changed, this, &TfmKorvane::IndicatorChanged);
        IReflectorPassHost &host = *this;
        FDebugMemo = std::make_unique<TDebugMemo>(*ui->m1);
        IDebugLog &log = *FDebugMemo;
        IFeedbackSignals &feedback = *this;
        FPassProcessor = std::make_unique<TReflectorPassProcessor>(FRun, *FSettings, *FTimeMeter, *FIndicator, host,
                                                                   log, feedback, *FDlgASyncService, *FEnv.Clock);
        FLineInterpreter = std::make_unique<TDeviceLineInterpreter>(FRun, log, *FDlgASyncService, *FPassProcessor);
        FSortMode = TLSSortMode::smByName;
        FListMultiselect = false;
        FSerList.clear();
        FReflectorStat.clear();
        FCurrSerIdx = -1;
        FChartModes = TChartModes();
        FGmLastDistance = 0;
        FDebugTapCounter = 0;
        FAsyncUpdateCounter = 0;
        FDataPath = FEnv.Folders->SessionsPath();
        IFileSystem *fs = FEnv.FileSystem;
        if (!fs) {
            FOwnFileSystem = std::make_unique<TQtFileSystem>();
            fs = FOwnFileSystem.get();
        }
        FStore = std::make_unique<TSessionStore>(FDataPath, *fs);
        FReports = std::make_unique<TSessionReports>(*this, *FDlgASyncService);
        // The run bar needs a Bluetooth adapter; without one the window
        // serves to view and manage stored sessions.
        ui->FlowLayoutTop->setVisible(FEnv.RunBarAvailable);
        ui->pnlIndicator->hide();
        ui->pnlResultIndicator->hide();
        ApplySettings();
        InitWorkspace();
    });
    UpdateFormAsync();
    Timer1->start();
}

void TfmKorvane::InitWorkspace()
{
    TScopeExit refresh([this] { UpdateFormAsync(); });

    if (!QDir(FDataPath).exists() && !QDir().mkpath(FDataPath)) {
        PlayBeepError();
        throw EFileError(QStringLiteral("Не удалось создать рабочую папку"));
    }
    // A settings file that could not be read whole does not stop start-up:
    // what was read is applied and the sessions are listed, and the error is
    // shown once, by the caller, afterwards.
    std::exception_ptr loadError;
    try {
        FSettings->Load();
    } catch (const EAppError &) {
        loadError = std::current_exception();
    }
    ApplySettings();
    ListSessions();
    if (loadError)
        std::rethrow_exception(loadError);
}

void TfmKorvane::ApplySettings()
{
    if (FSettings)
        ui->eName->setText(FSettings->BaseTestName);
    UpdateForm();
}




void TfmKorvane::FormDestroy() noexcept
{
    Timer1->stop();
    try {
        FfmDeviceConnect.reset();
        ClearResults();
        ClearReflectorStat();
    } catch (...) {
        // Shutdown goes on whatever a release raised.
    }
    FLineInterpreter.reset();
    FPassProcessor.reset();
    FFeedback.reset();
    FSettings.reset();
    savedRes.reset();
    FRun.currRes.reset();
}

void TfmKorvane::UpdateForm()
{
    // The bar does not repaint while its buttons change, also on error.
    ui->FlowLayoutTop->setUpdatesEnabled(false);
    TScopeExit bracket([this] { ui->FlowLayoutTop->setUpdatesEnabled(true); });
    ui->FlowLayoutTopLayout->removeWidget(ui->btConnect);
    ui->FlowLayoutTopLayout->insertWidget(0, ui->btConnect, 0, Qt::AlignTop);
    const bool active = IsBTConnectionActive();
    ui->btConnect->setVisible(!active);
    ui->btStart->setVisible(active);
    ui->btStop->setVisible(active);
}

void TfmKorvane::UpdateFormAsync()
{
    UpdateForm();
    FAsyncUpdateCounter = 10;
    tmUpdateForm->start();
}

void TfmKorvane::tmUpdateFormTimer()
{
    UpdateForm();
    --FAsyncUpdateCounter;
    if (FAsyncUpdateCounter <= 0)
        tmUpdateForm->stop();
}

void TfmKorvane::FormResize()
{
    // The bar is as high as its lowest visible child needs.
    int h = 0;
    const QMargins m = ui->FlowLayoutTopLayout->contentsMargins();
    const int gap = ui->FlowLayoutTopLayout->spacing();
    const QObjectList &children = ui->FlowLayoutTop->children();
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        auto *w = qobject_cast<QWidget *>(children[i]);
        if (!w || w->isHidden())
            continue;
        const int bottom = w->geometry().bottom() + 1;
        h = std::max(h, bottom + gap + m.top() + m.bottom());
    }
    ui->FlowLayoutTop->setFixedHeight(h);
}

void TfmKorvane::resizeEvent(QResizeEvent *AEvent)
{
    QMainWindow::resizeEvent(AEvent);
    FormResize();
}

bool TfmKorvane::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == ui->FlowLayoutBottom) {
        const auto *me = dynamic_cast<const QMouseEvent *>(AEvent);
        switch (me ? AEvent->type() : QEvent::None) {
        case QEvent::MouseButtonPress:
            md = true;
            fx = float(me->position().x());
            fy = float(me->position().y());
            return true;
        case QEvent::MouseMove:
            if (md) {
                const QPoint p(int(std::lround(x() + me->position().x() - fx)), int(std::lround(y() + me->position().y() - fy)));
                move(p);
            }
            return md;
        case QEvent::MouseButtonRelease:
            md = false;
            return true;
        default:
            break;
        }
    } else if (AWatched == ui->Label5
               && (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::MouseButtonDblClick)) {
        // The second press of a quick pair comes as a double click.
        Label5MouseDown();
        return true;
    } else if ((AWatched == ui->pnlResultIndicator || AWatched == ui->lResultIndicator) && AEvent->type() == QEvent::MouseButtonPress) {
        HideResultIndicator();
        return true;
    } else if (AWatched == ui->eName && AEvent->type() == QEvent::FocusOut) {
        eNameExit();
    } else if (AWatched == ui->Chart1 && AEvent->type() == QEvent::Resize) {
        Chart1Resize();
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}

void TfmKorvane::Label5MouseDown()
{
    ++FDebugTapCounter;
    if (FDebugTapCounter % 10 == 0)
        ToggleDebugMode();
}

void TfmKorvane::ToggleDebugMode()
{
    const bool visible = ui->m1->isHidden();
    ui->m1->setVisible(visible);
    Chart1Resize();
    ui->btState->setVisible(visible);
    // A manager made before shows its discovery log from its next opening
    // (one made later takes the flag when it is made).
    if (FfmDeviceConnect)
        FfmDeviceConnect->SetShowDebugLog(visible);
    ui->chkProbe->setChecked(false);
    ui->chkProbe->setVisible(visible);
    tmProbe->stop();
    PlayBeepError();
}

void TfmKorvane::Chart1Resize()
{
    // The progress circles follow the chart's size; the passed ones stay marked.
    if (FIndicator && !FIndicator->Circles().isEmpty()) {
        BuildReflectorIndicator();
        MarkReflectorPassed(FRun.FCurrReflectorIdx - 1);
    }
    // The debug memo is docked at the right of the chart area.
    const int w = std::min(320, ui->Chart1->width() / 2);
    ui->m1->setGeometry(ui->Chart1->width() - w, 0, w, ui->Chart1->height());
    ui->Button1->move(8, 8);
    ui->Button7->move(ui->Button1->x() + ui->Button1->width() + 6, 8);
    ui->indBusy->setGeometry(ui->Chart1->width() / 2 - 60, ui->Chart1->height() / 2 - 8, 120, 16);
}

void TfmKorvane::ShowFinalTime(double ATimeMs)
{
    ui->lResultIndicator->setText(TResultIndicator::FinalTimeText(ATimeMs));
    ui->pnlResultIndicator->setGeometry(TResultIndicator::PanelGeometry(ui->Chart1->width(), ui->Chart1->height()));
    ui->pnlResultIndicator->show();
    ui->pnlResultIndicator->raise();
    if (!tmResultDisplay->isActive())
        tmResultDisplay->start();
}

void TfmKorvane::ShowResultIndicator()
{
    ui->pnlResultIndicator->show();
    ui->pnlResultIndicator->raise();
    if (!tmResultDisplay->isActive())
        tmResultDisplay->start();
}

void TfmKorvane::HideResultIndicator()
{
    ui->pnlResultIndicator->hide();
}

void TfmKorvane::tmResultDisplayTimer()
{
    tmResultDisplay->stop();
    HideResultIndicator();
}

void TfmKorvane::PlayBeep1()
{
    if (FFeedback)
        FFeedback->PlayBeep1();
}

void TfmKorvane::PlayBeep2()
{
    if (FFeedback)
        FFeedback->PlayBeep2();
}

void TfmKorvane::PlayBeepError()
{
    if (FFeedback)
        FFeedback->PlayBeepError();
}

// ---------------------------------------------------------------------------
// The link and the run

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

// ---------------------------------------------------------------------------
// Naming and saving of runs

std::unique_ptr<TLSResult> TfmKorvane::NewResult() const
{
    auto r = std::make_unique<TLSResult>();
    r->ReflectorCount = FSettings->ReflectorCount;
    for (int i = 0; i < r->SegmentCount(); ++i)
        r->ReflectorDistances[i] = FSettings->ReflectorDistances[i];
    return r;
}

void TfmKorvane::CheckBeforeStart()
{
    if (!IsBTConnectionActive()) {
        PlayBeepError();
        EnsureBTConnection();
        throw ESilentAbort();
    }
    if (ui->cbSession->currentIndex() < 0) {
        PlayBeepError();
        throw EAppError(SessionTexts::NoSession);
    }
    if (!SessionNames::IsValidName(ui->eName->text())) {
        PlayBeepError();
        throw EAppError(SessionTexts::InvalidBaseName);
    }
}

void TfmKorvane::DoFinish()
{
    TScopeExit clearSuccess([this] { FRun.FMeasureSuccesful = false; });
    if (!FRun.FMeasureSuccesful || !FRun.currRes)
        return;

    const QString session = CurrentSession();
    const auto isTaken = [this, &session](const QString &AName) { return FStore->ResultNameTaken(FSerList, session, AName); };
    SessionNames::TResultNameSearch search = SessionNames::FindFreeResultName(ui->eName->text(), ui->eNum->value(), isTaken);
    if (search.Status == TNameCheck::ncInvalid)
        throw EAppError(SessionTexts::InvalidBaseName);
    QString notice;
    if (search.Status == TNameCheck::ncFree) {
        ui->eNum->setValue(search.Number);
        if (search.Renumbered())
            notice = SessionTexts::RenumberedMessage(search.FirstChoice, search.Name);
    } else {
        const QString savedAs = SessionNames::SuffixedFreeName(search.Name, isTaken);
        notice = SessionTexts::NoFreeNumberMessage(search.Name, savedAs);
        search.Name = savedAs;
    }
    FRun.currRes->Descr = search.Name;
    if (!notice.isEmpty())
        FDlgASyncService->MessageDialogAsync(notice, TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK,
                                             [this](int) { ShowResultIndicator(); });
    FRun.currRes->Active = true;
    ui->eNum->setValue(ui->eNum->value() + 1);
    FSerList.push_back(std::move(FRun.currRes));
    TLSResult &r = *FSerList.back();
    // All runs, not the new one alone: a new best moves every relative line.
    RedrawResults();
    RebuildResultTree();
    if (ui->tw1->topLevelItemCount() > 0)
        ui->tw1->setCurrentItem(ui->tw1->topLevelItem(ui->tw1->topLevelItemCount() - 1));
    SaveResult(r);
}

void TfmKorvane::SaveResult(const TLSResult &R)
{
    RequireSession();
    FStore->SaveResult(CurrentSession(), R);
}

void TfmKorvane::RequireSession() const
{
    // A run's file lives in a session's folder, never in the sessions root.
    if (ui->cbSession->currentIndex() < 0)
        throw EAppError(SessionTexts::NoSession);
}

QString TfmKorvane::CurrentSession() const
{
    return ui->cbSession->currentIndex() >= 0 ? ui->cbSession->currentText() : QString();
}

bool TfmKorvane::ResultExists(const QString &AName) const
{
    return SessionNames::ResultExists(FSerList, AName);
}

bool TfmKorvane::CheckNewResultName(const QString &AName, bool AShowMessages)
{
    switch (FStore->CheckNewResultName(FSerList, CurrentSession(), AName)) {
    case TNameCheck::ncFree:
        return true;
    case TNameCheck::ncTaken:
        if (AShowMessages)
            FDlgASyncService->MessageDialogAsync(SessionTexts::ResultExists, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    case TNameCheck::ncInvalid:
        if (AShowMessages)
            FDlgASyncService->MessageDialogAsync(SessionTexts::InvalidName, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    }
    return false;
}

void TfmKorvane::eNameExit()
{
    FErrors.Guard([this] {
        FSettings->BaseTestName = ui->eName->text();
        FSettings->Save();
    });
}

// ---------------------------------------------------------------------------
// Sessions

namespace {

// Sets the selector lock for one scope, clearing it also on an exception.
auto LockFor(bool &AFlag)
{
    AFlag = true;
    return TScopeExit([&AFlag] { AFlag = false; });
}

} // namespace

void TfmKorvane::ListSessions()
{
    auto lock = LockFor(FLock);
    ui->cbSession->clear();
    ui->cbSession->addItems(FStore->ListSessions());
    ui->cbSession->setCurrentIndex(-1);
    // No session is selected now, so no session's runs stay listed: an edit,
    // a deletion or an indicator click would act outside any session.
    SetListMultiselect(false);
    ClearResults();
    ClearReflectorStat();
    RedrawResults();
}

void TfmKorvane::cbSessionChange()
{
    if (FLock || ui->cbSession->currentIndex() < 0)
        return;
    FErrors.Guard([this] { LoadSession(ui->cbSession->currentText()); });
}

void TfmKorvane::LoadSession(const QString &AName)
{
    SetListMultiselect(false);
    ClearResults();
    TSessionLoad load = FStore->LoadSession(AName, [this] { return NewResult(); });
    FSerList = std::move(load.Results);
    RedrawResults();
    RebuildResultTree();
    // Files that could not be read are left out, and the user is told once.
    if (!load.SkippedFiles.isEmpty())
        FDlgASyncService->MessageDialogAsync(load.SkippedMessage(), TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
}

bool TfmKorvane::SessionExists(const QString &AName) const
{
    return FStore->SessionExists(AName);
}

bool TfmKorvane::CheckNewSessionName(const QString &AName)
{
    switch (FStore->CheckNewSessionName(AName)) {
    case TNameCheck::ncFree:
        return true;
    case TNameCheck::ncTaken:
        FDlgASyncService->MessageDialogAsync(SessionTexts::SessionExists, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    case TNameCheck::ncInvalid:
        FDlgASyncService->MessageDialogAsync(SessionTexts::InvalidName, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    }
    return false;
}

void TfmKorvane::btSessionClick()
{
    ppSessMenu->popup(ui->btSession->mapToGlobal(QPoint(0, ui->btSession->height())));
}

void TfmKorvane::DoSessionAddAction()
{
    FDlgASyncService->InputQueryAsync(QString(), SessionTexts::SessionPrompt,
                                      SessionNames::DefaultSessionName(QDate::currentDate()),
                                      [this](int AResult, const QString &AValue) { SessionAddClosed(AResult, AValue); });
}

void TfmKorvane::SessionAddClosed(int AModalResult, const QString &AValue)
{
    FErrors.Guard([&] {
        auto lock = LockFor(FLock);
        if (AModalResult != mrOk || !CheckNewSessionName(AValue))
            return;
        FStore->CreateSession(AValue);
        ui->cbSession->addItem(AValue);
        ui->cbSession->setCurrentIndex(ui->cbSession->count() - 1);
        LoadSession(AValue);
    });
}

void TfmKorvane::DoSessionEditAction()
{
    if (ui->cbSession->currentIndex() < 0)
        return;
    DlgInputString(SessionTexts::RenameSessionCaption, SessionTexts::SessionNameLabel, ui->cbSession->currentText(),
                   [this](TfmDlgInput *ADialog, int AResult) { SessionEditClosed(ADialog, AResult); }, this);
}

void TfmKorvane::SessionEditClosed(TfmDlgInput *ADialog, int AModalResult)
{
    FErrors.Guard([&] {
        if (ui->cbSession->currentIndex() < 0 || AModalResult != mrOk)
            return;
        auto lock = LockFor(FLock);
        const QString oldName = ui->cbSession->currentText();
        const QString newName = ADialog->Params().StringValue;
        // A change of Latin letter case only changes nothing.
        if (!SessionNames::SameIgnoringAsciiCase(newName, oldName) && CheckNewSessionName(newName)) {
            FStore->RenameSession(oldName, newName);
            ui->cbSession->setItemText(ui->cbSession->currentIndex(), newName);
        }
        ui->cbSession->update();
    });
}

void TfmKorvane::DoSessionCopyAction()
{
    if (ui->cbSession->currentIndex() < 0)
        return;
    DlgInputString(SessionTexts::CopySessionCaption, SessionTexts::SessionNameLabel,
                   ui->cbSession->currentText() + QLatin1Char('_'),
                   [this](TfmDlgInput *ADialog, int AResult) { SessionCopyClosed(ADialog, AResult); }, this);
}

void TfmKorvane::SessionCopyClosed(TfmDlgInput *ADialog, int AModalResult)
{
    if (ui->cbSession->currentIndex() < 0 || AModalResult != mrOk)
        return;
    const QString oldName = ui->cbSession->currentText();
    const QString newName = ADialog->Params().StringValue;
    FErrors.Guard([&] {
        auto lock = LockFor(FLock);
        if (CheckNewSessionName(newName)) {
            SetListMultiselect(false);
            ClearResults();
            FStore->CopySession(oldName, newName);
        }
    });
    // In every case: a refused name that names an existing session selects
    // and loads that session.
    FErrors.Guard([&] {
        ui->cbSession->update();
        ListSessions();
        const int i = ui->cbSession->findText(newName);
        if (i >= 0)
            ui->cbSession->setCurrentIndex(i);
    });
}

void TfmKorvane::DoSessionDelAction()
{
    if (ui->cbSession->currentIndex() < 0)
        return;
    FDlgASyncService->MessageDialogAsync(SessionTexts::DeleteQuestion(ui->cbSession->currentText()),
                                         TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbOKCancel,
                                         [this](int AResult) { SessionDelClosed(AResult); });
}

void TfmKorvane::SessionDelClosed(int AModalResult)
{
    if (ui->cbSession->currentIndex() < 0 || AModalResult != mrOk)
        return;
    const QString name = ui->cbSession->currentText();
    FErrors.Guard([&] {
        auto lock = LockFor(FLock);
        SetListMultiselect(false);
        ClearResults();
        FStore->DeleteSession(name);
    });
    // Also when the deletion failed: no session is selected afterwards.
    FErrors.Guard([this] { ListSessions(); });
}

// ---------------------------------------------------------------------------
// The list of loaded measurements

void TfmKorvane::FreeResult(int AIndex)
{
    if (AIndex < 0 || AIndex >= int(FSerList.size()))
        return;
    FSerList.erase(FSerList.begin() + AIndex);
    UpdateForm();
}

void TfmKorvane::ClearResults()
{
    ui->tw1->clear();
    for (int i = int(FSerList.size()) - 1; i >= 0; --i)
        FreeResult(i);
    FSerList.clear();
    FCurrSerIdx = -1;
    ResetChartZoom();
}

int TfmKorvane::IndexOfResult(const TLSResult *R) const
{
    const auto it = std::find_if(FSerList.begin(), FSerList.end(), [R](const auto &p) { return p.get() == R; });
    return it == FSerList.end() ? -1 : int(it - FSerList.begin());
}

void TfmKorvane::DeleteResult(TLSResult *R)
{
    RequireSession();
    const int idx = IndexOfResult(R);
    if (idx < 0)
        return;
    FStore->DeleteResultFile(CurrentSession(), R->Descr); // a failure to delete is ignored
    FSerList.erase(FSerList.begin() + idx);
}

void TfmKorvane::SetListMultiselect(bool AValue)
{
    FListMultiselect = AValue;
    ui->btMultiSelect->setIcon(AppIcon(AValue ? QStringLiteral("multiselect-on") : QStringLiteral("multiselect-off")));
    ui->btMultiSelect->setStyleSheet(AValue ? QStringLiteral("QToolButton { color: #FFFFFF; background: #4169E1; }")
                                        : QStringLiteral("QToolButton { color: #000000; }"));
    SetResultTreeMultiSelectMode(ui->tw1, AValue);
}

void TfmKorvane::btMultiSelectMouseDown()
{
    SetListMultiselect(!FListMultiselect);
}

void TfmKorvane::RebuildResultTree()
{
    ::RebuildResultTree(ui->tw1, FSerList, FListMultiselect,
                        [this](TResultTreeItem *ASender) { ResultItemCheckedChange(ASender); });
}

void TfmKorvane::Button2MouseDown()
{
    FSortMode = ResultOrder::NextSortMode(FSortMode);
    ResortSerList();
}

void TfmKorvane::ResortSerList()
{
    ResultOrder::SortResults(FSerList, FSortMode);
    RebuildResultTree();
}

void TfmKorvane::ResultItemCheckedChange(TResultTreeItem *ASender)
{
    // A measurement's shown or hidden state lives in its file.
    FErrors.Guard([&] {
        if (ASender && ASender->LSResult())
            SaveResult(*ASender->LSResult());
    });
    emit ResultsChanged();
}

QList<TResultTreeItem *> TfmKorvane::GetMultiSelectedItems() const
{
    return ::GetMultiSelectedItems(ui->tw1);
}

void TfmKorvane::CalcReflectorStat()
{
    ClearReflectorStat();
    FReflectorStat = ::CalcReflectorStat(FSerList);
}

void TfmKorvane::ClearReflectorStat()
{
    FReflectorStat.clear();
}

void TfmKorvane::btListCommandClick()
{
    ppListMenu->popup(ui->btListCommand->mapToGlobal(QPoint(-ppListMenu->sizeHint().width(), 0)));
}

void TfmKorvane::DoEditAction()
{
    TResultTreeItem *item = SelectedResultTreeItem(ui->tw1);
    if (!item || !item->LSResult())
        return;
    const TLSResult &r = *item->LSResult();
    DlgInputStringColor(SessionTexts::EditResultCaption, SessionTexts::ResultNameLabel, r.Descr,
                        SessionTexts::ResultColorLabel, r.Color,
                        [this](TfmDlgInput *ADialog, int AResult) { EditActionClosed(ADialog, AResult); }, this);
}

void TfmKorvane::EditActionClosed(TfmDlgInput *ADialog, int AModalResult)
{
    FErrors.Guard([&] {
        TScopeExit refresh([this] { UpdateForm(); });
        TResultTreeItem *item = SelectedResultTreeItem(ui->tw1);
        if (!item || !item->LSResult())
            return;
        TLSResult *r = item->LSResult();
        const QString newName = ADialog->Params().StringValue;
        if (AModalResult != mrOk)
            return;
        if (!SessionNames::SameIgnoringAsciiCase(newName, r->Descr) && !CheckNewResultName(newName, true))
            return;
        RequireSession();
        auto n = std::make_unique<TLSResult>();
        n->AssignFrom(*r);
        n->Descr = newName;
        n->Color = ADialog->Params().ColorValue;
        n->RecalcFinalTimeMs();
        // The new file is written before the old one goes, so a failed
        // write loses nothing.
        FStore->ReplaceResult(CurrentSession(), r->Descr, *n);
        const int idx = IndexOfResult(r);
        item->SetLSResult(nullptr);
        if (idx >= 0)
            FSerList.erase(FSerList.begin() + idx);
        FSerList.insert(FSerList.begin() + std::min(idx, int(FSerList.size())), std::move(n));
        RedrawResults();
        RebuildResultTree();
        if (QTreeWidgetItem *sel = ui->tw1->topLevelItem(idx))
            ui->tw1->setCurrentItem(sel);
    });
}

void TfmKorvane::DoDeleteAction()
{
    TResultTreeItem *item = SelectedResultTreeItem(ui->tw1);
    if (!item || !item->LSResult())
        return;
    FDlgASyncService->MessageDialogAsync(SessionTexts::DeleteQuestion(item->LSResult()->Descr),
                                         TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbOKCancel,
                                         [this](int AResult) { DeleteActionClosed(AResult); });
}

void TfmKorvane::DeleteActionClosed(int AModalResult)
{
    if (AModalResult != mrOk)
        return;
    FErrors.Guard([&] {
        TScopeExit refresh([this] { UpdateForm(); });
        TResultTreeItem *item = SelectedResultTreeItem(ui->tw1);
        if (!item || !item->LSResult())
            return;
        TLSResult *r = item->LSResult();
        item->SetLSResult(nullptr);
        ui->tw1->clearSelection();
        const int idx = IndexOfResult(r);
        ui->tw1->clear();
        DeleteResult(r);
        RedrawResults();
        RebuildResultTree();
        if (!FSerList.empty())
            ui->tw1->setCurrentItem(ui->tw1->topLevelItem(std::min(idx, int(FSerList.size()) - 1)));
    });
}

TNameCheck TfmKorvane::FreeAverageName(const QString &AFirstDescr, QString &AName) const
{
    // Judged as CheckNewResultName judges: the list, the name rule, the files.
    const TResultAverage::TFreeName free = TResultAverage::FreeName(
        AFirstDescr, [this](const QString &ACandidate) {
            return FStore->CheckNewResultName(FSerList, CurrentSession(), ACandidate);
        });
    AName = free.Name;
    return free.Status;
}

void TfmKorvane::DoGroupAction()
{
    if (!FListMultiselect)
        return;
    const QList<TResultTreeItem *> marked = GetMultiSelectedItems();
    QString name;
    if (marked.size() >= 2 && marked.first()->LSResult())
        FreeAverageName(marked.first()->LSResult()->Descr, name);
    DlgInputStringBool(SessionTexts::AverageCaption, SessionTexts::AverageNameLabel, name,
                       SessionTexts::AverageDeleteLabel, true,
                       [this](TfmDlgInput *ADialog, int AResult) { GroupActionClosed(ADialog, AResult); }, this);
}

void TfmKorvane::GroupActionClosed(TfmDlgInput *ADialog, int AModalResult)
{
    FErrors.Guard([&] {
        if (AModalResult != mrOk)
            return;
        const QString name = ADialog->Params().StringValue;
        // An empty name asks for a generated one, which AverageSelected checks.
        if (!name.isEmpty() && !CheckNewResultName(name, true))
            return;
        AverageSelected(name, ADialog->Params().BoolValue);
        SetListMultiselect(false);
    });
}

void TfmKorvane::AverageSelected(const QString &ANewName, bool ADeleteSources)
{
    if (ui->tw1->topLevelItemCount() == 0)
        return;
    TScopeExit refresh([this] { UpdateForm(); });
    QList<TResultTreeItem *> marked = GetMultiSelectedItems();
    marked.removeIf([](const TResultTreeItem *AItem) { return !AItem->LSResult(); });
    if (marked.isEmpty())
        return;
    std::vector<const TLSResult *> sources;
    for (const TResultTreeItem *item : marked)
        sources.push_back(item->LSResult());

    // Everything that can fail comes before the first change: the layout
    // check, the name, and the new file, so a failure loses nothing.
    std::unique_ptr<TLSResult> avg = TResultAverage::Average(sources);
    avg->Descr = ANewName;
    if (ANewName.isEmpty() && FreeAverageName(sources.front()->Descr, avg->Descr) != TNameCheck::ncFree)
        throw EAppError(SessionTexts::InvalidName);
    const int p = IndexOfResult(sources.front());
    SaveResult(*avg);

    // The sources are hidden in memory only: their files keep what they say.
    for (qsizetype i = marked.size() - 1; i >= 0; --i) {
        TResultTreeItem *item = marked[i];
        TLSResult *r = item->LSResult();
        r->Active = false;
        item->SetIndicatorChecked(false);
        if (ADeleteSources) {
            item->SetLSResult(nullptr);
            DeleteResult(r);
        }
    }
    // Deleted sources stood at p or after it, so p is still the first one's place.
    FSerList.insert(FSerList.begin() + std::clamp(p, 0, int(FSerList.size())), std::move(avg));
    RedrawResults();
    RebuildResultTree();
    if (QTreeWidgetItem *sel = ui->tw1->topLevelItem(p))
        ui->tw1->setCurrentItem(sel);
}

void TfmKorvane::btSettingsClick()
{
    // The window edits a copy and copies it back on "OK"; the settings file
    // is written only when the name field is left.
    FErrors.Guard([this] {
        TSettingsMaster master;
        master.DataPath = FDataPath;
        master.Shell = FEnv.Shell;
        master.HelpUrl = FEnv.HelpUrl;
        master.Window = this;
        ShowSettings(*FSettings, master);
    });
}

void TfmKorvane::DoSummaryAction()
{
    FReports->ShowSummary();
}

void TfmKorvane::DoConditionsAction()
{
    FReports->EditConditions();
}

void TfmKorvane::DoCsvExportAction()
{
    FReports->ExportCsv();
}

void TfmKorvane::DoChartSaveAction()
{
    FReports->SaveChart();
}

void TfmKorvane::DoReportAction()
{
    FReports->ExportReport();
}
