/*
 * Keeps the chart view in step with the list model of runs. Model signals lead either to a full
 * redraw with the zoom reset, or, for a shown state change, to a redraw that keeps the zoom.
 * Redraw gathers the model's runs and recomputes the bests of the shown runs, then has FScene
 * build every line. It pushes each line into a series that is stored on its run and created once.
 * The legend, axes, reflector lines and title follow, and then the highlight and the curve
 * problems are reapplied. Mode buttons change FChartModes and redraw with the zoom reset; gestures
 * go through TChartZoom.
 */
#include "view/ChartPresenter.h"

#include "base/ErrorDisplay.h"
#include "base/ScopeExit.h"
#include "storage/IChartSeries.h"
#include "storage/LSResult.h"
#include "storage/ResultListModel.h"
#include "view/ChartReadout.h"
#include "view/ChartView.h"
#include "view/ChartZoom.h"

#include <QCoreApplication>

namespace {

} // namespace

TChartPresenter::TChartPresenter(TResultListModel &AModel, TChartView &AChart, TErrorDisplay &AErrors, QObject *AParent)
    : QObject(AParent), FModel(AModel), FChart(AChart), FErrors(AErrors)
{
    // Every redraw started by a model signal runs inside FErrors.Guard.
    const auto redraw = [this] { FErrors.Guard([this] { RedrawResults(); }); };
    connect(&FModel, &QAbstractItemModel::modelReset, this, redraw);
    connect(&FModel, &QAbstractItemModel::rowsInserted, this, redraw);
    connect(&FModel, &QAbstractItemModel::rowsRemoved, this, redraw);
    connect(&FModel, &QAbstractItemModel::dataChanged, this,
            [this, redraw](const QModelIndex &, const QModelIndex &, const QList<int> &ARoles) {
                // Marks (the chart's own curve problems among them) change
                // nothing on the chart. A shown state changes
                // the bests, the axes and the reflector lines, not the zoom;
                // anything else (a replaced record) the whole drawing.
                if (!ARoles.isEmpty()
                    && std::all_of(ARoles.begin(), ARoles.end(), [](int ARole) {
                           // An empty roles list means that all data changed, so it falls through
                           // to the full redraw.
                           return ARole == TResultListModel::rlMarked || ARole == TResultListModel::rlMultiSelect
                                  || ARole == TResultListModel::rlCurveProblem || ARole == Qt::ToolTipRole
                                  || ARole == TResultListModel::rlShown;
                       })) {
                    // A show or hide redraws but keeps the user's zoom.
                    if (ARoles.contains(TResultListModel::rlShown))
                        FErrors.Guard([this] { Redraw(); });
                    return;
                }
                redraw();
            });
    connect(&FChart, &TChartView::Gesture, this, &TChartPresenter::Chart1Gesture);
    connect(&FChart, &TChartView::ReadoutWanted, this, &TChartPresenter::ShowReadout);
    connect(&FChart, &TChartView::Tapped, this, &TChartPresenter::ChartTapped);
    // Draws the model's current runs straight away, so the chart matches the list from the start.
    Redraw();
}

TChartPresenter::~TChartPresenter() = default;

