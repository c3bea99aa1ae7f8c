/*
 * Turns one measurement into a chart line, axis titles and ranges, and reflector positions.
 * DrawResult first resets the line and the reflector lines. It then fills the points either from
 * the smoothed curves or from the per-segment values; both come from FCurves into buffers kept
 * between calls. Each of these also records the run's total distance and time. Only after a
 * successful fill does SetAxes size the bottom axis from those totals, and the reflector positions
 * are added where the modes allow them. Velocity and acceleration samples at NullLimit or beyond
 * become NaN gaps.
 */
#include "view/ChartDrawing.h"

#include "storage/LSResult.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

// The titles are kept untranslated and only marked for translation; Shown translates them each
// time they are used.
const QString TChartDrawing::DistanceTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("ChartDrawing", "Расстояние, м"));
const QString TChartDrawing::TimeTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("ChartDrawing", "Время, с"));
const QString TChartDrawing::SpeedTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("ChartDrawing", "Скорость, м/с"));
const QString TChartDrawing::BehindBestTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("ChartDrawing", "Время от мин., с"));
const QString TChartDrawing::BehindSegmentTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("ChartDrawing", "Время от мин. на уч., c"));
const QString TChartDrawing::UnnamedTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("ChartDrawing", "Измер. №"));

namespace {

// A title above, in the interface's language.
QString Shown(const QString &ATitle)
{
    // The context must match the one given to QT_TRANSLATE_NOOP above, or the marked strings are
    // not found.
    return QCoreApplication::translate("ChartDrawing", ATitle.toUtf8().constData());
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A sample too large to be a speed or an acceleration on a slope is a gap
// at its place along the track.
void AddLimited(std::vector<QPointF> &APoints, double AX, double AY, double AGapX)
{
    // With NullLimit 30, a Y of 12.5 is kept as it is. A Y of -30 fails the strict test and
    // becomes a NaN point at AGapX.
    if (std::fabs(AY) < TChartDrawing::NullLimit)
        APoints.emplace_back(AX, AY);
    else
        APoints.emplace_back(AGapX, NaN);
}

} // namespace

TChartDrawing::TChartDrawing()
{
    // Until a measurement is drawn, the bottom axis carries the distance title.
    FAxes.Bottom.Title = Shown(DistanceTitle);
}

TChartDrawing::~TChartDrawing() = default;

bool TChartDrawing::DrawResult(const TLSResult &AResult, bool ASpline, const TChartModes &AModes,
                               const TLSSessionReflectorStats &AStats, int ASeriesNumber)
{
    TChartLine &line = FLine;
    FReflectorLines.clear();
    // An unnamed third line is titled with UnnamedTitle followed by "3".
    line.Title = AResult.Descr.isEmpty() ? Shown(UnnamedTitle) + QString::number(ASeriesNumber) : AResult.Descr;
    line.Points.clear();
    // Time lines without smoothing start where the run starts.
    if (!ASpline && AModes.FGraphMode == TLSGraphMode::gmTime)
        line.Points.emplace_back(0.0, 0.0);
    // Set before the damage and failure checks, so even an undrawn measurement leaves the bottom
    // axis starting at 0.
    FAxes.Bottom.AutoMinimum = false;
    FAxes.Bottom.Minimum = 0.0;
    // A damaged run is drawn nowhere: its values would stretch the axes.
    if (AResult.Damaged) {
        // The (0,0) origin added above is dropped as well.
        line.Points.clear();
        return false;
    }

    // Both helpers append after the possible origin point, so a time line without smoothing starts
    // at (0,0).
    const bool ok = ASpline ? SmoothedPoints(AResult, AModes, line.Points)
                            : SegmentPoints(AResult, AModes, AStats, line.Points);
    if (!ok) {
        line.Points.clear();
        return false;
    }
    // Reached only on success, so a failed measurement leaves the axes as the previous one set
    // them.
    SetAxes(AModes, FTotalDistance, FTotalTime);
    if (AModes.ReflectorLinesShown())
        ReflectorPositions(AResult, FReflectorLines);
    return true;
}

bool TChartDrawing::SegmentPoints(const TLSResult &AResult, const TChartModes &AModes,
                                  const TLSSessionReflectorStats &AStats, std::vector<QPointF> &APoints)
{
    // FSegments is refilled in place on every call.
    if (!FCurves.CalcSegmentValues(AResult, FSegments))
        return false;
    FTotalDistance = FSegments.TotalDistance;
    FTotalTime = FSegments.TotalTime;
    const bool timeAxis = AModes.FXAxisTimeMode;
    APoints.reserve(APoints.size() + FSegments.Segments.size());
    for (std::size_t j = 0; j < FSegments.Segments.size(); ++j) {
        const TSegmentValue &s = FSegments.Segments[j];
        switch (AModes.FGraphMode) {
        case TLSGraphMode::gmTime:
            if (timeAxis) {
                APoints.emplace_back(s.ElapsedTime, s.Distance);
            } else if (AModes.FTimeGraphMode == 0) {
                APoints.emplace_back(s.Distance, s.ElapsedTime);
            } else {
                // A run longer than every run the bests were taken from has
                // no best to be compared with.
                if (j >= AStats.size())
                    return false;
                // In sub-mode 1 the run's elapsed time at the reflector is compared: 12.4 s
                // against a best of 12.1 s plots 0.3. Sub-mode 2 compares the segment's own time
                // with the best time for that segment.
                const double behind = AModes.FTimeGraphMode == 1 ? s.ElapsedTime - AStats[j].MinFinalTime
                                                                 : s.Time - AStats[j].MinSegmentTime;
                APoints.emplace_back(s.Distance, behind);
            }
            break;
        case TLSGraphMode::gmVelocity:
            // The mean velocity belongs to the middle of its segment.
            if (timeAxis)
                APoints.emplace_back(s.ElapsedTime - s.Time / 2.0, s.Velocity);
            else
                APoints.emplace_back(s.Distance - s.Length / 2.0, s.Velocity);
            break;
        case TLSGraphMode::gmAcceleration:
            // Without smoothing, sub-modes 1 and 2 both plot acceleration over speed; there is no
            // difference curve here.
            if (AModes.FAccMode != 0)
                APoints.emplace_back(s.Velocity, s.Acceleration);
            else if (timeAxis)
                APoints.emplace_back(s.ElapsedTime, s.Acceleration);
            else
                APoints.emplace_back(s.Distance, s.Acceleration);
            break;
        }
    }
    return true;
}

bool TChartDrawing::SmoothedPoints(const TLSResult &AResult, const TChartModes &AModes, std::vector<QPointF> &APoints)
{
    // Only as much of the curves as the view draws.
    TSmoothedScope scope = TSmoothedScope::ssTimeVelocity;
    if (AModes.FGraphMode == TLSGraphMode::gmAcceleration)
        scope = AModes.FAccMode == 2 ? TSmoothedScope::ssAll : TSmoothedScope::ssAcceleration;
    if (!FCurves.CalcSmoothedCurves(AResult, FSmoothed, scope))
        return false;
    FTotalDistance = FSmoothed.TotalDistance;
    FTotalTime = FSmoothed.TotalTime;

    switch (AModes.FGraphMode) {
    case TLSGraphMode::gmTime:
        // Always absolute time: the bests are per reflector, not per sample.
        APoints.reserve(APoints.size() + FSmoothed.Time.size());
        for (const TTimeSample &s : FSmoothed.Time)
            APoints.emplace_back(s.X, s.T);
        break;
    case TLSGraphMode::gmVelocity:
        APoints.reserve(APoints.size() + FSmoothed.Velocity.size());
        for (const TVelocitySample &s : FSmoothed.Velocity)
            AddLimited(APoints, s.X, s.V, s.X);
        break;
    case TLSGraphMode::gmAcceleration:
        if (AModes.FAccMode == 2) {
            // Only a failed difference makes the line undrawable. An empty difference still draws
            // an empty line, which the presenter reports separately.
            if (FSmoothed.DifferenceState == TDifferenceState::dsFailed)
                return false;
            // With too few pairs of one sign there is no curve to draw.
            APoints.reserve(APoints.size() + FSmoothed.Difference.size());
            for (const TDifferenceSample &s : FSmoothed.Difference)
                APoints.emplace_back(s.U, s.Value);
            break;
        }
        APoints.reserve(APoints.size() + FSmoothed.Acceleration.size());
        for (const TAccelerationSample &s : FSmoothed.Acceleration)
            AddLimited(APoints, AModes.FAccMode == 0 ? s.X : s.V, s.A, s.X);
        break;
    }
    return true;
}

void TChartDrawing::SetAxes(const TChartModes &AModes, double ATotalDistance, double ATotalTime)
{
    // The bottom axis is fixed from 0 to the run's total, while the left axis grows automatically.
    // For example, with time on X and a run of 84.2 s, the bottom axis spans 0 to 84.2.
    TChartAxis &bottom = FAxes.Bottom;
    TChartAxis &left = FAxes.Left;
    const bool timeMode = AModes.FGraphMode == TLSGraphMode::gmTime;
    left.Title.clear();
    bottom.AutoMinimum = false;
    bottom.AutoMaximum = false;
    bottom.Minimum = 0.0;
    left.AutoMaximum = true;
    if (AModes.FXAxisTimeMode) {
        bottom.Maximum = ATotalTime;
        bottom.Title = Shown(TimeTitle);
    } else {
        bottom.Maximum = ATotalDistance;
        bottom.Title = Shown(DistanceTitle);
    }
    // The titles follow the sub-mode even where smoothing draws absolute time.
    if (timeMode) {
        switch (AModes.FTimeGraphMode) {
        case 1:
            left.Title = Shown(BehindBestTitle);
            break;
        case 2:
            left.Title = Shown(BehindSegmentTitle);
            break;
        default:
            left.Title = Shown(TimeTitle);
            break;
        }
        // With time on X the time view plots distance on Y, so the left title becomes distance
        // whatever the sub-mode.
        if (AModes.FXAxisTimeMode)
            left.Title = Shown(DistanceTitle);
    }
    // Over speed, the range fixed above is overridden and the bottom axis becomes automatic at
    // both ends.
    if (AModes.OverSpeed()) {
        bottom.Title = Shown(SpeedTitle);
        bottom.AutoMaximum = true;
        bottom.AutoMinimum = true;
    }
}

void TChartDrawing::ReflectorPositions(const TLSResult &AResult, std::vector<double> &APositions)
{
    const int segments = AResult.SegmentCount();
    if (AResult.ReflectorCount <= 0)
        return;
    // Reflector distances of 20, 25 and 30 give the positions 0, 20, 45 and 75.
    APositions.reserve(APositions.size() + std::size_t(segments) + 1);
    double x = 0.0;
    APositions.push_back(x);
    for (int j = 0; j < segments; ++j) {
        x += AResult.ReflectorDistances[std::size_t(j)];
        APositions.push_back(x);
    }
}
