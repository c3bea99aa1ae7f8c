#pragma once

#include "analysis/SkiSummary.h"
#include "storage/SessionConditions.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;
class QPdfWriter;

// The session report: one document with the session's name and conditions,
// the summary of its groups (the table and the legend of the summary
// window), the chart, and the per-segment losses. Widget-free: the chart is
// painted by the caller into the rectangle it is given, so the window can
// hand over its own chart, and tests anything.
namespace SessionReport {

struct TContent
{
    QString Session;
    TSessionConditions Conditions;
    TSkiSummary Summary;
};

// Paints the chart into ARect (device coordinates of the painter).
using TChartPainter = std::function<void(QPainter &APainter, const QRectF &ARect)>;

// A4 portrait, 15 mm margins, 96 dots per inch (the screen's), the title of
// the document.
void SetUpWriter(QPdfWriter &AWriter, const QString &ASession);
// Paints the report with APainter, which is open on a QPdfWriter set up by
// SetUpWriter; tables that do not fit go on to the next page (their header
// repeated), and so does a chart that does not fit below them.
void Paint(QPainter &APainter, QPdfWriter &AWriter, const TContent &AContent, const TChartPainter &AChart);
// The whole PDF with a plain painter.
QByteArray Pdf(const TContent &AContent, const TChartPainter &AChart);

} // namespace SessionReport
