#pragma once

#include <QString>

// One axis of the chart as the drawing routines leave it: a fixed range
// from Minimum to Maximum, or an automatic one that follows the lines.
struct TChartAxis
{
    QString Title;
    bool AutoMinimum = true;
    bool AutoMaximum = true;
    double Minimum = 0.0;
    double Maximum = 0.0;

    friend bool operator==(const TChartAxis &, const TChartAxis &) = default;
};

struct TChartAxes
{
    TChartAxis Bottom;
    TChartAxis Left; // always automatic
};
