/*
 * Works out one view of the chart from the whole list of results. Draw reuses its TChartDrawing
 * member for each result in turn and copies each finished line out of it. From the shown lines it
 * gathers the reflector positions and the longest distance and slowest time, then resets both axes
 * and may fix the bottom range. The static title and smoothing functions are the ones Draw uses,
 * so other callers get the same texts and rule. FLines and FReflectorLines are refilled on each
 * Draw, keeping their storage.
 */
#include "view/ChartScene.h"

#include "storage/LSResult.h"
#include "storage/RunPalette.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Positions closer than this are one reflector of two layouts, m.
constexpr double SamePosition = 1e-6;

} // namespace

TChartScene::TChartScene() = default;
TChartScene::~TChartScene() = default;

bool TChartScene::SmoothingAvailable(const TChartModes &AModes)
{
    // Only the time mode's sub-modes 1 and 2 exclude smoothing: gmTime with FTimeGraphMode 1 gives
    // false, any velocity view gives true.
    return AModes.FGraphMode != TLSGraphMode::gmTime || AModes.FTimeGraphMode == 0;
}

QString TChartScene::SmoothingUnavailableHint()
{
    return QCoreApplication::translate("TChartScene", "Отставание от лучших считается по отражателям: эти виды строятся без сглаживания");
}

QString TChartScene::BottomTitleOf(const TChartModes &AModes)
{
    // Over speed is checked before the time axis, the same order as the read-out's heading.
    if (AModes.OverSpeed())
        return QCoreApplication::translate("TChartScene", "Скорость, м/с");
    if (AModes.FXAxisTimeMode)
        return QCoreApplication::translate("TChartScene", "Время, с");
    return QCoreApplication::translate("TChartScene", "Расстояние, м");
}

QString TChartScene::LeftTitleOf(const TChartModes &AModes)
{
    switch (AModes.FGraphMode) {
    case TLSGraphMode::gmTime:
        if (AModes.FXAxisTimeMode)
            return QCoreApplication::translate("TChartScene", "Расстояние, м");
        // The relative-time sub-modes change the left title only when the bottom axis is distance.
        if (AModes.FTimeGraphMode == 1)
            return QCoreApplication::translate("TChartScene", "Время от мин., с");
        if (AModes.FTimeGraphMode == 2)
            return QCoreApplication::translate("TChartScene", "Время от мин. на уч., c"); // a Latin c, as the window always wrote it
        return QCoreApplication::translate("TChartScene", "Время, с");
    case TLSGraphMode::gmVelocity:
        return QCoreApplication::translate("TChartScene", "Скорость, м/с");
    case TLSGraphMode::gmAcceleration:
        // Without smoothing, sub-mode 2 keeps the plain acceleration title.
        if (AModes.FAccMode == 2 && AModes.FSplineMode)
            return QCoreApplication::translate("TChartScene", "Разность ускорений, м/с²");
        return QCoreApplication::translate("TChartScene", "Ускорение, м/с²");
    }
    return QString();
}

QString TChartScene::TitleOf(const TChartModes &AModes)
{
    QString title;
    switch (AModes.FGraphMode) {
    case TLSGraphMode::gmTime:
        if (AModes.FXAxisTimeMode)
            title = AModes.FTimeGraphMode == 0
                        ? QCoreApplication::translate("TChartScene", "Путь по времени")
                        : QCoreApplication::translate("TChartScene", "Путь по времени (отставание от лучших строится только по расстоянию)");
        else if (AModes.FTimeGraphMode == 1)
            title = QCoreApplication::translate("TChartScene", "Отставание от лучшего времени на отражателе");
        else if (AModes.FTimeGraphMode == 2)
            title = QCoreApplication::translate("TChartScene", "Отставание от лучшего времени на участке");
        else
            title = QCoreApplication::translate("TChartScene", "Время по расстоянию");
        break;
    case TLSGraphMode::gmVelocity:
        title = AModes.FXAxisTimeMode ? QCoreApplication::translate("TChartScene", "Скорость по времени") : QCoreApplication::translate("TChartScene", "Скорость по расстоянию");
        break;
    case TLSGraphMode::gmAcceleration:
        if (AModes.FAccMode == 1)
            title = QCoreApplication::translate("TChartScene", "Ускорение по скорости");
        else if (AModes.FAccMode == 2)
            title = AModes.FSplineMode
                        ? QCoreApplication::translate("TChartScene", "Разность разгона и торможения по скорости")
                        : QCoreApplication::translate("TChartScene", "Ускорение по скорости: разность разгона и торможения строится только со сглаживанием");
        else
            title = AModes.FXAxisTimeMode ? QCoreApplication::translate("TChartScene", "Ускорение по времени") : QCoreApplication::translate("TChartScene", "Ускорение по расстоянию");
        break;
    }
    // Uses the same test as FSmoothed in Draw, so the suffix appears exactly when Smoothed() is
    // true.
    if (AModes.FSplineMode && SmoothingAvailable(AModes))
        title += QCoreApplication::translate("TChartScene", ", сглажено");
    return title;
}

