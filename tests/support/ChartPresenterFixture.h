#pragma once

#include "ControllerFixture.h"
#include "DeviceRun.h"

#include "view/ChartPresenter.h"
#include "view/ChartView.h"

#include <QCoreApplication>

// The controllers without a window, with the chart the window shows them
// in: an offscreen chart view and its presenter on the list model.
struct TChartPresenterFixture : TControllerFixture
{
    TChartView chart;
    TChartPresenter presenter{model, chart, errors};

    TChartPresenterFixture() { chart.resize(900, 560); }

    ~TChartPresenterFixture()
    {
        // The runs' lines belong to the chart: they go first, as in the window.
        runs.reset();
        model.Clear();
    }

    // The queued replot done, as after a pass of the event loop.
    static void Settle() { QCoreApplication::processEvents(); }

    // A whole run through the device, connecting first.
    void Run(const QList<int> &APassesMs)
    {
        if (!link)
            ConnectAndSettle();
        QVERIFY(link);
        RunThroughDevice(*runs, *link, APassesMs);
    }
};
