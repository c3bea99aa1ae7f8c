#pragma once

#include "analysis/DriftModel.h"
#include "analysis/GroupStatistics.h"
#include "storage/SessionConditions.h"
#include "storage/SessionNames.h"
#include "storage/SessionPlan.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;
class QPdfWriter;

// The session report: one document with the session's name and conditions,
// what the summary window shows (the reference and why, the drift model's
// state, the groups with raw and corrected figures, the legend, warnings
// and left-out runs, the per-segment losses, the drift chart), the test
// plan when the session has one, the chart, and a table of every run.
// A table too wide for the page is set in smaller type, down to a limit,
// rather than split. Widget-free: the charts are painted by the caller into
// the rectangles they are given, so the window can hand over its own
// charts, and tests anything.
namespace SessionReport {

struct TContent
{
    QString Session;
    TSessionConditions Conditions;
    // The comparison; its runs (and Runs) must outlive the painting.
    TGroupStatistics Statistics;
    int DriftDegree = 0;
    TDriftModel Drift; // fitted to Statistics when DriftDegree > 0
    const TResultList *Runs = nullptr; // every run, for their table
    TSessionPlan Plan;                 // empty: none
};

// Paints the chart into ARect (device coordinates of the painter).
using TChartPainter = std::function<void(QPainter &APainter, const QRectF &ARect)>;

// A4 portrait, 15 mm margins, 96 dots per inch (the screen's), the title of
// the document.
void SetUpWriter(QPdfWriter &AWriter, const QString &ASession);
// Paints the report with APainter, which is open on a QPdfWriter set up by
// SetUpWriter; tables that do not fit go on to the next page (their header
// repeated), and so does a chart that does not fit below them.
// ADriftChart paints the drift chart; without it there is none.
void Paint(QPainter &APainter, QPdfWriter &AWriter, const TContent &AContent, const TChartPainter &AChart,
           const TChartPainter &ADriftChart = {});
// The whole PDF with a plain painter.
QByteArray Pdf(const TContent &AContent, const TChartPainter &AChart, const TChartPainter &ADriftChart = {});
// The plan as lines of text: the order, the rounds, the reference, the runs
// in order with the next one marked, and where the test stands.
QStringList PlanLines(const TSessionPlan &APlan);

} // namespace SessionReport
