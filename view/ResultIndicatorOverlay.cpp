/*
 * Drives a panel and label that sit over a chart and are owned elsewhere. ShowFinalTime fills the
 * label, places the panel and starts a timer whose timeout hides the panel again. Probe mode shows
 * or hides the panel directly. An event filter on both widgets hides the panel on any mouse press.
 */
#include "view/ResultIndicatorOverlay.h"

#include "base/Named.h"
#include "view/ResultIndicator.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

TResultIndicatorOverlay::TResultIndicatorOverlay(QWidget &APanel, QLabel &ALabel, QWidget &AChart, QObject *AParent)
    : QObject(AParent), FPanel(APanel), FLabel(ALabel), FChart(AChart)
{
    tmResultDisplay = Named(new QTimer(this), "tmResultDisplay");
    tmResultDisplay->setInterval(DisplayMs);
    connect(tmResultDisplay, &QTimer::timeout, this, &TResultIndicatorOverlay::tmResultDisplayTimer);
    FPanel.installEventFilter(this);
    FLabel.installEventFilter(this);
}

void TResultIndicatorOverlay::ShowFinalTime(double ATimeMs)
{
    FLabel.setText(TResultIndicator::FinalTimeText(ATimeMs));
    // The geometry comes from the chart's size at each show: a square 8 px narrower than the
    // chart, centred vertically.
    FPanel.setGeometry(TResultIndicator::PanelGeometry(FChart.width(), FChart.height()));
    ShowResultIndicator();
}

void TResultIndicatorOverlay::ShowResultIndicator()
{
    FPanel.show();
    FPanel.raise();
    // A running display keeps its first interval.
    if (!tmResultDisplay->isActive())
        tmResultDisplay->start();
}

void TResultIndicatorOverlay::HideResultIndicator()
{
    FPanel.hide();
}

void TResultIndicatorOverlay::tmResultDisplayTimer()
{
    // The timer is stopped by hand, so a timer that would otherwise repeat fires once per show,
    // and the next ShowResultIndicator starts a fresh interval.
    tmResultDisplay->stop();
    HideResultIndicator();
}

void TResultIndicatorOverlay::SetText(const QString &AText)
{
    FLabel.setText(AText);
}

void TResultIndicatorOverlay::ShowProbe(bool AOn)
{
    FPanel.setVisible(AOn);
    if (AOn)
        FPanel.raise();
    // The label is emptied both on entering and on leaving probe mode, so no final time or old
    // reading stays; SetText fills it later.
    FLabel.clear();
}

bool TResultIndicatorOverlay::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if ((AWatched == &FPanel || AWatched == &FLabel) && AEvent->type() == QEvent::MouseButtonPress) {
        HideResultIndicator();
        // The press is not delivered to the panel or the label.
        return true;
    }
    return QObject::eventFilter(AWatched, AEvent);
}
