#pragma once

#include "storage/SessionPlan.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfmTestPlan;
}

// Sets up the test plan of a session: the skis (one a line), an optional
// reference, the number of rounds and the order, with the runs' order shown
// as it is typed. "OK" closes it with Accepted only for a plan that can be
// followed (else it says why and stays open); "Удалить план" closes it with
// ClearResult. It does not block: the caller opens it and reads Plan() when
// it has finished.
class TfmTestPlan : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ClearResult = 2;

    explicit TfmTestPlan(QWidget *AParent = nullptr);
    ~TfmTestPlan() override;

    // The plan in use, into the fields.
    void SetPlan(const TSessionPlan &APlan);
    // The plan as the fields hold it. It keeps the position of the plan
    // given to SetPlan when only the position could differ, else starts at
    // the first run.
    TSessionPlan Plan() const;

    // The designed form (TestPlanFm.ui): every component by its name.
    const std::unique_ptr<Ui::TfmTestPlan> ui;

public Q_SLOTS:
    void btOkClick();

private:
    void UpdatePreview();

    TSessionPlan FOriginal;
};
