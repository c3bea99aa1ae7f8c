#pragma once

#include "app/KorvaneEnvironment.h"
#include "base/ErrorDisplay.h"
#include "base/IFeedbackSignals.h"

#include <QMainWindow>

#include <memory>

// The window's title, also the program's name on the desktop.
QString KorvaneCaption();

class IConnectionManager;
class IFolderWatch;
class IInputDialogs;
class QAction;
class QLabel;
class ITimer;
class TUndoControls;
class QLabel;
class QPushButton;
class QToolButton;
class THelpViewer;
class QMenu;
class QToolButton;
class TChartPresenter;
class TDebugMemo;
class TLSSettings;
class TPlanController;
class TResultIndicatorOverlay;
class TResultListController;
class TResultListModel;
class TRunController;
class TSessionController;
class TSessionReports;
class TSessionExchange;
class TSessionStore;
namespace Ui {
class TfmKorvane;
}

// The main window: the designed form, and the wiring of its controls to
// the parts that do the work. Where each routine of the window lives now:
// - the link and the run (IsBTConnectionActive, EnsureBTConnection,
//   OpenBTConnection, Start, Stop, CheckBeforeStart, SendBTCommand[Async],
//   OnBTData, OnSensorData, RegisterReflectorPass, BuildReflectorIndicator,
//   MarkReflectorPassed, UpdateFormAsync, btConnectClick, btStartClick,
//   btStopClick, btStateClick, Timer1Timer, tmProbeTimer, tmUpdateFormTimer,
//   ble1Connect, ble1Disconnect): TRunController (timing/RunController);
// - sessions, naming and saving runs (NewResult, SaveResult, DoFinish,
//   CheckNewResultName, ResultExists, ListSessions, LoadSession,
//   cbSessionChange as SelectSession, eNameExit, the session menu's
//   Do...Action and ...Closed): TSessionController (storage/SessionController);
// - the list of runs (FSerList, ClearResults, FreeResult): the model
//   TResultListModel (storage/ResultListModel), drawn by TResultListDelegate;
// - the list's actions (RebuildResultTree, GetMultiSelectedItems,
//   ListMultiselect, btMultiSelectMouseDown, Button2MouseDown,
//   ResortSerList, DeleteResult, DoEditAction, DoDeleteAction,
//   DoGroupAction, AverageSelected and their close handlers):
//   TResultListController (view/ResultListController);
// - the chart (DrawResult, RedrawResults, ResetChartZoom,
//   CalcReflectorStat, ClearReflectorStat, btTimeClick, Button1Click,
//   Button7Click, Chart1Gesture): TChartPresenter (view/ChartPresenter);
// - the final time over the chart (ShowFinalTime, ShowResultIndicator,
//   HideResultIndicator, tmResultDisplayTimer): TResultIndicatorOverlay
//   (view/ResultIndicatorOverlay);
// - the summary, conditions and exports: TSessionReports (app/SessionReports).
// The window itself keeps start-up and shut-down (FormCreate, InitWorkspace,
// FormDestroy), the run bar (UpdateForm, FormResize), the drag strip, the
// debug switch (Label5MouseDown), the menus, the settings and the beeps.
class TfmKorvane : public QMainWindow, private IFeedbackSignals
{
    Q_OBJECT

public:
    explicit TfmKorvane(const TKorvaneEnvironment &AEnvironment, QWidget *AParent = nullptr);
    ~TfmKorvane() override;

    // The base name from the settings into its field, and the run bar.
    void ApplySettings();

    TRunController &Runs() const { return *FRuns; }
    TSessionController &Sessions() const { return *FSessions; }
    TResultListModel &Results() const { return *FModel; }
    TResultListController &ResultList() const { return *FList; }
    TChartPresenter &Chart() const { return *FChart; }
    TResultIndicatorOverlay &Overlay() const { return *FOverlay; }
    TSessionReports &Reports() const { return *FReports; }
    TPlanController &TestPlan() const { return *FPlan; }
    TSessionExchange &Exchange() const { return *FExchange; }
    TUndoControls &Undo() const { return *FUndo; }
    TLSSettings &Settings() const { return *FSettings; }
    // Presses on "Сессия:" so far; every tenth switches debug mode.
    int DebugTapCounter() const { return FDebugTapCounter; }

