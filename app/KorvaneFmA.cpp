// The main window: its form, start-up and shut-down, the run bar, the drag
// strip, the debug switch, the menus, the settings and the beeps, and the
// wiring of the form's controls to the controllers that do the work.
#include "app/KorvaneFmA.h"

#include "dialogs/TouchStyle.h"

#include "app/AppIcons.h"
#include "app/IDataFolders.h"
#include "app/SessionExchange.h"
#include "app/SessionReports.h"
#include "base/AppError.h"
#include "base/Named.h"
#include "base/QtTimer.h"
#include "base/ScopeExit.h"
#include "analysis/PlanController.h"
#include "dialogs/TestPlanFm.h"
#include "device/IAdapterWatch.h"
#include "device/IConnectionManager.h"
#include "dialogs/HelpViewer.h"
#include "dialogs/QtInputDialogs.h"
#include "dialogs/SettingsFm.h"
#include "storage/DemoSessions.h"
#include "storage/IFolderWatch.h"
#include "storage/LSUtils.h"
#include "storage/QtFileSystem.h"
#include "storage/ResultListModel.h"
#include "storage/SessionController.h"
#include "storage/SessionStore.h"
#include "timing/ReflectorIndicator.h"
#include "timing/RunController.h"
#include "view/ChartPresenter.h"
#include "view/ChartView.h"
#include "view/DebugMemo.h"
#include "view/ReflectorIndicatorPanel.h"
#include "view/ResultIndicatorOverlay.h"
#include "view/ResultListController.h"
#include "view/ResultListDelegate.h"
#include "view/UndoControls.h"
#include "ui_KorvaneFmA.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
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
    // Thrown before the window is built, since FErrors is constructed from this service in the
    // initialiser list.
    if (!AEnvironment.Dialogs)
        throw EAppError(QStringLiteral("DialogServiceAsync not supported"));
    return *AEnvironment.Dialogs;
}

} // namespace

// BuildLayout must run first: FormCreate builds the controllers on the widgets that setupUi made.
TfmKorvane::TfmKorvane(const TKorvaneEnvironment &AEnvironment, QWidget *AParent)
    : QMainWindow(AParent), FEnv(AEnvironment), FErrors(RequireDialogService(AEnvironment)),
      ui(std::make_unique<Ui::TfmKorvane>())
{
    setWindowTitle(KorvaneCaption());
    BuildLayout();
    FormCreate();
}

TfmKorvane::~TfmKorvane()
{
    // Releases the run, the list and the watches in a set order before the members and Qt children
    // go.
    FormDestroy();
}

QString KorvaneCaption()
{
    return QCoreApplication::translate("KorvaneFmA", "Откатчик \"Горвик\"");
}

void TfmKorvane::BuildLayout()
{
    // The layout is the designed form; what it cannot say is set here.
    RegisterAppIcons();
    // The icon resources are registered before setupUi, since the form names icons in them.
    ui->setupUi(this);
    // The list of sessions opens with rows a finger can pick; the styled
    // delegate is the one that takes the row height from the style sheet.
    ui->cbSession->setItemDelegate(new QStyledItemDelegate(ui->cbSession));
    // The run list's rows are drawn by the program's own delegate.
    ui->tw1->setItemDelegate(new TResultListDelegate(ui->tw1));
    // The window's own resizes size the run bar.
    installEventFilter(this);
    // These filters feed eventFilter: the window's resizes, presses on the drag strip, taps on
    // Label5, the name field's focus and the chart's resizes.
    ui->FlowLayoutBottom->installEventFilter(this);
    ui->Label5->installEventFilter(this);
    // The debug widgets start hidden; ToggleDebugMode shows and hides them together.
    ui->chkDebug->hide();
    ui->Chart1->installEventFilter(this);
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
    // Both popups get larger text and the touch style.
    for (QMenu *menu : {ppSessMenu, ppListMenu}) {
        QFont f = menu->font();
        f.setPointSize(14);
        menu->setFont(f);
        ApplyTouchStyle(menu);
    }
    connect(ui->btSettings, &QPushButton::clicked, this, &TfmKorvane::btSettingsClick);
    connect(ui->btSession, &QToolButton::clicked, this, &TfmKorvane::btSessionClick);
    connect(ui->btListCommand, &QToolButton::clicked, this, &TfmKorvane::btListCommandClick);
    connect(ui->chkProbe, &QCheckBox::toggled, this, &TfmKorvane::chkProbeChange);
    // Return only drops the focus; the FocusOut that follows is what eventFilter passes to
    // eNameExit.
    connect(ui->eName, &QLineEdit::returnPressed, ui->eName, [this] { ui->eName->clearFocus(); });
    ui->eName->installEventFilter(this);
    BuildFirstStartAids();
}

