#pragma once

#include "view/LSGraphMode.h"

// The chart's display state and how the mode buttons and the two switches
// change it. Exactly the button of FGraphMode is pressed; smoothing and the
// time axis are never both on.
class TChartModes
{
public:
    TLSGraphMode FGraphMode = TLSGraphMode::gmTime;
    // Under "Время": 0 absolute time, 1 time behind the session's best time
    // at each reflector, 2 time behind the best time on each segment.
    int FTimeGraphMode = 0;
    // Under "Ускор.": 0 over distance, 1 over speed, 2 the speed-difference
    // curve over speed.
    int FAccMode = 0;
    bool FSplineMode = true;     // smoothed curves instead of segment values
    bool FXAxisTimeMode = false; // time instead of distance along the X axis

    // A press of a mode button. Choosing a mode starts it at sub-mode 0;
    // pressing "Время" or "Ускор." again steps to the next sub-mode, and the
    // relative-time sub-modes switch smoothing and the time axis off.
    void ModeButtonClick(TLSGraphMode ASender);
    // The smoothing switch; switching it on switches the time axis off.
    void SmoothingClick();
    // The time-axis switch; switching it on switches smoothing off.
    void TimeAxisClick();

    // The dashed reflector lines are drawn along distance only, and not in
    // the views over speed.
    bool ReflectorLinesShown() const;
    // The bottom axis shows speed (automatic range) instead of distance or time.
    bool OverSpeed() const;

    friend bool operator==(const TChartModes &, const TChartModes &) = default;
};
