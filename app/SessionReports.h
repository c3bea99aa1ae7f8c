#pragma once

#include "analysis/SessionCsv.h"
#include "base/ErrorDisplay.h"
#include "storage/SessionPlan.h"
#include "view/SessionReport.h"
#include "view/SummaryFm.h"

#include <QObject>
#include <QPointer>

class IDialogService;
class QWidget;
class QCPPainter;
class TChartView;
class TDriftChart;
class TResultListModel;
class TSessionConditions;
class TSessionController;

// What the main window offers beyond its list of runs: the summary window
// of the current session, the session's conditions, the session written out
// as CSV, the chart saved as a picture, and the session report as PDF. It
// reads the list of runs, the current session and the chart and never
// changes them; the window keeps one and hands each menu entry to it.
class TSessionReports : public QObject
{
    Q_OBJECT

public:
    // Every reference must outlive it; AWindow places its windows and owns it.
    TSessionReports(TSessionController &ASessions, TResultListModel &AModel, TChartView &AChart,
                    IDialogService &ADialogs, QWidget *AWindow);
    ~TSessionReports() override;

    // Opens the summary window, or brings the open one to the front.
    void ShowSummary();
    // Edits the current session's conditions in a dialog; "OK" saves them.
    void EditConditions();
    // Asks for a file (proposing the session's name) and its type, and
    // writes the session's table: CSV with the separators chosen (the
    // locale's own at first) or an Excel workbook.
    void ExportCsv();
    // The types the table is offered in, as the save dialog lists them.
    struct TTableType
    {
        const char *Filter; // untranslated
        SessionCsv::TFormat Format;
        bool Xlsx = false;
    };
    static const QList<TTableType> &TableTypes();
    // The CSV type a spreadsheet under the default locale reads.
    static int DefaultTableType();
    // Asks for a PNG or PDF file and saves the chart as it is shown, with
    // the chart's own export.
    void SaveChart();
    // Asks for a PDF file and writes the report: the session's name and
    // conditions, the summary tables and the chart.
    void ExportReport();

    // The file types the chart is saved as, told by the file's suffix; a
    // name without one gets ".png". Raises EAppError for any other suffix.
    enum class TChartFormat { cfPng, cfPdf };
    static TChartFormat ChartFormat(QString &AFileName);

    // The open summary window; null when it is closed.
    TfmSummary *Summary() const { return FSummary.data(); }

    // The current session's conditions; empty without a session. Raises
    // EFileError when the file exists but cannot be read.
    TSessionConditions CurrentConditions() const;
    // The current session's test plan; empty without a session or when it
    // cannot be read.
    TSessionPlan CurrentPlan() const;

public Q_SLOTS:
    // Brings an open summary window in line with the window's list.
    void Refresh();

private:
    // The current session; raises the "choose a session" error without one.
    QString RequireSession() const;
    // The session the question was asked for is still the current one.
    void RequireSame(const QString &ASession) const;
    void WriteTable(const QString &ASession, QString AFileName, int AType);
    void WriteChart(QString AFileName);
    void WriteReport(const QString &ASession, QString AFileName);
    // The summary part of the report: the summary window's reference and
    // drift degree (without the window, its defaults), the comparison, the
    // drift model, the plan and the runs.
    void FillSummary(SessionReport::TContent &AContent) const;
    static void PaintDriftChart(TDriftChart &AChart, QCPPainter &APainter, const QRectF &ARect);

    TSessionController &FSessions;
    TResultListModel &FModel;
    TChartView &FChart;
    QWidget *FWindow;
    IDialogService &FDialogs;
    TErrorDisplay FErrors;
    QPointer<TfmSummary> FSummary;
};