void TfmKorvane::FormCreate()
{
    // The parts that do the work; each is made once, here.
    FSettings = std::make_unique<TLSSettings>(FEnv.Folders->SettingsFileName());
    // Six reflectors, each of the six distances 5.0, set on the fresh record before any controller
    // is built from it.
    FSettings->ReflectorCount = 6;
    for (int i = 0; i <= 5; ++i)
        FSettings->ReflectorDistances[i] = 5.0;
    FSettings->MinSamplesPerReflectorGap = 300;
    FSettings->MinSamplesPerReflector = 1;
    if (FEnv.MakeFeedback)
        FFeedback = FEnv.MakeFeedback(*FSettings);
    // A function-local static, so the real file system outlives the window and its store when the
    // environment gives none.
    static TQtFileSystem realFileSystem;
    IFileSystem &fs = FEnv.FileSystem ? *FEnv.FileSystem : realFileSystem;
    FStore = std::make_unique<TSessionStore>(FEnv.Folders->SessionsPath(), fs);
    FInputs = std::make_unique<TQtInputDialogs>(this);
    FDebugMemo = std::make_unique<TDebugMemo>(*ui->m1);
    // The window itself is the beeps sink; its PlayBeep methods pass on to FFeedback, or stay
    // silent without it.
    IFeedbackSignals &beeps = *this;
    // The controllers are Qt children of the window and go with it; FormDestroy deletes FRuns
    // itself, before the rest.
    FModel = new TResultListModel(this);
    FSessions = new TSessionController(*FStore, *FModel, *FSettings, *FEnv.Dialogs, *FInputs, beeps, FErrors, this);
    // The run controller gets a factory instead of a link, so MakeLink chooses the demo or the
    // real device at the moment of connecting.
    FRuns = new TRunController({*FEnv.Clock, *FEnv.Dialogs, beeps, FErrors, *FSettings, *FSessions, *FDebugMemo,
                                [this] { return MakeLink(); }},
                               this);
    FList = new TResultListController(*FModel, *FSessions, *FEnv.Dialogs, *FInputs, FErrors, this);
    FChart = new TChartPresenter(*FModel, *ui->Chart1, FErrors, this);
    FOverlay = new TResultIndicatorOverlay(*ui->pnlResultIndicator, *ui->lResultIndicator, *ui->Chart1, this);
    FReports = new TSessionReports(*FSessions, *FModel, *ui->Chart1, *FEnv.Dialogs, this);
    // The wiring and the added menu items need every controller above and the menus built in
    // BuildLayout.
    ConnectControllers();
    BuildTestPlan();
    AddSessionExchange();
    BuildUndo();

    // An error here, such as the settings load error that InitWorkspace rethrows, is handled by
    // the guard, and start-up goes on with the lines after it.
    FErrors.Guard([this] {
        // The run bar needs a Bluetooth adapter (or the demo device);
        // without one the window serves to view and manage stored sessions.
        UpdateAdapterLine();
        ui->pnlIndicator->hide();
        ui->pnlResultIndicator->hide();
        ApplySettings();
        InitWorkspace();
    });
    FRuns->UpdateFormAsync();
    // The run controller's timer starts only once the workspace is set up.
    FRuns->Timer1->start();
    StartFirstStartAids();
}

void TfmKorvane::AddSessionExchange()
{
    // The callback lists the sessions again and selects the new one; indexOf gives -1 for a name
    // that is not listed, which clears the selection.
    FExchange = new TSessionExchange(*FSessions, *FEnv.Dialogs, [this](const QString &ASession) {
        // The new session is listed and opened.
        FSessions->ListSessions();
        ui->cbSession->setCurrentIndex(int(FSessions->Sessions().indexOf(ASession)));
    }, this);
    auto *exportItem = Named(new QAction(tr("Экспорт сессии…"), this), "mSessExport");
    auto *importItem = Named(new QAction(tr("Импорт сессии…"), this), "mSessImport");
    ppSessMenu->addSeparator();
    ppSessMenu->addActions({exportItem, importItem});
    connect(exportItem, &QAction::triggered, this, [this] { FErrors.Guard([this] { FExchange->ExportSession(); }); });
    connect(importItem, &QAction::triggered, this, [this] { FErrors.Guard([this] { FExchange->ImportSession(); }); });
}

