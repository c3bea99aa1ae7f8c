#pragma once

#include <qcustomplot.h>

class TDriftModel;
class TGroupStatistics;

// A small chart to judge the drift correction by eye: every compared run's
// time against its finish time, one colour per group, the reference's runs
// as larger black diamonds, and, where a drift model with a drift was
// fitted, the reference's fitted time over the session (its adjusted mean
// plus the drift). Runs without a finish time are left out and counted in
// the title.
class TDriftChart : public QCustomPlot
{
    Q_OBJECT

public:
    explicit TDriftChart(QWidget *AParent = nullptr);

    // ADrift: the model fitted to AStats, or null.
    void SetData(const TGroupStatistics &AStats, const TDriftModel *ADrift);
    // Points on the chart (runs with a finish time) and whether the drift
    // line is drawn, for tests.
    int PointCount() const { return FPoints; }
    bool HasDriftLine() const { return FDriftLine; }

    // One colour per group, by its place in the comparison.
    static QColor GroupColor(int AIndex);

private:
    QCPTextElement *FTitle = nullptr;
    int FPoints = 0;
    bool FDriftLine = false;
};
