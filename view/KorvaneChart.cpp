// The main window's chart routines: drawing the measurements in the chosen
// mode, the mode buttons and the two switches over the chart, and the zoom
// and tap gestures. What is drawn is worked out by TChartDrawing and the
// modes by TChartModes; these routines join them to the chart widget.
#include "app/KorvaneFmA.h"
#include "ui_KorvaneFmA.h"

#include "base/ScopeExit.h"
#include "storage/IChartSeries.h"
#include "view/ChartDrawing.h"
#include "view/ChartView.h"

#include <QPushButton>
#include <QToolButton>

void TfmKorvane::ConnectChart()
{
    FDrawing = std::make_unique<TChartDrawing>();
    ui->Chart1->SetAxes(FDrawing->Axes());
    for (QPushButton *b : {ui->btTime, ui->btVelo, ui->btAcc})
        connect(b, &QPushButton::clicked, this, [this, b] { btTimeClick(b); });
    // The switches show whether they are on.
    connect(ui->Button1, &QToolButton::clicked, this, &TfmKorvane::Button1Click);
    connect(ui->Button7, &QToolButton::clicked, this, &TfmKorvane::Button7Click);
    connect(ui->Chart1, &TChartView::Gesture, this, &TfmKorvane::Chart1Gesture);
    UpdateChartButtons();
}

void TfmKorvane::DrawResult(TLSResult &AResult, bool ASpline)
{
    DrawResultLine(AResult, ASpline);
    ShowChartDrawing();
}

void TfmKorvane::DrawResultLine(TLSResult &AResult, bool ASpline)
{
    if (!AResult.ChartSer) {
        AResult.ChartSer = ui->Chart1->AddMeasurementSeries(AResult.Color);
        AResult.ChartSer->SetVisible(AResult.Active);
    }
    // A measurement that cannot be drawn in this view is left with an
    // empty line; the others are drawn as usual and nothing is reported.
    FDrawing->DrawResult(AResult, ASpline, FChartModes, FReflectorStat, ui->Chart1->MeasurementSeriesCount());
    const TChartLine &line = FDrawing->Line();
    AResult.ChartSer->SetTitle(line.Title);
    AResult.ChartSer->SetPoints(line.Points);
}

void TfmKorvane::ShowChartDrawing()
{
    ui->Chart1->SetAxes(FDrawing->Axes());
    ui->Chart1->SetReflectorLines(FDrawing->ReflectorLines());
}

void TfmKorvane::RedrawResults()
{
    // Every change of the list ends here (a finished run, an average, an
    // edit, a deletion, a loaded session), so the bests the relative views
    // subtract always describe the list as it is drawn.
    CalcReflectorStat();
    // Before the drawing, which may fail: the summary follows the list.
    emit ResultsChanged();
    for (const std::unique_ptr<TLSResult> &r : FSerList)
        DrawResultLine(*r, FChartModes.FSplineMode);
    // The axes and reflector lines are those the last measurement left.
    ShowChartDrawing();
    ResetChartZoom();
}

void TfmKorvane::ResetChartZoom()
{
    ui->Chart1->UndoZoom();
    ui->Chart1->SetAllowPanning(ui->Chart1->SeriesCount() > TChartView::DesignSeriesCount);
    // The reflector lines belong to a measurement: none is left to show them.
    if (!ui->Chart1->HasMeasurements())
        ui->Chart1->SetReflectorLines({});
}

void TfmKorvane::UpdateChartButtons()
{
    ui->btTime->setChecked(FChartModes.FGraphMode == TLSGraphMode::gmTime);
    ui->btVelo->setChecked(FChartModes.FGraphMode == TLSGraphMode::gmVelocity);
    ui->btAcc->setChecked(FChartModes.FGraphMode == TLSGraphMode::gmAcceleration);
    ui->Button1->setChecked(FChartModes.FSplineMode);
    ui->Button7->setChecked(FChartModes.FXAxisTimeMode);
}

void TfmKorvane::btTimeClick(QObject *ASender)
{
    // While the window itself changes the buttons, a click changes nothing.
    if (FLock) {
        UpdateChartButtons();
        return;
    }
    FLock = true;
    TScopeExit unlock([this] { FLock = false; });
    TLSGraphMode mode = TLSGraphMode::gmTime;
    if (ASender == ui->btVelo)
        mode = TLSGraphMode::gmVelocity;
    else if (ASender == ui->btAcc)
        mode = TLSGraphMode::gmAcceleration;
    FChartModes.ModeButtonClick(mode);
    UpdateChartButtons();
    FErrors.Guard([this] { RedrawResults(); });
}

void TfmKorvane::Button1Click()
{
    FChartModes.SmoothingClick();
    UpdateChartButtons();
    FErrors.Guard([this] { RedrawResults(); });
}

void TfmKorvane::Button7Click()
{
    FChartModes.TimeAxisClick();
    UpdateChartButtons();
    FErrors.Guard([this] { RedrawResults(); });
}

void TfmKorvane::Chart1Gesture(const TChartGesture &AGesture)
{
    switch (AGesture.Kind) {
    case TChartGesture::TKind::gkZoom:
        ChartZoomGesture(AGesture);
        break;
    case TChartGesture::TKind::gkLongTap:
    case TChartGesture::TKind::gkDoubleTap:
        ChartTapGesture(AGesture);
        break;
    }
}

void TfmKorvane::ChartZoomGesture(const TChartGesture &AGesture)
{
    if (AGesture.OnChart) {
        const TChartZoom::TGestureStep step = TChartZoom::GestureStep(
            AGesture.Phase, AGesture.Distance, FGmLastDistance, ui->Chart1->HasMeasurements());
        // No measurement: the gesture is not followed at all.
        if (!step.Handled)
            return;
        if (step.SetPanning)
            ui->Chart1->SetAllowPanning(step.Panning);
        if (step.Zoom)
            ui->Chart1->ZoomPercent(step.Percent);
    }
    FGmLastDistance = AGesture.Distance;
}

void TfmKorvane::ChartTapGesture(const TChartGesture &AGesture)
{
    if (AGesture.OnChart)
        ResetChartZoom();
}