void TfmKorvane::ConnectControllers()
{
    // Each menu item runs its action inside the general error display.
    const auto runs = [this](QAction *AItem, auto AAction) {
        // The action is copied into the slot and run inside Guard, so an error it throws is shown
        // by FErrors and does not leave the slot.
        connect(AItem, &QAction::triggered, this, [this, AAction] { FErrors.Guard(AAction); });
    };
    runs(ui->mSessAdd, [this] { FSessions->DoSessionAddAction(); });
    runs(ui->mSessEdit, [this] { FSessions->DoSessionEditAction(); });
    runs(ui->mSessCopy, [this] { FSessions->DoSessionCopyAction(); });
    runs(ui->mSessDel, [this] { FSessions->DoSessionDelAction(); });
    runs(ui->mListEdit, [this] { FList->DoEditAction(); });
    runs(ui->mListDel, [this] { FList->DoDeleteAction(); });
    runs(ui->mListGroup, [this] { FList->DoGroupAction(); });
    runs(ui->mSessConditions, [this] { FReports->EditConditions(); });
    runs(ui->mListSummary, [this] { FReports->ShowSummary(); });
    runs(ui->mListCsv, [this] { FReports->ExportCsv(); });
    runs(ui->mListChart, [this] { FReports->SaveChart(); });
    runs(ui->mListReport, [this] { FReports->ExportReport(); });

    // The run bar and the run.
    connect(ui->btConnect, &QPushButton::clicked, FRuns, &TRunController::btConnectClick);
    connect(ui->btStart, &QPushButton::clicked, FRuns, &TRunController::btStartClick);
    connect(ui->btStop, &QPushButton::clicked, FRuns, &TRunController::btStopClick);
    connect(ui->btState, &QPushButton::clicked, FRuns, &TRunController::btStateClick);
    // A change of link swaps the connect button for start and stop.
    connect(FRuns, &TRunController::LinkChanged, this, &TfmKorvane::UpdateForm);
    connect(FRuns, &TRunController::ShowProgress, this, [this](bool AShow) {
        ui->pnlIndicator->setVisible(AShow);
        if (AShow)
            ui->pnlIndicator->raise();
    });
    connect(FRuns, &TRunController::LockSession, this, [this](bool ALock) {
        // While the run controller asks for the lock, the session, base name and session button
        // cannot be changed.
        for (QWidget *w : {static_cast<QWidget *>(ui->cbSession), static_cast<QWidget *>(ui->eName),
                           static_cast<QWidget *>(ui->btSession)})
            w->setEnabled(!ALock);
    });
    connect(FRuns, &TRunController::IndicatorChanged, this, [this] {
        QList<TReflectorIndicatorPanel::TCircle> circles;
        // The indicator's circles are copied into the panel's own type, with each fill turned into
        // a QColor.
        for (const TReflectorIndicator::TCircle &c : FRuns->Indicator().Circles())
            circles.append({c.Bounds, QColor::fromRgba(c.Fill)});
        ui->pnlIndicator->setGeometry(FRuns->Indicator().PanelBounds());
        ui->pnlIndicator->SetCircles(circles);
    });
    connect(FRuns, &TRunController::FinalTime, FOverlay, &TResultIndicatorOverlay::ShowFinalTime);
    connect(FRuns, &TRunController::ResultText, FOverlay, &TResultIndicatorOverlay::SetText);
    connect(FRuns, &TRunController::HideResult, FOverlay, &TResultIndicatorOverlay::HideResultIndicator);

    // The session bar: the selector, the name and the number of the next run.
    const auto showSessions = [this] {
        // Blocks currentIndexChanged, so refilling the combo box does not call SelectSession back.
        const QSignalBlocker quiet(ui->cbSession);
        // Items are rebuilt only when the count or some name differs; an unchanged list only gets
        // its current index set.
        if (ui->cbSession->count() != FSessions->Sessions().size()
            || [this] {
                   for (int i = 0; i < ui->cbSession->count(); ++i)
                       if (ui->cbSession->itemText(i) != FSessions->Sessions()[i])
                           return true;
                   return false;
               }()) {
            ui->cbSession->clear();
            ui->cbSession->addItems(FSessions->Sessions());
        }
        ui->cbSession->setCurrentIndex(FSessions->CurrentIndex());
    };
    connect(FSessions, &TSessionController::SessionsChanged, this, showSessions);
    connect(ui->cbSession, &QComboBox::currentIndexChanged, FSessions, &TSessionController::SelectSession);
    connect(ui->eName, &QLineEdit::textChanged, FSessions, &TSessionController::SetBaseName);
    // The form's own text emits nothing: the controller starts with it.
    FSessions->SetBaseName(ui->eName->text());
    connect(ui->eNum, &QSpinBox::valueChanged, FSessions, &TSessionController::SetNextNumber);
    connect(FSessions, &TSessionController::NextNumberChanged, ui->eNum, &QSpinBox::setValue);
    // As with the name, the starting number is handed over by hand, since no signal reports it.
    FSessions->SetNextNumber(ui->eNum->value());
    connect(FSessions, &TSessionController::ShowResultIndicator, FOverlay, &TResultIndicatorOverlay::ShowResultIndicator);

    // The list of runs shares its selection with the list's controller.
    ui->tw1->setModel(FModel);
    // The view's own selection model is swapped for the list controller's, so both work on one
    // selection; setSelectionModel leaves the old model alive, hence the delete.
    QItemSelectionModel *own = ui->tw1->selectionModel();
    ui->tw1->setSelectionModel(FList->Selection());
    delete own;
    ui->tw1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(FList->Selection(), &QItemSelectionModel::currentChanged, ui->tw1,
            [this](const QModelIndex &ACurrent) { ui->tw1->scrollTo(ACurrent); });
    connect(ui->btMultiSelect, &QToolButton::pressed, FList, &TResultListController::btMultiSelectMouseDown);
    connect(ui->Button2, &QToolButton::pressed, FList, &TResultListController::Button2MouseDown);
    const auto showMultiSelect = [this](bool AOn) {
        ui->btMultiSelect->setIcon(AppIcon(AOn ? QStringLiteral("multiselect-on") : QStringLiteral("multiselect-off")));
        ui->btMultiSelect->setStyleSheet(AOn ? QStringLiteral("QToolButton { color: #FFFFFF; background: #4169E1; }")
                                             : QStringLiteral("QToolButton { color: #000000; }"));
    };
    // The multi-select button's icon and colours follow the model's mode, starting with the off
    // look.
    connect(FModel, &TResultListModel::MultiSelectChanged, this, showMultiSelect);
    showMultiSelect(false);

    // The chart: its mode buttons and switches show the modes.
    const auto showModes = [this] {
        const TChartModes &modes = FChart->ChartModes();
        ui->btTime->setChecked(modes.FGraphMode == TLSGraphMode::gmTime);
        ui->btVelo->setChecked(modes.FGraphMode == TLSGraphMode::gmVelocity);
        ui->btAcc->setChecked(modes.FGraphMode == TLSGraphMode::gmAcceleration);
        ui->Button1->setChecked(modes.FSplineMode);
        ui->Button7->setChecked(modes.FXAxisTimeMode);
    };
    // The mode buttons are set from the chart's modes on each change and once at start.
    connect(FChart, &TChartPresenter::ModesChanged, this, showModes);
    connect(ui->btTime, &QPushButton::clicked, FChart, [this] { FChart->btTimeClick(TLSGraphMode::gmTime); });
    connect(ui->btVelo, &QPushButton::clicked, FChart, [this] { FChart->btTimeClick(TLSGraphMode::gmVelocity); });
    connect(ui->btAcc, &QPushButton::clicked, FChart, [this] { FChart->btTimeClick(TLSGraphMode::gmAcceleration); });
    connect(ui->Button1, &QToolButton::clicked, FChart, &TChartPresenter::Button1Click);
    connect(ui->Button7, &QToolButton::clicked, FChart, &TChartPresenter::Button7Click);
    showModes();

    // The chart and the list: the selected run is highlighted, a tap near a
    // line selects its run; the smoothing switch shows what is drawn; the
    // list's menu offers one colour per ski group.
    const auto showSmoothing = [this, tip = ui->Button1->toolTip()] {
        // The designed tooltip is kept and comes back whenever the chart gives no smoothing hint.
        ui->Button1->setChecked(FChart->SmoothingShown());
        const QString hint = FChart->SmoothingHint();
        ui->Button1->setToolTip(hint.isEmpty() ? tip : hint);
    };
    connect(FChart, &TChartPresenter::ModesChanged, this, showSmoothing);
    showSmoothing();
    // A selected row highlights its run on the chart, and a tap on a line selects its row, through
    // the shared selection.
    connect(FList->Selection(), &QItemSelectionModel::currentChanged, FChart,
            [this](const QModelIndex &ACurrent) { FChart->SetSelected(FModel->Result(ACurrent.row())); });
    connect(FChart, &TChartPresenter::RunClicked, FList,
            [this](const TLSResult *ARun) { FList->SelectRow(FModel->IndexOf(ARun)); });
    auto *byGroup = new QAction(tr("Цвет линий по группам лыж"), this);
    byGroup->setObjectName(QStringLiteral("mChartByGroup"));
    byGroup->setCheckable(true);
    ppListMenu->addSeparator();
    ppListMenu->addAction(byGroup);
    connect(byGroup, &QAction::toggled, FChart, &TChartPresenter::SetColorByGroup);
    // A line the chart cannot draw is marked in the list with the reason.
    connect(FChart, &TChartPresenter::CurveProblemsChanged, FModel, [this] {
        // Each run's curve problem is written anew, which also clears the mark of runs the chart
        // now draws.
        for (const auto &r : FModel->Results())
            FModel->SetCurveProblem(r.get(), FChart->CurveProblem(r.get()));
    });
}

