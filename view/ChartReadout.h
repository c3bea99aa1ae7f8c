#pragma once

#include "storage/ColorText.h"
#include "view/ChartModes.h"

#include <QPointF>
#include <QString>

#include <vector>

class TLSResult;
struct TChartSceneLine;

// One line's value under the read-out's cursor.
struct TChartReadoutRow
{
    const TLSResult *Result = nullptr;
    QString Name;
    TAlphaColor Color = 0;
    double Value = 0.0;
};

// What the read-out shows at a position of the bottom axis: the value of
// every shown line there (or of one chosen line), with the texts to show.
// Widget-free, so that it is worked out and tested apart from the chart.
class TChartReadout
{
public:
    // The value of a line (points in drawing order, NaN Y a gap) at AX:
    // linear between the two points of the first segment, in drawing order,
    // whose ends lie on both sides of AX (or on it); NaN where no segment
    // spans AX.
    static double ValueAt(const std::vector<QPointF> &APoints, double AX);

    // A row for every shown, drawn line with a value at AX, in the lines'
    // order; only AOnly's when it is given and shown.
    static std::vector<TChartReadoutRow> Rows(const std::vector<TChartSceneLine> &ALines, double AX,
                                              const TLSResult *AOnly = nullptr);

    // "25.0 м", "3.52 с", "5.10 м/с": the cursor's position with the
    // bottom axis' unit.
    static QString Heading(const TChartModes &AModes, double AX);
    // "name: 3.456 с": a row with the left axis' unit.
    static QString RowText(const TChartModes &AModes, const TChartReadoutRow &ARow);
};
