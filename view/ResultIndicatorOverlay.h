#pragma once

#include <QObject>
#include <QPointer>

class QLabel;
class QTimer;
class QWidget;

// The big final time over the chart: the panel shows a run's final time
// for 7 s (or until it is pressed), or the probe readings while probe mode
// is on.
class TResultIndicatorOverlay : public QObject
{
    Q_OBJECT

public:
    static constexpr int DisplayMs = 7000;

    // The panel and its label sit on AChart; a press on either hides them.
    TResultIndicatorOverlay(QWidget &APanel, QLabel &ALabel, QWidget &AChart, QObject *AParent = nullptr);

    // Shows "<s> с" large over the chart and starts the 7 s display.
    void ShowFinalTime(double ATimeMs);
    // Shows the panel again, with what it held, and starts the 7 s display.
    void ShowResultIndicator();
    void HideResultIndicator();
    // The 7 s are over.
    void tmResultDisplayTimer();
    // The label's text (probe readings).
    void SetText(const QString &AText);
    // Probe mode: the panel stays shown, its text emptied, or goes.
    void ShowProbe(bool AOn);

    QTimer *tmResultDisplay = nullptr;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    QWidget &FPanel;
    QLabel &FLabel;
    QWidget &FChart;
};