void TfmKorvane::InitWorkspace()
{
    // The form is refreshed on every way out, the throws below included.
    TScopeExit refresh([this] { FRuns->UpdateFormAsync(); });

    const QString dataPath = FStore->DataPath();
    // An existing or newly made data folder is required; otherwise start-up gets an error beep and
    // an error.
    if (!QDir(dataPath).exists() && !QDir().mkpath(dataPath)) {
        PlayBeepError();
        throw EFileError(QCoreApplication::translate("KorvaneFmA", "Не удалось создать рабочую папку"));
    }
    // A settings file that could not be read whole does not stop start-up:
    // what was read is applied and the sessions are listed, and the error is
    // shown once, by the caller, afterwards.
    std::exception_ptr loadError;
    // Only EAppError is held back; any other exception leaves at once, before the sessions are
    // listed.
    try {
        FSettings->Load();
    } catch (const EAppError &) {
        loadError = std::current_exception();
    }
    // Applied even after a failed load, so the name field shows what was read.
    ApplySettings();
    // What saves and exports cut off by a crash left behind.
    FStore->RemoveStaleTemporaries();
    // Stale temporaries are removed before the listing, so they are never offered as sessions.
    FSessions->ListSessions();
    // The held load error surfaces only after the sessions are listed.
    if (loadError)
        std::rethrow_exception(loadError);
}

void TfmKorvane::ApplySettings()
{
    // The name field takes the base name only when a settings record exists; the form is updated
    // either way.
    if (FSettings)
        ui->eName->setText(FSettings->BaseTestName);
    UpdateForm();
}