TAlphaColor TChartScene::GroupColor(int AIndex)
{
    const std::vector<TAlphaColor> &palette = TRunPalette::Colors();
    // The index wraps around the palette: with 8 colours, group 10 gets colour 2.
    return palette[std::size_t(AIndex) % palette.size()];
}

void TChartScene::Draw(const std::vector<TLSResult *> &AResults, const TChartModes &AModes,
                       const TLSSessionReflectorStats &AStats, bool AColorByGroup)
{
    // Ski group names in the order they first appear; a name's position here is its colour index.
    std::vector<QString> groups;
    FSmoothed = AModes.FSplineMode && SmoothingAvailable(AModes);
    FViewTitle = TitleOf(AModes);
    // resize keeps the existing entries and their point buffers; every field is set again below.
    FLines.resize(AResults.size());
    FReflectorLines.clear();

    bool anyDrawn = false;
    double longest = 0.0;
    double slowest = 0.0;
    for (std::size_t i = 0; i < AResults.size(); ++i) {
        TChartSceneLine &entry = FLines[i];
        const TLSResult *r = AResults[i];
        entry.Result = r;
        // Cleared before any early exit, so a null or failed result never keeps an earlier view's
        // points.
        entry.Line.Points.clear();
        entry.Shown = r && r->Active;
        entry.Drawn = false;
        if (!r) {
            entry.Color = 0;
            entry.Line.Title.clear();
            continue;
        }
        entry.Color = TRunPalette::DrawnColor(r->Color);
        if (AColorByGroup) {
            const QString group = r->SkiGroup();
            if (!group.isEmpty()) {
                auto at = std::find(groups.begin(), groups.end(), group);
                if (at == groups.end())
                    at = groups.insert(groups.end(), group);
                // Groups A, B, A get colours 0, 1, 0; runs with no group keep the colour set just
                // above.
                entry.Color = TRunPalette::DrawnColor(GroupColor(int(at - groups.begin())));
            }
        }
        // The third entry with an empty Descr is titled "Измер. №3".
        entry.Line.Title = r->Descr.isEmpty() ? QCoreApplication::translate("TChartScene", "Измер. №") + QString::number(i + 1) : r->Descr;
        entry.Drawn = FDrawing.DrawResult(*r, FSmoothed, AModes, AStats, int(i) + 1);
        if (!entry.Drawn)
            continue;
        // Copied out because FDrawing's line is overwritten by the next result.
        entry.Line.Points.assign(FDrawing.Line().Points.begin(), FDrawing.Line().Points.end());
        // A hidden line keeps its points for when it is switched on, but adds nothing to the
        // extents or reflector lines.
        if (!entry.Shown)
            continue;
        anyDrawn = true;
        longest = std::max(longest, FDrawing.LineTotalDistance());
        slowest = std::max(slowest, FDrawing.LineTotalTime());
        if (AModes.ReflectorLinesShown())
            TChartDrawing::ReflectorPositions(*r, FReflectorLines);
    }

    // After sorting, std::unique with the tolerance folds positions within SamePosition of the one
    // it keeps. For example, 12.0 and 12.0000004 give one line at 12.0.
    std::sort(FReflectorLines.begin(), FReflectorLines.end());
    FReflectorLines.erase(std::unique(FReflectorLines.begin(), FReflectorLines.end(),
                                      [](double A, double B) { return std::fabs(A - B) < SamePosition; }),
                          FReflectorLines.end());

    TChartAxis &bottom = FAxes.Bottom;
    TChartAxis &left = FAxes.Left;
    // Both axes start from defaults so that a fixed range from the previous view never carries
    // over.
    bottom = TChartAxis();
    left = TChartAxis();
    bottom.Title = BottomTitleOf(AModes);
    left.Title = LeftTitleOf(AModes);
    // With shown layouts of 400 m and 550 m along distance, the bottom axis is fixed at 0 to 550.
    // Over speed, or with no shown line drawn, the axis keeps its defaults.
    if (anyDrawn && !AModes.OverSpeed()) {
        bottom.AutoMinimum = false;
        bottom.AutoMaximum = false;
        bottom.Minimum = 0.0;
        bottom.Maximum = AModes.FXAxisTimeMode ? slowest : longest;
    }
}