void TChartPresenter::Redraw()
{
    // FResults holds non-owning pointers into the model's runs and is rebuilt on each redraw.
    FResults.clear();
    for (const std::unique_ptr<TLSResult> &r : FModel.Results())
        FResults.push_back(r.get());
    // Every change of the list ends here (a finished run, an average, an
    // edit, a deletion, a loaded session, a run shown or hidden), so the
    // bests the relative views subtract always describe what is drawn.
    CalcReflectorStat();
    FScene.Draw(FResults, FChartModes, FReflectorStat, FColorByGroup);
    const std::vector<TChartSceneLine> &lines = FScene.Lines();
    for (std::size_t i = 0; i < FResults.size(); ++i) {
        TLSResult &r = *FResults[i];
        // Relies on the scene having one line per run, at the same index as in FResults.
        const TChartSceneLine &line = lines[i];
        // A run's series is created on its first draw and kept on the run; later redraws only
        // recolour and refill it.
        if (!r.ChartSer)
            r.ChartSer = FChart.AddMeasurementSeries(line.Color);
        else
            FChart.SetSeriesColor(*r.ChartSer, line.Color);
        r.ChartSer->SetVisible(line.Shown);
        r.ChartSer->SetTitle(line.Line.Title);
        r.ChartSer->SetPoints(line.Line.Points);
    }
    std::vector<TChartView::TLegendEntry> legend;
    for (const TChartSceneLine &line : lines)
        if (line.Shown && line.Drawn && line.Result) {
            const QString group = line.Result->SkiGroup();
            // A line titled "A" in group "B" is listed as "A (B)". When the group is empty or
            // equal to the title, the title stands alone.
            legend.push_back({group.isEmpty() || group == line.Line.Title
                                  ? line.Line.Title
                                  : QCoreApplication::translate("TChartPresenter", "%1 (%2)").arg(line.Line.Title, group),
                              line.Color});
        }
    FChart.SetLegend(legend);
    // Set after every line is drawn, from the lines drawn and shown.
    FChart.SetAxes(FScene.Axes());
    FChart.SetReflectorLines(FScene.ReflectorLines());
    FChart.SetTitle(FScene.ViewTitle());
    // Panning is allowed only while there are measurements on the chart.
    FChart.SetAllowPanning(FChart.HasMeasurements());
    // Any read-out shown before may no longer match the redrawn lines.
    FChart.HideReadout();
    // Applied after the series exist, since a newly created series can only be highlighted now.
    ApplySelection();
    UpdateCurveProblems();
}

void TChartPresenter::RedrawResults()
{
    Redraw();
    ResetChartZoom();
}

void TChartPresenter::ResetChartZoom()
{
    FChart.UndoZoom();
    FChart.SetAllowPanning(FChart.HasMeasurements());
}

void TChartPresenter::CalcReflectorStat()
{
    ClearReflectorStat();
    // Only the shown runs contribute bests, so hiding a run can change every relative line.
    FReflectorStat = ::CalcReflectorStat(FResults, TStatRuns::srShown);
}

void TChartPresenter::ClearReflectorStat()
{
    FReflectorStat.clear();
}

bool TChartPresenter::SmoothingShown() const
{
    // FSplineMode is kept as it is; the switch only shows as off in views where the scene does not
    // smooth.
    return FChartModes.FSplineMode && TChartScene::SmoothingAvailable(FChartModes);
}

QString TChartPresenter::SmoothingHint() const
{
    return TChartScene::SmoothingAvailable(FChartModes) ? QString() : TChartScene::SmoothingUnavailableHint();
}

void TChartPresenter::SetSelected(const TLSResult *ARun)
{
    FSelected = ARun;
    ApplySelection();
}

void TChartPresenter::ApplySelection()
{
    // The pointer is only compared with the list's runs: a deleted run is
    // simply not found.
    const IChartSeries *series = nullptr;
    // A selected pointer that no longer appears in FResults gives no highlight.
    for (const TLSResult *r : FResults)
        if (r == FSelected && r->ChartSer)
            series = r->ChartSer.get();
    FChart.SetHighlight(series);
}

void TChartPresenter::ShowReadout(double AX)
{
    const TLSResult *only = nullptr;
    // The read-out narrows to the selected run only when that run's line is both shown and drawn;
    // otherwise it covers every line.
    for (const TChartSceneLine &line : FScene.Lines())
        if (line.Result && line.Result == FSelected && line.Shown && line.Drawn)
            only = FSelected;
    const std::vector<TChartReadoutRow> rows = TChartReadout::Rows(FScene.Lines(), AX, only);
    std::vector<TChartView::TReadoutRow> texts;
    texts.reserve(rows.size());
    for (const TChartReadoutRow &r : rows)
        texts.push_back({TChartReadout::RowText(FChartModes, r), r.Color});
    FChart.ShowReadout(AX, TChartReadout::Heading(FChartModes, AX), texts);
}

void TChartPresenter::SetColorByGroup(bool AOn)
{
    if (FColorByGroup == AOn)
        return;
    FColorByGroup = AOn;
    FErrors.Guard([this] { Redraw(); });
}

void TChartPresenter::ChartTapped(const QPointF &APixels)
{
    // The curve found under the tap is mapped back to its run by comparing it with each run's
    // series curve.
    const QCPCurve *near = FChart.CurveNear(APixels, TChartView::PickTolerance);
    if (!near)
        return;
    for (const TLSResult *r : FResults)
        if (r->ChartSer && FChart.CurveOf(*r->ChartSer) == near) {
            emit RunClicked(r);
            return;
        }
}