void TfmKorvane::FormDestroy() noexcept
{
    // The undo button's controls before the timer they stop.
    delete FUndo;
    // Cleared so that nothing later in the teardown can reach the deleted controls.
    FUndo = nullptr;
    // The run first (its link, its timer), then the list and its chart lines.
    try {
        // The run goes first, then the model is cleared and the chart's reflector data dropped; an
        // exception from any of them ends this block but not the teardown.
        delete FRuns;
        FRuns = nullptr;
        FModel->Clear();
        FChart->ClearReflectorStat();
    } catch (...) {
        // Shutdown goes on whatever a release raised.
    }
    // The adapter watch outlives the window, so its callback into this window is cleared here.
    if (FEnv.Adapter)
        FEnv.Adapter->OnChanged = {};
    // The folder watch and the beeps are released before the members they call back into.
    FFolderWatch.reset();
    FFeedback.reset();
}

void TfmKorvane::UpdateForm()
{
    // The bar does not repaint while its buttons change, also on error.
    ui->FlowLayoutTop->setUpdatesEnabled(false);
    // Painting stays off while the buttons change and the scope exit turns it back on, even when a
    // call throws.
    TScopeExit bracket([this] { ui->FlowLayoutTop->setUpdatesEnabled(true); });
    // Removing and re-inserting keeps btConnect first in the bar each time.
    ui->FlowLayoutTopLayout->removeWidget(ui->btConnect);
    ui->FlowLayoutTopLayout->insertWidget(0, ui->btConnect, 0, Qt::AlignTop);
    // Without a run controller the bar shows only the connect button.
    const bool active = FRuns && FRuns->IsBTConnectionActive();
    ui->btConnect->setVisible(!active);
    ui->btStart->setVisible(active);
    ui->btStop->setVisible(active);
}

void TfmKorvane::FormResize()
{
    // The bar is as high as its lowest visible child needs.
    int h = 0;
    const QMargins m = ui->FlowLayoutTopLayout->contentsMargins();
    const int gap = ui->FlowLayoutTopLayout->spacing();
    const QObjectList &children = ui->FlowLayoutTop->children();
    // Walks the bar's children from the last, skipping hidden ones and non-widgets. A visible
    // child whose bottom is at y 55, with a gap of 6 and margins of 4 and 4, asks for 56 + 6 + 8 =
    // 70.
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        auto *w = qobject_cast<QWidget *>(children[i]);
        if (!w || w->isHidden())
            continue;
        const int bottom = w->geometry().bottom() + 1;
        h = std::max(h, bottom + gap + m.top() + m.bottom());
    }
    ui->FlowLayoutTop->setFixedHeight(h);
}

bool TfmKorvane::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == this && AEvent->type() == QEvent::Resize) {
        FormResize();
    } else if (AWatched == ui->FlowLayoutBottom) {
        // dynamic_cast picks out mouse events; any other event on the strip falls to the default
        // case.
        const auto *me = dynamic_cast<const QMouseEvent *>(AEvent);
        switch (me ? AEvent->type() : QEvent::None) {
        case QEvent::MouseButtonPress:
            // The press point is kept in strip coordinates; each move shifts the window by the
            // pointer's offset from it, so the grabbed spot stays under the finger.
            FDrag.md = true;
            FDrag.fx = float(me->position().x());
            FDrag.fy = float(me->position().y());
            return true;
        case QEvent::MouseMove:
            if (FDrag.md) {
                // Window at x 100, press at strip x 10, pointer now at strip x 30: the new x is
                // 100 + 30 - 10 = 120.
                const QPoint p(int(std::lround(x() + me->position().x() - FDrag.fx)),
                               int(std::lround(y() + me->position().y() - FDrag.fy)));
                move(p);
            }
            // Moves without a press go on to the strip.
            return FDrag.md;
        case QEvent::MouseButtonRelease:
            FDrag.md = false;
            return true;
        default:
            break;
        }
    } else if (AWatched == ui->Label5
               && (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::MouseButtonDblClick)) {
        // The second press of a quick pair comes as a double click.
        Label5MouseDown();
        return true;
    } else if (AWatched == ui->eName && AEvent->type() == QEvent::FocusOut) {
        // Leaving the name field hands it to the session controller; this is when the settings
        // file is written.
        FSessions->eNameExit();
    } else if (AWatched == ui->Chart1 && AEvent->type() == QEvent::Resize) {
        // The progress circles follow the chart's size; the debug memo is
        // docked at its right, the switches at its top left.
        if (FRuns)
            FRuns->SetIndicatorArea(ui->Chart1->size());
        // The memo takes the right half of the chart, at most 320 px: a 500 px chart gives a memo
        // 250 wide from x 250.
        const int w = std::min(320, ui->Chart1->width() / 2);
        ui->m1->setGeometry(ui->Chart1->width() - w, 0, w, ui->Chart1->height());
        ui->Button1->move(8, 8);
        ui->Button7->move(ui->Button1->x() + ui->Button1->width() + 6, 8);
        ui->indBusy->setGeometry(ui->Chart1->width() / 2 - 60, ui->Chart1->height() / 2 - 8, 120, 16);
    }
    // Events not consumed by a return above also reach QMainWindow's filter.
    return QMainWindow::eventFilter(AWatched, AEvent);
}

