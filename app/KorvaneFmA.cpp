// The main window: its form, start-up and shut-down, layout on resize, the
// overlays on the chart, the beeps and the settings. Its other routines
// live beside what they join: the run in timing/KorvaneRun.cpp, naming,
// saving and sessions in storage/KorvaneSessions.cpp, the results list in
// view/KorvaneResultList.cpp and the chart in view/KorvaneChart.cpp.
#include "app/KorvaneFmA.h"

#include "app/AppIcons.h"
#include "app/IDataFolders.h"
#include "app/SessionReports.h"
#include "base/AppError.h"
#include "base/Named.h"
#include "base/ScopeExit.h"
#include "device/DeviceLineInterpreter.h"
#include "device/DeviceProtocol.h"
#include "device/IConnectionManager.h"
#include "dialogs/IDialogService.h"
#include "dialogs/SettingsFm.h"
#include "storage/LSUtils.h"
#include "storage/QtFileSystem.h"
#include "storage/SessionStore.h"
#include "timing/IClock.h"
#include "timing/ReflectorIndicator.h"
#include "timing/ReflectorPassProcessor.h"
#include "timing/TimeMeter.h"
#include "view/ChartDrawing.h"
#include "view/DebugMemo.h"
#include "view/ResultIndicator.h"
#include "ui_KorvaneFmA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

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
