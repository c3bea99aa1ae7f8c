#pragma once

#include "analysis/ReflectorStat.h"
#include "view/ChartAxes.h"
#include "view/ChartDrawing.h"
#include "view/ChartModes.h"
#include "storage/ColorText.h"

#include <QString>

#include <vector>

class TLSResult;

// One measurement's line in a scene.
struct TChartSceneLine
{
    const TLSResult *Result = nullptr;
    TChartLine Line;    // empty when the measurement cannot be drawn in this view
    bool Shown = false; // the measurement's Active flag: the line is visible
    bool Drawn = false; // the line could be computed in this view
    TAlphaColor Color = 0; // to draw with: the stored colour, darkened where too pale (TRunPalette::DrawnColor)
};

// The whole chart in one view, worked out from every measurement of the
// list at once: first every line, then the axes and the reflector lines
// from the lines that were drawn and are shown. Hidden measurements get
// their lines (to be shown when switched on) but set nothing else, so a
// hidden or short run anywhere in the list cuts no other line off; a
// measurement whose line fails leaves no axis half-set.
//
// - Bottom axis along distance: 0 to the longest shown layout; along time:
//   0 to the slowest shown run; over speed: automatic (following the shown
//   lines). With no shown line drawn, automatic.
// - Reflector lines: every reflector position of every shown layout drawn,
//   each once, in ascending order; only in the views that have them.
// - The relative-time views ("Время" sub-modes 1 and 2) subtract bests per
//   reflector, which have no value between reflectors: they are always drawn
//   from the segment values, with smoothing on or off, so that what is
//   drawn is what their title says; Smoothed() then answers false.
// - Acceleration over speed without smoothing draws the same points in
//   sub-modes 1 and 2 (the difference curve needs the smoothed pairs): the
//   view's title says so in sub-mode 2.
//
// One object serves every redraw and keeps its buffers.
class TChartScene
{
public:
    TChartScene();
    ~TChartScene();
    TChartScene(const TChartScene &) = delete;
    TChartScene &operator=(const TChartScene &) = delete;

    // Works out the lines of AResults (list order; null entries get an
    // empty, hidden line), the axes and the reflector lines in the view
    // AModes. AStats are the session's bests the relative-time views
    // subtract (CalcReflectorStat over the shown runs). An unnamed
    // measurement's line is titled "Измер. №" and its place in the list
    // counted from 1.
    // With AColorByGroup every run of a ski group is drawn in its group's
    // colour (GroupColor); runs without a group keep their own.
    void Draw(const std::vector<TLSResult *> &AResults, const TChartModes &AModes,
              const TLSSessionReflectorStats &AStats, bool AColorByGroup = false);

    // The colour of the AIndex-th ski group (counted from 0 in the order
    // the list first names them): the palette's colours in turn.
    static TAlphaColor GroupColor(int AIndex);

    // One entry per measurement given to Draw, in its order.
    const std::vector<TChartSceneLine> &Lines() const { return FLines; }
    const TChartAxes &Axes() const { return FAxes; }
    // X positions of the dashed reflector lines; empty when there are none.
    const std::vector<double> &ReflectorLines() const { return FReflectorLines; }
    // The title of the view drawn: the mode and its sub-mode.
    const QString &ViewTitle() const { return FViewTitle; }
    // Whether the lines drawn are the smoothed curves.
    bool Smoothed() const { return FSmoothed; }

    // Whether smoothing applies in the view of AModes (not in the
    // relative-time views), and the hint to show on the smoothing switch
    // where it does not.
    static bool SmoothingAvailable(const TChartModes &AModes);
    static QString SmoothingUnavailableHint();

    // Titles of the view of AModes, as Draw sets them.
    static QString TitleOf(const TChartModes &AModes);
    static QString BottomTitleOf(const TChartModes &AModes);
    static QString LeftTitleOf(const TChartModes &AModes);

private:
    TChartDrawing FDrawing;
    std::vector<TChartSceneLine> FLines;
    TChartAxes FAxes;
    std::vector<double> FReflectorLines;
    QString FViewTitle;
    bool FSmoothed = false;
};