void TfmKorvane::Label5MouseDown()
{
    ++FDebugTapCounter;
    // Every tenth tap toggles debug mode: taps 10, 20, 30 switch it on, off and on again; the
    // counter is never reset.
    if (FDebugTapCounter % 10 == 0)
        ToggleDebugMode();
}

void TfmKorvane::ToggleDebugMode()
{
    // A hidden memo means debug is off, so its state decides the new one for all the debug
    // widgets; the probe is turned off in both directions.
    const bool visible = ui->m1->isHidden();
    ui->m1->setVisible(visible);
    ui->btState->setVisible(visible);
    FRuns->SetShowDebugLog(visible);
    ui->chkProbe->setChecked(false);
    ui->chkProbe->setVisible(visible);
    FRuns->SetProbe(false);
    // The error beep is the only sound marking the switch.
    PlayBeepError();
}

void TfmKorvane::chkProbeChange()
{
    const bool on = ui->chkProbe->isChecked();
    // The probe goes to the run controller and the overlay together.
    FRuns->SetProbe(on);
    FOverlay->ShowProbe(on);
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
        // The master gives the settings window the data folder, the shell, the help address and
        // its parent window.
        TSettingsMaster master;
        master.DataPath = FStore->DataPath();
        master.Shell = FEnv.Shell;
        master.HelpUrl = FEnv.HelpUrl;
        master.Window = this;
        ShowSettings(*FSettings, master);
    });
}

void TfmKorvane::btSessionClick()
{
    // Pops the session menu just under the button's left edge.
    ppSessMenu->popup(ui->btSession->mapToGlobal(QPoint(0, ui->btSession->height())));
}

void TfmKorvane::btListCommandClick()
{
    // Pops the list menu to the left of the button, its right edge at the button's top left
    // corner.
    ppListMenu->popup(ui->btListCommand->mapToGlobal(QPoint(-ppListMenu->sizeHint().width(), 0)));
}

// ---------------------------------------------------------------------------
// The test plan

