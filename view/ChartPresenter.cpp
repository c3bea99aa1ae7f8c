#include "view/ChartPresenter.h"

#include "base/ErrorDisplay.h"
#include "base/ScopeExit.h"
#include "storage/IChartSeries.h"
#include "storage/LSResult.h"
#include "storage/ResultListModel.h"
#include "view/ChartDrawing.h"
#include "view/ChartView.h"
#include "view/ChartZoom.h"

TChartPresenter::TChartPresenter(TResultListModel &AModel, TChartView &AChart, TErrorDisplay &AErrors, QObject *AParent)
    : QObject(AParent), FModel(AModel), FChart(AChart), FErrors(AErrors), FDrawing(std::make_unique<TChartDrawing>())
{
    FChart.SetAxes(FDrawing->Axes());
    const auto redraw = [this] { FErrors.Guard([this] { RedrawResults(); }); };
    connect(&FModel, &QAbstractItemModel::modelReset, this, redraw);
    connect(&FModel, &QAbstractItemModel::rowsInserted, this, redraw);
    connect(&FModel, &QAbstractItemModel::rowsRemoved, this, redraw);
    connect(&FModel, &QAbstractItemModel::dataChanged, this,
            [this, redraw](const QModelIndex &ATopLeft, const QModelIndex &ABottomRight, const QList<int> &ARoles) {
                // Marks change nothing on the chart; a shown state only the
                // line's visibility; anything else (a replaced record) the
                // whole drawing.
                if (!ARoles.isEmpty()
                    && std::all_of(ARoles.begin(), ARoles.end(), [](int ARole) {
                           return ARole == TResultListModel::rlMarked || ARole == TResultListModel::rlMultiSelect
                                  || ARole == TResultListModel::rlShown;
                       })) {
                    if (ARoles.contains(TResultListModel::rlShown))
                        ShownChanged(ATopLeft.row(), ABottomRight.row());
                    return;
                }
                redraw();
            });
    connect(&FChart, &TChartView::Gesture, this, &TChartPresenter::Chart1Gesture);
}

TChartPresenter::~TChartPresenter() = default;

void TChartPresenter::ShownChanged(int AFirst, int ALast)
{
    for (int row = AFirst; row <= ALast; ++row)
        if (TLSResult *r = FModel.Result(row); r && r->ChartSer)
            r->ChartSer->SetVisible(r->Active);
}

void TChartPresenter::DrawResult(TLSResult &AResult, bool ASpline)
{
    DrawResultLine(AResult, ASpline);
    ShowChartDrawing();
}

void TChartPresenter::DrawResultLine(TLSResult &AResult, bool ASpline)
{
    if (!AResult.ChartSer)
        AResult.ChartSer = FChart.AddMeasurementSeries(AResult.Color);
    AResult.ChartSer->SetVisible(AResult.Active);
    // A measurement that cannot be drawn in this view is left with an
    // empty line; the others are drawn as usual and nothing is reported.
    FDrawing->DrawResult(AResult, ASpline, FChartModes, FReflectorStat, FChart.MeasurementSeriesCount());
    const TChartLine &line = FDrawing->Line();
    AResult.ChartSer->SetTitle(line.Title);
    AResult.ChartSer->SetPoints(line.Points);
}

void TChartPresenter::ShowChartDrawing()
{
    FChart.SetAxes(FDrawing->Axes());
    FChart.SetReflectorLines(FDrawing->ReflectorLines());
}

void TChartPresenter::RedrawResults()
{
    // Every change of the list ends here (a finished run, an average, an
    // edit, a deletion, a loaded session), so the bests the relative views
    // subtract always describe the list as it is drawn.
    CalcReflectorStat();
    for (const std::unique_ptr<TLSResult> &r : FModel.Results())
        DrawResultLine(*r, FChartModes.FSplineMode);
    // The axes and reflector lines are those the last measurement left.
    ShowChartDrawing();
    ResetChartZoom();
}

void TChartPresenter::ResetChartZoom()
{
    FChart.UndoZoom();
    FChart.SetAllowPanning(FChart.HasMeasurements());
    // The reflector lines belong to a measurement: none is left to show them.
    if (!FChart.HasMeasurements())
        FChart.SetReflectorLines({});
}

void TChartPresenter::CalcReflectorStat()
{
    ClearReflectorStat();
    FReflectorStat = ::CalcReflectorStat(FModel.Results());
}

void TChartPresenter::ClearReflectorStat()
{
    FReflectorStat.clear();
}

void TChartPresenter::btTimeClick(TLSGraphMode AMode)
{
    // While the presenter itself changes the modes, a click changes nothing.
    if (FLock) {
        emit ModesChanged();
        return;
    }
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
        if (AGesture.OnChart)
            ResetChartZoom();
        break;
    }
}

void TChartPresenter::ChartZoomGesture(const TChartGesture &AGesture)
{
    if (AGesture.OnChart) {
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
    FGmLastDistance = AGesture.Distance;
}
