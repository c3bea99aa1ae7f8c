#pragma once

#include "analysis/MotionCurves.h"
#include "analysis/ReflectorStat.h"
#include "view/ChartAxes.h"
#include "view/ChartModes.h"

#include <QPointF>
#include <QString>

#include <vector>

class TLSResult;

// The line of one measurement: its title and its points in drawing order
// (never sorted by X). A point whose Y is NaN is a gap in the line.
struct TChartLine
{
    QString Title;
    std::vector<QPointF> Points;
};

// What the chart draws for each measurement, as the chart's drawing routine
// works through it: the line's title and points in the selected mode, then
// the axes' titles and ranges, then the reflector positions. The axes and
// the reflector positions are the chart's own: the last measurement drawn
// leaves them. One object serves every redraw and keeps its buffers.
class TChartDrawing
{
public:
    // Velocities and accelerations of this magnitude or more are gaps.
    static constexpr double NullLimit = 30.0;

    static const QString DistanceTitle;    // "Расстояние, м"
    static const QString TimeTitle;        // "Время, с"
    static const QString SpeedTitle;       // "Скорость, м/с"
    static const QString BehindBestTitle;  // "Время от мин., с"
    static const QString BehindSegmentTitle; // "Время от мин. на уч., c" (a Latin c)
    static const QString UnnamedTitle;     // "Измер. №", followed by the series' number

    TChartDrawing();
    ~TChartDrawing();
    TChartDrawing(const TChartDrawing &) = delete;
    TChartDrawing &operator=(const TChartDrawing &) = delete;

    // Draws one measurement into Line(): smoothed curves when ASpline, else
    // segment values; the relative-time views subtract the session's bests
    // AStats. ASeriesNumber is the number of measurement lines on the
    // chart, the title of an unnamed measurement. False when the
    // measurement cannot be drawn in this view, or is damaged: its line is
    // then empty,
    // and the axes keep what the previous measurement left (the bottom axis
    // starting at 0) and there are no reflector lines.
    bool DrawResult(const TLSResult &AResult, bool ASpline, const TChartModes &AModes,
                    const TLSSessionReflectorStats &AStats, int ASeriesNumber);

    // The line of the measurement drawn last; its buffer is reused.
    const TChartLine &Line() const { return FLine; }

    const TChartAxes &Axes() const { return FAxes; }
    // X positions of the dashed reflector lines; empty when there are none.
    const std::vector<double> &ReflectorLines() const { return FReflectorLines; }
    // The length and the time of the measurement whose line DrawResult drew
    // last, when it answered true.
    double LineTotalDistance() const { return FTotalDistance; }
    double LineTotalTime() const { return FTotalTime; }

    // The positions of a measurement's reflectors along the track: 0, then
    // the end of every segment, summed as the segment values sum them (so
    // the last one meets the end of its lines); appended to APositions.
    // None without reflectors.
    static void ReflectorPositions(const TLSResult &AResult, std::vector<double> &APositions);

private:
    bool SegmentPoints(const TLSResult &AResult, const TChartModes &AModes, const TLSSessionReflectorStats &AStats,
                       std::vector<QPointF> &APoints);
    bool SmoothedPoints(const TLSResult &AResult, const TChartModes &AModes, std::vector<QPointF> &APoints);
    void SetAxes(const TChartModes &AModes, double ATotalDistance, double ATotalTime);

    TMotionCurves FCurves;
    TSegmentValues FSegments;
    TSmoothedCurves FSmoothed;
    double FTotalDistance = 0.0;
    double FTotalTime = 0.0;
    TChartLine FLine;
    TChartAxes FAxes;
    std::vector<double> FReflectorLines;
};
