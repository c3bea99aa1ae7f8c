#pragma once

#include "analysis/ReflectorStat.h"
#include "view/ChartModes.h"

#include <QObject>

#include <memory>

class TChartDrawing;
class TChartView;
class TErrorDisplay;
class TLSResult;
class TResultListModel;
struct TChartGesture;

// The chart of the session's runs: the graph mode and its switches, the
// session's bests behind the relative views, the drawing of every run in
// the chart view, and zoom and gestures. It follows the list model: a new
// list, a run added, removed, renamed or recoloured redraws every line (a
// new best moves every relative line); a run shown or hidden only shows or
// hides its line.
class TChartPresenter : public QObject
{
    Q_OBJECT

public:
    // Every reference must outlive the presenter.
    TChartPresenter(TResultListModel &AModel, TChartView &AChart, TErrorDisplay &AErrors, QObject *AParent = nullptr);
    ~TChartPresenter() override;

    const TChartModes &ChartModes() const { return FChartModes; }
    // The session's bests per segment, current whenever the chart is drawn.
    const TLSSessionReflectorStats &ReflectorStat() const { return FReflectorStat; }
    int GmLastDistance() const { return FGmLastDistance; }
    TChartView &Chart() const { return FChart; }

    // One run drawn in the current mode; every run; the unzoomed view.
    void DrawResult(TLSResult &AResult, bool ASpline);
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

Q_SIGNALS:
    // The modes changed: the buttons show them.
    void ModesChanged();

private:
    // DrawResult without showing the axes and reflector lines it leaves.
    void DrawResultLine(TLSResult &AResult, bool ASpline);
    void ShowChartDrawing();
    void ShownChanged(int AFirst, int ALast);
    void ChartZoomGesture(const TChartGesture &AGesture);

    TResultListModel &FModel;
    TChartView &FChart;
    TErrorDisplay &FErrors;
    std::unique_ptr<TChartDrawing> FDrawing;
    TChartModes FChartModes;
    TLSSessionReflectorStats FReflectorStat;
    int FGmLastDistance = 0;
    // Set while the presenter itself changes the modes: a click meanwhile
    // changes nothing.
    bool FLock = false;
};