    // The run bar's buttons follow the link.
    void UpdateForm();

    // The aids of a first start: the line that says there is no adapter,
    // the demo device and the demo session, the help window, and the list
    // of sessions that follows the data folder.
    // The run bar plays the demo device from now on (and connects it).
    void UseDemoDevice();
    bool IsDemo() const { return FDemo; }
    // Copies the installed demo sessions into the data folder and selects
    // the first.
    void OpenDemoSession();
    // The help page in the program's own viewer (also F1).
    void ShowHelp();
    // The open help window; null before the first ShowHelp.
    THelpViewer *HelpWindow() const { return FHelp; }

    void PlayBeep1() override;
    void PlayBeep2() override;
    void PlayBeepError() override;

public Q_SLOTS:
    void btSettingsClick();
    void btSessionClick();
    void btListCommandClick();
    void chkProbeChange();
    void Label5MouseDown();
    void FormResize();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void BuildLayout();
    void FormCreate();
    void ConnectControllers();
    void InitWorkspace();
    void FormDestroy() noexcept;
    void ToggleDebugMode();
    // The test plan: its session-menu item, the position under the name
    // field with its skip buttons, and the plan's dialog.
    void BuildTestPlan();
    void ShowTestPlan();
    // The session menu's export and import of a session as an archive.
    void AddSessionExchange();
    // The undo shortcuts, the "Отменить" button and the list's "Группа…".
    void BuildUndo();
    void BuildFirstStartAids();
    void StartFirstStartAids();
    void UpdateAdapterLine();
    void UpdateDemoSessionOffer();
    std::unique_ptr<IConnectionManager> MakeLink();

    TKorvaneEnvironment FEnv;
    TErrorDisplay FErrors;
    const std::unique_ptr<Ui::TfmKorvane> ui;
    std::unique_ptr<IFeedbackSignals> FFeedback;
    std::unique_ptr<TLSSettings> FSettings;
    std::unique_ptr<TSessionStore> FStore;
    std::unique_ptr<IInputDialogs> FInputs;
    std::unique_ptr<TDebugMemo> FDebugMemo;
    // Owned through the window as their parent.
    TResultListModel *FModel = nullptr;
    TSessionController *FSessions = nullptr;
    TRunController *FRuns = nullptr;
    TResultListController *FList = nullptr;
    TChartPresenter *FChart = nullptr;
    TResultIndicatorOverlay *FOverlay = nullptr;
    TSessionReports *FReports = nullptr;
    TSessionExchange *FExchange = nullptr;
    std::unique_ptr<ITimer> FOwnUndoTimer;
    TUndoControls *FUndo = nullptr;
    // The session menu and the list menu; their items are the form's actions.
    QMenu *ppSessMenu = nullptr;
    QMenu *ppListMenu = nullptr;
    int FDebugTapCounter = 0;
    // The test plan (owned through the window) and its controls.
    TPlanController *FPlan = nullptr;
    QAction *mSessPlan = nullptr;
    QWidget *pnlPlan = nullptr;
    QLabel *lPlan = nullptr;
    QToolButton *btPlanBack = nullptr;
    QToolButton *btPlanNext = nullptr;
    // The first-start aids (BuildFirstStartAids).
    bool FDemo = false;
    QWidget *pnlAdapter = nullptr;
    QLabel *lAdapter = nullptr;
    QPushButton *btDemoDevice = nullptr;
    QLabel *lDemo = nullptr;
    QWidget *pnlDemoSession = nullptr;
    QPushButton *btDemoSession = nullptr;
    QToolButton *btHelp = nullptr;
    THelpViewer *FHelp = nullptr; // the help window, owned as a child
    std::unique_ptr<IFolderWatch> FFolderWatch;
    // A drag of the bottom strip moves the window.
    struct
    {
        bool md = false;
        float fx = 0;
        float fy = 0;
    } FDrag;
};