QString TChartPresenter::CurveProblem(const TLSResult *ARun) const
{
    const auto it = FCurveProblems.find(ARun);
    return it == FCurveProblems.end() ? QString() : it->second;
}

void TChartPresenter::UpdateCurveProblems()
{
    // The map is rebuilt from scratch, and the first matching reason wins. A damaged run comes
    // first, then the two difference-curve cases, then a failed smoothed line, then a failed
    // segment line.
    std::map<const TLSResult *, QString> problems;
    for (const TChartSceneLine &line : FScene.Lines()) {
        const TLSResult *r = line.Result;
        if (!r)
            continue;
        QString why;
        if (r->Damaged)
            why = QCoreApplication::translate("TChartPresenter", "Измерение повреждено, линия не строится: %1").arg(r->DamageReason);
        else if (!line.Drawn && FScene.Smoothed() && FChartModes.FGraphMode == TLSGraphMode::gmAcceleration
                 && FChartModes.FAccMode == 2)
            why = QCoreApplication::translate("TChartPresenter", "Разность разгона и торможения не строится: скорости при разгоне или торможении не различаются");
        else if (line.Drawn && line.Line.Points.empty() && FScene.Smoothed()
                 && FChartModes.FGraphMode == TLSGraphMode::gmAcceleration && FChartModes.FAccMode == 2)
            why = QCoreApplication::translate("TChartPresenter", "Разность разгона и торможения не строится: в заезде мало участков разгона или торможения");
        else if (!line.Drawn && FScene.Smoothed())
            why = QCoreApplication::translate("TChartPresenter", "Сглаженная линия не строится по временам этого заезда (сбой отметки?); без сглаживания она видна");
        else if (!line.Drawn)
            why = QCoreApplication::translate("TChartPresenter", "Линия не строится по временам этого заезда: время участка равно нулю или неверно");
        if (!why.isEmpty())
            problems[r] = why;
    }
    // Listeners are told only when some run's reason actually changed.
    if (problems == FCurveProblems)
        return;
    FCurveProblems = std::move(problems);
    emit CurveProblemsChanged();
}

void TChartPresenter::btTimeClick(TLSGraphMode AMode)
{
    // While the presenter itself changes the modes, a click changes nothing.
    if (FLock) {
        emit ModesChanged();
        return;
    }
    // The lock covers the mode change, the signal and the redraw, so a click arriving from a
    // ModesChanged handler is refused.
    FLock = true;
    TScopeExit unlock([this] { FLock = false; });
    FChartModes.ModeButtonClick(AMode);
    emit ModesChanged();
    FErrors.Guard([this] { RedrawResults(); });
}

void TChartPresenter::Button1Click()
{
    FChartModes.SmoothingClick();
    emit ModesChanged();
    FErrors.Guard([this] { RedrawResults(); });
}

void TChartPresenter::Button7Click()
{
    FChartModes.TimeAxisClick();
    emit ModesChanged();
    FErrors.Guard([this] { RedrawResults(); });
}

void TChartPresenter::Chart1Gesture(const TChartGesture &AGesture)
{
    switch (AGesture.Kind) {
    case TChartGesture::TKind::gkZoom:
        ChartZoomGesture(AGesture);
        break;
    case TChartGesture::TKind::gkLongTap:
    case TChartGesture::TKind::gkDoubleTap:
        // A long tap or double tap off the chart leaves the zoom as it is.
        if (AGesture.OnChart)
            ResetChartZoom();
        break;
    }
}

void TChartPresenter::ChartZoomGesture(const TChartGesture &AGesture)
{
    if (AGesture.OnChart) {
        // GestureStep compares the current pinch distance with the last one stored in
        // FGmLastDistance.
        const TChartZoom::TGestureStep step =
            TChartZoom::GestureStep(AGesture.Phase, AGesture.Distance, FGmLastDistance, FChart.HasMeasurements());
        // No measurement: the gesture is not followed at all.
        if (!step.Handled)
            return;
        if (step.SetPanning)
            FChart.SetAllowPanning(step.Panning);
        if (step.Zoom)
            FChart.ZoomPercent(step.Percent);
    }
    // Stored even for gestures off the chart, but not when GestureStep declines the gesture.
    FGmLastDistance = AGesture.Distance;
}
