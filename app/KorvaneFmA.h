#pragma once

#include "analysis/LSSortMode.h"
#include "analysis/ReflectorStat.h"
#include "app/ErrorDisplay.h"
#include "app/KorvaneEnvironment.h"
#include "sound/IFeedbackSignals.h"
#include "storage/LSResult.h"
#include "timing/IReflectorPassHost.h"
#include "timing/LSMode.h"
#include "timing/RunState.h"
#include "view/ChartModes.h"
#include "view/ChartView.h"

#include <QList>
#include <QMainWindow>

#include <memory>
#include <vector>

class IConnectionManager;
enum class TNameCheck;
class IFileSystem;
class QMenu;
class TfmDlgInput;
class TResultTreeItem;
class TSessionReports;
class TSessionStore;
class QTimer;
class TDebugMemo;
class TDeviceLineInterpreter;
class TLSSettings;
class TReflectorIndicator;
class TReflectorPassProcessor;
class TTimeMeter;
class TChartDrawing;
namespace Ui {
class TfmKorvane;
}

// The main window. It owns every piece of run, session and display state:
// the settings, the stopwatch, the loaded measurements, the statistics and
// the current and last saved measurement.
class TfmKorvane : public QMainWindow,
                   private IReflectorPassHost,
                   private IFeedbackSignals
{
    Q_OBJECT

public:
    explicit TfmKorvane(const TKorvaneEnvironment &AEnvironment, QWidget *AParent = nullptr);
    ~TfmKorvane() override;

    static QString Caption();

    void ApplySettings();

    // The link and the run.
    bool IsBTConnectionActive() override;
    bool EnsureBTConnection();
    bool OpenBTConnection();
    void Start();
    void Stop(bool ASendSopCommand);
    void UpdateForm();
    void UpdateFormAsync();
    void SendBTCommand(const QString &ACommand);
    void SendBTCommandAsync(const QString &ACommand) override;
    // A command is going out to the device; the timers wait for its end.
    bool SendInProgress() const;

    // The device's text and reflector passes.
    void OnBTData(const QString &AValue);
    void OnSensorData(double ADeviceTime, double AFluxValue);
    void RegisterReflectorPass(double ADeviceTime);
    void BuildReflectorIndicator();
    void MarkReflectorPassed(int AIndex);

    // Naming and saving of runs.
    std::unique_ptr<TLSResult> NewResult() const;
    void SaveResult(const TLSResult &R);
    void CheckBeforeStart();
    bool ResultExists(const QString &AName) const;
    bool CheckNewResultName(const QString &AName, bool AShowMessages);
    void DoFinish();

    // Sessions and the list of loaded measurements.
    void ListSessions();
    void LoadSession(const QString &AName);
    bool SessionExists(const QString &AName) const;
    bool CheckNewSessionName(const QString &AName);
    void FreeResult(int AIndex);
    void ClearResults();
    void DeleteResult(TLSResult *R);
    bool ListMultiselect() const { return FListMultiselect; }
    void SetListMultiselect(bool AValue);
    void RebuildResultTree();
    void ResortSerList();
    TLSSortMode SortMode() const { return FSortMode; }
    QList<TResultTreeItem *> GetMultiSelectedItems() const;
    void CalcReflectorStat();
    void ClearReflectorStat();
    // The chart: one measurement drawn in the current mode, all of them,
    // and the unzoomed view.
    void DrawResult(TLSResult &AResult, bool ASpline);
    void RedrawResults();
    void ResetChartZoom();
    const TChartModes &ChartModes() const { return FChartModes; }
    int GmLastDistance() const { return FGmLastDistance; }

    // Session menu and list menu actions, with their close handlers.
    void DoSessionAddAction();
    void SessionAddClosed(int AModalResult, const QString &AValue);
    void DoSessionEditAction();
    void SessionEditClosed(TfmDlgInput *ADialog, int AModalResult);
    void DoSessionCopyAction();
    void SessionCopyClosed(TfmDlgInput *ADialog, int AModalResult);
    void DoSessionDelAction();
    void SessionDelClosed(int AModalResult);
    void DoEditAction();
    void EditActionClosed(TfmDlgInput *ADialog, int AModalResult);
    void DoDeleteAction();
    void DeleteActionClosed(int AModalResult);
    void DoGroupAction();
    void GroupActionClosed(TfmDlgInput *ADialog, int AModalResult);
    void AverageSelected(const QString &ANewName, bool ADeleteSources);
    // The summary, the conditions and the exports of the session.
    void DoSummaryAction();
    void DoConditionsAction();
    void DoCsvExportAction();
    void DoChartSaveAction();
    void DoReportAction();
    TSessionReports &Reports() const { return *FReports; }
    const TSessionStore &Store() const { return *FStore; }

    const std::vector<std::unique_ptr<TLSResult>> &SerList() const { return FSerList; }
    // The session's bests per segment, current whenever the chart is drawn.
    const TLSSessionReflectorStats &ReflectorStat() const { return FReflectorStat; }
    QString CurrentSession() const;

    void ShowFinalTime(double ATimeMs) override;
    void ShowResultIndicator();
    void HideResultIndicator();

    void PlayBeep1() override;
    void PlayBeep2() override;
    void PlayBeepError() override;

    // Read access for tests and for the windows of later parts.
    TLSSettings &Settings() { return *FSettings; }
    const QString &DataPath() const { return FDataPath; }
    int DebugTapCounter() const { return FDebugTapCounter; }
    int AsyncUpdateCounter() const { return FAsyncUpdateCounter; }
    TLSMode Mode() const { return FRun.FMode; }
    const TRunState &Run() const { return FRun; }
    TRunState &Run() { return FRun; }
    const TTimeMeter &TimeMeter() const { return *FTimeMeter; }
    IConnectionManager *Connection() const { return FfmDeviceConnect.get(); }
    const TReflectorIndicator &Indicator() const { return *FIndicator; }

public Q_SLOTS:
    // Event handlers, named after their components.
    void btConnectClick();
    void btStartClick();
    void btStopClick();
    void btStateClick();
    void chkProbeChange();
    void Timer1Timer();
    void tmProbeTimer();
    void ble1Connect();
    void ble1Disconnect();
    void ble1CharacteristicRead() {}
    void btSettingsClick();
    void cbSessionChange();
    void btSessionClick();
    void btListCommandClick();
    void btMultiSelectMouseDown();
    void Button2MouseDown();
    void eNameExit();
    void ResultItemCheckedChange(TResultTreeItem *ASender);
    void FormResize();
    void tmUpdateFormTimer();
    void tmResultDisplayTimer();
    void Label5MouseDown();
    // The chart's mode buttons (one handler for the three), its two
    // switches and its gestures.
    void btTimeClick(QObject *ASender);
    void Button1Click();
    void Button7Click();
    void Chart1Gesture(const TChartGesture &AGesture);

Q_SIGNALS:
    // The list of loaded measurements, or a measurement's shown state, has
    // changed.
    void ResultsChanged();

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void FormCreate();
    void FormDestroy() noexcept;
    void InitWorkspace();
    void BuildLayout();
    void ToggleDebugMode();
    void Chart1Resize();
    void ConnectChart();
    void ChartZoomGesture(const TChartGesture &AGesture);
    void ChartTapGesture(const TChartGesture &AGesture);
    // The pressed mode button and the switches as the modes say.
    void UpdateChartButtons();
    // DrawResult without showing the axes and reflector lines it leaves.
    void DrawResultLine(TLSResult &AResult, bool ASpline);
    void ShowChartDrawing();
    void IndicatorChanged();
    // Raises the "choose a session" error when no session is selected.
    void RequireSession() const;
    // Position of R in FSerList; -1 when it is not there.
    int IndexOfResult(const TLSResult *R) const;
    // The generated name of an average of runs whose first is named AFirstDescr.
    TNameCheck FreeAverageName(const QString &AFirstDescr, QString &AName) const;

    // IReflectorPassHost
    bool IsProbeChecked() override;
    void SetResultIndicatorText(const QString &AText) override;

    TKorvaneEnvironment FEnv;
    TErrorDisplay FErrors;
    std::unique_ptr<IFeedbackSignals> FFeedback;
    std::unique_ptr<IFileSystem> FOwnFileSystem;
    std::unique_ptr<TSessionStore> FStore;
    std::unique_ptr<TSessionReports> FReports;

    // State created at start-up.
    IDialogService *FDlgASyncService = nullptr;
    std::unique_ptr<TLSSettings> FSettings;
    TTimeMeter *FTimeMeter = nullptr; // owned by the window
    std::unique_ptr<TLSResult> savedRes;
    // Mode, requests, counters and the record of the current run (currRes).
    TRunState FRun;
    std::unique_ptr<IConnectionManager> FfmDeviceConnect;
    // The connection window is open: a probe tick must not open another.
    bool FConnecting = false;
    TReflectorIndicator *FIndicator = nullptr; // owned by the window
    // The debug memo m1 as the line handling and the pass processing log to it.
    std::unique_ptr<TDebugMemo> FDebugMemo;
    std::unique_ptr<TDeviceLineInterpreter> FLineInterpreter;
    std::unique_ptr<TReflectorPassProcessor> FPassProcessor;
    std::vector<std::unique_ptr<TLSResult>> FSerList;
    TLSSessionReflectorStats FReflectorStat;
    int FCurrSerIdx = -1;
    QString FDataPath;
    bool FLock = false;
    TLSSortMode FSortMode = TLSSortMode::smByName;
    bool FListMultiselect = false;
    // FGraphMode, FTimeGraphMode, FAccMode, FSplineMode, FXAxisTimeMode.
    TChartModes FChartModes;
    int FGmLastDistance = 0;
    // What the chart draws; one for every redraw, with its buffers.
    std::unique_ptr<TChartDrawing> FDrawing;
    int FDebugTapCounter = 0;
    int FAsyncUpdateCounter = 0;
    float fx = 0;
    float fy = 0;
    bool md = false;

public:
    // The designed form (KorvaneFmA.ui): every component by its name.
    const std::unique_ptr<Ui::TfmKorvane> ui;

    // Built here: the pop-up menus of the session and list command buttons
    // (their items are the form's actions) and the timers.
    QMenu *ppSessMenu = nullptr;
    QMenu *ppListMenu = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *tmUpdateForm = nullptr;
    QTimer *tmResultDisplay = nullptr;
    QTimer *tmProbe = nullptr;
};
