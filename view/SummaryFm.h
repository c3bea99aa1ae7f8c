#pragma once

#include "storage/SessionNames.h"

#include <QWidget>

#include <memory>

class TSessionConditions;
class TSegmentLossModel;
class TSummaryTableModel;
namespace Ui {
class TfmSummary;
}

// The window "Сводка сессии": the session's name and conditions, the groups
// of shown runs compared with the best one, a line that says what the bold
// mark means, and the per-segment losses to the best group. It shows what
// Refresh gave it last; the main window refreshes it after every change of
// its list. Ctrl+C copies the selected cells of either table as
// tab-separated text.
class TfmSummary : public QWidget
{
    Q_OBJECT

public:
    static QString Caption();

    explicit TfmSummary(QWidget *AParent = nullptr);
    ~TfmSummary() override;

    void Refresh(const QString &ASession, const TSessionConditions &AConditions, const TResultList &AList);
    // The text Ctrl+C puts on the clipboard for the table that has the focus
    // (the summary table when neither has).
    QString SelectionText() const;
    void CopySelection() const;

    TSummaryTableModel *SummaryModel() const { return FSummaryModel; }
    TSegmentLossModel *SegmentModel() const { return FSegmentModel; }

    // The designed form (SummaryFm.ui): every component by its name.
    const std::unique_ptr<Ui::TfmSummary> ui;

private:
    TSummaryTableModel *FSummaryModel = nullptr; // owned by the window
    TSegmentLossModel *FSegmentModel = nullptr;  // owned by the window
};
