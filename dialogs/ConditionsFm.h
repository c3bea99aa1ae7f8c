#pragma once

#include "storage/SessionConditions.h"

#include <QDialog>

#include <functional>
#include <memory>

class TfmConditions;
namespace Ui {
class TfmConditions;
}

// Receives the dialog and its modal result (1 "OK", 2 "Отмена", 0 closed
// otherwise); the edited conditions are in ASender->Conditions(). It must not
// keep ASender and must not throw.
using TConditionsCloseProc = std::function<void(TfmConditions *ASender, int AResult)>;

// Edits the conditions of one session. It does not block: Execute opens it
// and returns. "OK" closes it only when the numbers can be read (with "." or
// the locale's separator; the humidity between 0 and 100), otherwise it
// says which field is wrong and stays open.
class TfmConditions : public QDialog
{
    Q_OBJECT

public:
    explicit TfmConditions(QWidget *AParent = nullptr);
    ~TfmConditions() override;

    void Execute(const QString &ASession, const TSessionConditions &AConditions, TConditionsCloseProc AOnClose);
    // The conditions as edited; after "OK" they are valid.
    const TSessionConditions &Conditions() const { return FConditions; }
    int Result() const { return FResult; }

    // The designed form (ConditionsFm.ui): every component by its name.
    const std::unique_ptr<Ui::TfmConditions> ui;

public Q_SLOTS:
    void btOkClick();
    void done(int AResult) override;

private:
    // Reads the fields into FConditions; the message of the first field
    // that cannot be read, empty when all can.
    QString ReadFields();

    TSessionConditions FConditions;
    TConditionsCloseProc FOnClose;
    int FResult = 0;
    bool FClosed = false;
};

// Creates the dialog (parented to AParent), runs Execute, and lets it release
// itself when it has closed. Answers the open dialog.
TfmConditions *DlgConditions(const QString &ASession, const TSessionConditions &AConditions,
                             TConditionsCloseProc AOnClose, QWidget *AParent = nullptr);
