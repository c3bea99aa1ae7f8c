#pragma once

#include <QPointF>
#include <QString>

#include <vector>

// The chart line that shows one measurement. The record that owns it
// destroys it; the implementation detaches the line from its chart first.
class IChartSeries
{
public:
    virtual ~IChartSeries() = default;
    // Shows or hides the line; a hidden line keeps its points.
    virtual void SetVisible(bool AVisible) = 0;
    virtual bool Visible() const = 0;
    virtual void SetTitle(const QString &ATitle) = 0;
    virtual QString Title() const = 0;
    // Replaces the points, joined in the given order; a point whose Y is
    // NaN is a gap in the line.
    virtual void SetPoints(const std::vector<QPointF> &APoints) = 0;
};
