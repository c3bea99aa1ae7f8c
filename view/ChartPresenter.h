#pragma once

#include "analysis/ReflectorStat.h"
#include "view/ChartModes.h"
#include "view/ChartScene.h"

#include <QObject>
#include <QPointF>

#include <map>
#include <memory>
#include <vector>

class TChartView;
class TErrorDisplay;
class TLSResult;
class TResultListModel;
struct TChartGesture;

// The chart of the session's runs: the graph mode and its switches, the
// session's bests behind the relative views, the drawing of every run in
// the chart view, the highlighted run, the read-out, and zoom and
// gestures. It follows the list model: every change of the list, a run
// shown or hidden included, draws the whole scene again (a new best moves
// every relative line; what is shown sets the axes).
class TChartPresenter : public QObject
{
    Q_OBJECT

public:
    // Every reference must outlive the presenter.
    TChartPresenter(TResultListModel &AModel, TChartView &AChart, TErrorDisplay &AErrors, QObject *AParent = nullptr);
    ~TChartPresenter() override;

    const TChartModes &ChartModes() const { return FChartModes; }
    // The bests per segment of the shown runs, current whenever the chart
    // is drawn.
    const TLSSessionReflectorStats &ReflectorStat() const { return FReflectorStat; }
    int GmLastDistance() const { return FGmLastDistance; }
    TChartView &Chart() const { return FChart; }
    // The scene last drawn: lines, axes, reflector lines, title.
    const TChartScene &Scene() const { return FScene; }

    // Every run drawn again; the unzoomed view.
    void RedrawResults();
    void ResetChartZoom();
    void CalcReflectorStat();
    void ClearReflectorStat();

    // The mode buttons ("Время", "Скорость", "Ускор."), the smoothing and
    // time-axis switches, and the chart's gestures.
    void btTimeClick(TLSGraphMode AMode);
    void Button1Click();
    void Button7Click();
    void Chart1Gesture(const TChartGesture &AGesture);

    // Whether the smoothing switch shows as on: it is on and the view
    // applies it. Where the view does not, the switch's hint says why.
    bool SmoothingShown() const;
    QString SmoothingHint() const;

    // The run highlighted on the chart (the list's selection); null: none.
    void SetSelected(const TLSResult *ARun);
    const TLSResult *Selected() const { return FSelected; }

    // The read-out at a position of the bottom axis: every shown run's
    // value there, or the selected run's only when one is selected.
    void ShowReadout(double AX);

    // One colour per ski group (runs without a group keep their own).
    void SetColorByGroup(bool AOn);
    bool ColorByGroup() const { return FColorByGroup; }

    // Why a run's line cannot be drawn in the current view (empty when it
    // is drawn): a damaged run, a failed smoothed curve.
    QString CurveProblem(const TLSResult *ARun) const;

Q_SIGNALS:
    // The modes changed: the buttons show them.
    void ModesChanged();
    // The user tapped or clicked near a run's line.
    void RunClicked(const TLSResult *ARun);
    // Some run's CurveProblem changed.
    void CurveProblemsChanged();

private:
    // The scene drawn again with the zoom kept.
    void Redraw();
    void ApplySelection();
    void UpdateCurveProblems();
    void ChartTapped(const QPointF &APixels);
    void ChartZoomGesture(const TChartGesture &AGesture);

    TResultListModel &FModel;
    TChartView &FChart;
    TErrorDisplay &FErrors;
    TChartScene FScene;
    std::vector<TLSResult *> FResults;
    TChartModes FChartModes;
    TLSSessionReflectorStats FReflectorStat;
    int FGmLastDistance = 0;
    const TLSResult *FSelected = nullptr;
    bool FColorByGroup = false;
    std::map<const TLSResult *, QString> FCurveProblems;
    // Set while the presenter itself changes the modes: a click meanwhile
    // changes nothing.
    bool FLock = false;
};