void TfmKorvane::BuildTestPlan()
{
    // A plan controller per window, built after the session controller it reads.
    FPlan = new TPlanController(*FSessions, FErrors, this);
    mSessPlan = Named(new QAction(tr("План теста"), this), "mSessPlan");
    ppSessMenu->addAction(mSessPlan);
    connect(mSessPlan, &QAction::triggered, this, [this] { FErrors.Guard([this] { ShowTestPlan(); }); });

    // Under the number field: where the plan stands, and a step back or on
    // for a run that was skipped or made twice.
    pnlPlan = Named(new QWidget(ui->LeftColumn), "pnlPlan");
    // The panel and its buttons are built in code because the designed form has no place for them.
    auto *column = new QVBoxLayout(pnlPlan);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    lPlan = Named(new QLabel(pnlPlan), "lPlan");
    lPlan->setWordWrap(true);
    column->addWidget(lPlan);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    btPlanBack = Named(new QToolButton(pnlPlan), "btPlanBack");
    btPlanNext = Named(new QToolButton(pnlPlan), "btPlanNext");
    btPlanBack->setText(QStringLiteral("◀"));
    btPlanNext->setText(QStringLiteral("▶"));
    btPlanBack->setToolTip(tr("Назад по плану"));
    btPlanNext->setToolTip(tr("Пропустить лыжу"));
    for (QToolButton *b : {btPlanBack, btPlanNext}) {
        // The arrows are text, named for screen readers by their tips.
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The accessible name is the tooltip, since the button text is only an arrow.
        b->setAccessibleName(b->toolTip());
        b->setMinimumSize(48, 48);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    // The plan panel sits right below the next-number field.
    ui->LeftColumnLayout->insertWidget(ui->LeftColumnLayout->indexOf(ui->eNum) + 1, pnlPlan);

    // The panel hides without a plan; back needs a position past 0, and skip needs a plan that is
    // not done.
    const auto showPlan = [this] {
        lPlan->setText(FPlan->StatusText());
        pnlPlan->setVisible(FPlan->HasPlan());
        btPlanBack->setEnabled(FPlan->Plan().Position() > 0);
        btPlanNext->setEnabled(!FPlan->Plan().Done());
    };
    connect(FPlan, &TPlanController::PlanChanged, this, showPlan);
    // The plan's next ski becomes the base name, which reaches the session controller through
    // textChanged.
    connect(FPlan, &TPlanController::NameChosen, ui->eName, &QLineEdit::setText);
    connect(btPlanBack, &QToolButton::clicked, this, [this] { FErrors.Guard([this] { FPlan->SkipBack(); }); });
    connect(btPlanNext, &QToolButton::clicked, this, [this] { FErrors.Guard([this] { FPlan->SkipForward(); }); });
    // The plan panel is locked with the session bar while a run is under way.
    connect(FRuns, &TRunController::LockSession, this, [this](bool ALock) { pnlPlan->setEnabled(!ALock); });
    showPlan();
}

void TfmKorvane::ShowTestPlan()
{
    // A session must be current before the plan is edited; the menu action's Guard handles the
    // error when none is.
    FSessions->RequireSession();
    // Not modal: the dialog deletes itself on close and reports through finished, and open() shows
    // it without blocking.
    auto *fm = new TfmTestPlan(this);
    fm->setAttribute(Qt::WA_DeleteOnClose);
    fm->setWindowTitle(tr("План теста: %1").arg(FSessions->CurrentSession()));
    fm->SetPlan(FPlan->Plan().Plan());
    connect(fm, &QDialog::finished, this, [this, fm](int AResult) {
        FErrors.Guard([&] {
            // Accepted stores the edited plan, the dialog's clear result drops it, and any other
            // result leaves the plan as it was.
            if (AResult == QDialog::Accepted)
                FPlan->SetPlan(fm->Plan());
            else if (AResult == TfmTestPlan::ClearResult)
                FPlan->ClearPlan();
        });
    });
    fm->open();
}

void TfmKorvane::BuildUndo()
{
    // A timer from the environment is used as given; otherwise the window owns one, which
    // FormDestroy outlives because FUndo is deleted first.
    ITimer *timer = FEnv.UndoTimer;
    if (!timer) {
        FOwnUndoTimer = std::make_unique<TQtTimer>();
        timer = FOwnUndoTimer.get();
    }
    FUndo = new TUndoControls(FSessions->History(), *this, *ui->Chart1, *timer, this);
    connect(FSessions, &TSessionController::UndoOffered, FUndo, &TUndoControls::Offer);

    // "Группа…" names the ski of the runs marked in multi-select mode.
    auto *group = Named(new QAction(QCoreApplication::translate("TfmKorvane", "Группа…"), this), "mListAssignGroup");
    const QList<QAction *> items = ppListMenu->actions();
    // Inserted right after the group item; value gives null past the end, and insertAction appends
    // when given null.
    ppListMenu->insertAction(items.value(items.indexOf(ui->mListGroup) + 1), group);
    connect(group, &QAction::triggered, this, [this] { FErrors.Guard([this] { FList->DoAssignGroupAction(); }); });
    // The item is enabled only in multi-select mode and follows each change of it.
    const auto follow = [this, group] { group->setEnabled(FModel->MultiSelect()); };
    connect(FModel, &TResultListModel::MultiSelectChanged, group, follow);
    follow();
}

// ---------------------------------------------------------------------------
// The aids of a first start

void TfmKorvane::BuildFirstStartAids()
{
    // FDemo starts from the --demo option; UseDemoDevice can switch it on later.
    FDemo = FEnv.Demo;
    const auto touch = [](QWidget *AWidget) {
        AWidget->setMinimumHeight(48);
        return AWidget;
    };

    // Where the run bar would be: why there is none, and the demo device.
    pnlAdapter = Named(new QWidget(ui->Layout1), "pnlAdapter");
    auto *adapterRow = new QHBoxLayout(pnlAdapter);
    adapterRow->setContentsMargins(8, 4, 8, 4);
    lAdapter = Named(new QLabel(tr("Bluetooth-адаптер не найден — только просмотр"), pnlAdapter), "lAdapter");
    lAdapter->setWordWrap(true);
    btDemoDevice = Named(new QPushButton(tr("Демо-устройство"), pnlAdapter), "btDemoDevice");
    btDemoDevice->setToolTip(tr("Показать работу программы без откатчика: заезды играет демо-устройство"));
    touch(btDemoDevice);
    adapterRow->addWidget(lAdapter, 1);
    adapterRow->addWidget(btDemoDevice);
    // The adapter panel sits just above the run bar and shows in its place when there is no bar.
    ui->Layout1Layout->insertWidget(ui->Layout1Layout->indexOf(ui->FlowLayoutTop), pnlAdapter);
    pnlAdapter->hide();
    connect(btDemoDevice, &QPushButton::clicked, this, &TfmKorvane::UseDemoDevice);

    // The run bar says when its device is the demo one.
    lDemo = Named(new QLabel(tr("Демо"), ui->FlowLayoutTop), "lDemo");
    lDemo->setStyleSheet(QStringLiteral("QLabel { background: #FFA500; color: #000000; padding: 0 12px; }"));
    lDemo->setAlignment(Qt::AlignCenter);
    touch(lDemo);
    ui->FlowLayoutTopLayout->addWidget(lDemo, 0, Qt::AlignTop);
    // The demo badge shows only in demo mode, UpdateAdapterLine keeping it so.
    lDemo->setVisible(FDemo);

    // Under the session bar while there are no sessions: the demo session.
    pnlDemoSession = Named(new QWidget(ui->Layout1), "pnlDemoSession");
    auto *sessionRow = new QHBoxLayout(pnlDemoSession);
    sessionRow->setContentsMargins(8, 4, 8, 4);
    auto *hint = Named(new QLabel(tr("Сессий пока нет. Создайте сессию в меню сессии или посмотрите пример."),
                                  pnlDemoSession),
                       "lDemoSession");
    hint->setWordWrap(true);
    btDemoSession = Named(new QPushButton(tr("Открыть демо-сессию"), pnlDemoSession), "btDemoSession");
    touch(btDemoSession);
    sessionRow->addWidget(hint, 1);
    sessionRow->addWidget(btDemoSession);
    ui->Layout1Layout->insertWidget(ui->Layout1Layout->indexOf(ui->FlowLayoutBottom) + 1, pnlDemoSession);
    pnlDemoSession->hide();
    connect(btDemoSession, &QPushButton::clicked, this, [this] { FErrors.Guard([this] { OpenDemoSession(); }); });

    // Help: a button beside the settings, and F1.
    btHelp = Named(new QToolButton(ui->FlowLayoutBottom), "btHelp");
    btHelp->setIcon(AppIcon(QStringLiteral("help")));
    btHelp->setIconSize(QSize(28, 28));
    btHelp->setToolTip(tr("Справка"));
    btHelp->setAccessibleName(btHelp->toolTip());
    btHelp->setFixedSize(48, 48);
    ui->FlowLayoutBottomLayout->insertWidget(ui->FlowLayoutBottomLayout->indexOf(ui->btSettings) + 1, btHelp);
    connect(btHelp, &QToolButton::clicked, this, &TfmKorvane::ShowHelp);
    // HelpContents is the platform's help key, F1 on most systems.
    auto *f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &TfmKorvane::ShowHelp);
}

