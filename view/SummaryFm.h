#pragma once

#include "analysis/DriftModel.h"
#include "analysis/GroupStatistics.h"
#include "storage/SessionNames.h"

#include <QWidget>

#include <memory>

class TSessionConditions;
class TSegmentLossModel;
class TGroupSummaryModel;
namespace Ui {
class TfmSummary;
}

// The window "Сводка сессии": the session's name and conditions, the groups
// of shown runs compared with the reference (the group the user marks, else
// the best mean, which the window says), raw figures and, with a drift
// model, corrected ones beside them; a line that says which p is shown and
// what bold means; warnings and the runs left out with the reason; the
// per-segment losses to the reference; and a chart of every run's time
// against its finish time with the fitted drift. The drift degree is 0
// (none), 1 or 2; it becomes 1 when a reference is marked, until the user
// picks one. It shows what Refresh gave it last; the main window refreshes
// it after every change of its list. Ctrl+C copies the selected cells of
// either table as tab-separated text.
class TfmSummary : public QWidget
{
    Q_OBJECT

public:
    static QString Caption();

    explicit TfmSummary(QWidget *AParent = nullptr);
    ~TfmSummary() override;

    // AList must stay alive until the next Refresh: the choices of the
    // reference and the drift work on it. APlanReference: the reference of
    // the session's plan, marked when a session is first shown.
    void Refresh(const QString &ASession, const TSessionConditions &AConditions, const TResultList &AList,
                 const QString &APlanReference = QString());
    // The marked reference (empty: the best mean) and the drift degree.
    QString MarkedReference() const { return FReference; }
    int DriftDegree() const { return FDegree; }
    void SetMarkedReference(const QString &AGroup);
    void SetDriftDegree(int ADegree);

    // What the window shows now.
    const TGroupStatistics &Statistics() const { return FStats; }
    // Fitted only for a degree above 0.
    const TDriftModel *Drift() const { return FDegree > 0 ? &FDrift : nullptr; }

    // The text Ctrl+C puts on the clipboard for the table that has the focus
    // (the summary table when neither has).
    QString SelectionText() const;
    void CopySelection() const;

    TGroupSummaryModel *SummaryModel() const { return FSummaryModel; }
    TSegmentLossModel *SegmentModel() const { return FSegmentModel; }

    // The designed form (SummaryFm.ui): every component by its name.
    const std::unique_ptr<Ui::TfmSummary> ui;

private:
    void Recalc();
    void FillReferences();

    TGroupSummaryModel *FSummaryModel = nullptr; // owned by the window
    TSegmentLossModel *FSegmentModel = nullptr;  // owned by the window
    const TResultList *FList = nullptr;
    QString FSession;
    bool FShown = false;         // a session was shown
    QString FReference;
    int FDegree = 0;
    bool FDegreeChosen = false;  // the user picked the degree
    TGroupStatistics FStats;
    TDriftModel FDrift;
};
