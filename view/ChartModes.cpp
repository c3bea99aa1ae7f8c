/*
 * Holds the rules for how the graph-mode buttons and the smoothing and time-axis switches change
 * the chart's display state. Each handler edits only the public fields of TChartModes. Pressing a
 * mode button twice cycles its sub-mode, and turning either switch on turns the other off. The two
 * queries work out from the fields whether reflector lines are drawn and whether the bottom axis
 * shows speed.
 */
#include "view/ChartModes.h"

void TChartModes::ModeButtonClick(TLSGraphMode ASender)
{
    // Taken before FGraphMode is overwritten, so only a second press of the same button cycles the
    // sub-mode.
    const bool alreadySelected = FGraphMode == ASender;
    switch (ASender) {
    case TLSGraphMode::gmAcceleration:
        FGraphMode = TLSGraphMode::gmAcceleration;
        if (alreadySelected)
            FAccMode = (FAccMode + 1) % 3;
        // The time sub-mode is reset, so returning to time starts at absolute time.
        FTimeGraphMode = 0;
        break;
    case TLSGraphMode::gmTime:
        FAccMode = 0;
        FGraphMode = TLSGraphMode::gmTime;
        if (alreadySelected) {
            FTimeGraphMode = (FTimeGraphMode + 1) % 3;
            // The bests are per reflector: the relative views are drawn
            // from the segment values along distance.
            if (FTimeGraphMode == 1 || FTimeGraphMode == 2) {
                FXAxisTimeMode = false;
                FSplineMode = false;
            }
        }
        break;
    case TLSGraphMode::gmVelocity:
        FAccMode = 0;
        FTimeGraphMode = 0;
        FGraphMode = TLSGraphMode::gmVelocity;
        break;
    }
}

void TChartModes::SmoothingClick()
{
    FSplineMode = !FSplineMode;
    if (FSplineMode)
        FXAxisTimeMode = false;
}

void TChartModes::TimeAxisClick()
{
    FXAxisTimeMode = !FXAxisTimeMode;
    if (FXAxisTimeMode)
        FSplineMode = false;
}

bool TChartModes::ReflectorLinesShown() const
{
    if (FXAxisTimeMode)
        return false;
    // Reflector lines appear in the time and velocity views, and in acceleration only over
    // distance.
    return FGraphMode != TLSGraphMode::gmAcceleration || FAccMode == 0;
}

bool TChartModes::OverSpeed() const
{
    return FGraphMode == TLSGraphMode::gmAcceleration && (FAccMode == 1 || FAccMode == 2);
}