void TfmKorvane::StartFirstStartAids()
{
    // Set only now, when the run controller exists; FormDestroy clears it again.
    if (FEnv.Adapter)
        FEnv.Adapter->OnChanged = [this](bool) { UpdateAdapterLine(); };
    UpdateAdapterLine();
    connect(FSessions, &TSessionController::SessionsChanged, this, &TfmKorvane::UpdateDemoSessionOffer);
    UpdateDemoSessionOffer();
    // Sessions copied, renamed or removed outside the program show at once.
    if (FEnv.MakeFolderWatch) {
        FFolderWatch = FEnv.MakeFolderWatch(FStore->DataPath());
        // A factory may give no watch; the list then changes only when the program itself lists or
        // refreshes the sessions.
        if (FFolderWatch)
            FFolderWatch->OnChanged = [this] { FErrors.Guard([this] { FSessions->RefreshSessions(); }); };
    }
}

void TfmKorvane::UpdateAdapterLine()
{
    // A given adapter watch overrides the fixed flag.
    const bool adapter = FEnv.Adapter ? FEnv.Adapter->HasAdapter() : FEnv.RunBarAvailable;
    // The bar shows with an adapter or in demo mode; otherwise the adapter panel takes its place.
    const bool runBar = adapter || FDemo;
    // The demo device is offered only before a real link was ever made.
    const bool demoOffered = FEnv.MakeDemoConnection && !(FRuns && FRuns->Connection());
    ui->FlowLayoutTop->setVisible(runBar);
    pnlAdapter->setVisible(!runBar);
    btDemoDevice->setVisible(demoOffered);
    lDemo->setVisible(FDemo);
    setWindowTitle(FDemo ? tr("%1 — Демо").arg(KorvaneCaption()) : KorvaneCaption());
    // The height is recomputed only when the bar is shown.
    if (runBar)
        FormResize();
}

std::unique_ptr<IConnectionManager> TfmKorvane::MakeLink()
{
    // Demo mode wins when a demo factory exists; without any factory there is no link, and the
    // window cannot connect.
    if (FDemo && FEnv.MakeDemoConnection)
        return FEnv.MakeDemoConnection();
    return FEnv.MakeConnection ? FEnv.MakeConnection() : nullptr;
}

void TfmKorvane::UseDemoDevice()
{
    // Acts once, only with a demo factory and while no link exists; it then shows the bar in demo
    // mode and connects at once.
    if (FDemo || !FEnv.MakeDemoConnection || FRuns->Connection())
        return;
    FDemo = true;
    UpdateAdapterLine();
    FRuns->btConnectClick();
}

void TfmKorvane::UpdateDemoSessionOffer()
{
    // The offer stands only while there are no sessions and a demo folder is configured.
    pnlDemoSession->setVisible(FSessions->Sessions().isEmpty() && !FEnv.DemoSessionsPath.isEmpty());
}

void TfmKorvane::OpenDemoSession()
{
    // The list is refreshed even when nothing was copied; the first copied session is then
    // selected, which reaches SelectSession through the combo box.
    const QStringList copied = DemoSessions::CopyInto(FEnv.DemoSessionsPath, FStore->DataPath());
    FSessions->RefreshSessions();
    if (copied.isEmpty())
        return;
    const int i = ui->cbSession->findText(copied.first());
    if (i >= 0)
        ui->cbSession->setCurrentIndex(i);
}

void TfmKorvane::ShowHelp()
{
    // The viewer is made once as a child; later calls load the page again and bring the viewer
    // forward.
    if (!FHelp)
        FHelp = new THelpViewer(this);
    FHelp->OpenPage(QUrl(FEnv.HelpUrl));
    FHelp->show();
    FHelp->raise();
    FHelp->activateWindow();
}
