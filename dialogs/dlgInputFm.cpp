/*
 * A small non-blocking input dialog and helpers that open it for common sets of rows. Each helper
 * fills a params record and calls DlgInput, which creates a dialog that deletes itself on close,
 * then runs Execute. Execute stores the caption, the row set, the params and the callback, fills
 * and sizes the rows, and opens the dialog. Every way of closing passes through done: its first
 * call copies the fields into FParams and then passes FResult to the close procedure, and later
 * calls do neither.
 */
#include "dialogs/dlgInputFm.h"

#include "dialogs/TouchStyle.h"

#include "base/CloseOnce.h"

#include "base/Rounding.h"
#include "dialogs/ColorComboBox.h"
#include "base/IDialogService.h"
#include "ui_dlgInputFm.h"

#include <QtDebug>

#include <algorithm>
#include <exception>
#include <memory>

TfmDlgInput::TfmDlgInput(QWidget *AParent)
    : QDialog(AParent), ui(std::make_unique<Ui::TfmDlgInput>())
{
    ui->setupUi(this);
    // Called after setupUi so that the enlarged sizes reach the designed widgets too.
    ApplyTouchStyle(this);
    connect(ui->btOk, &QPushButton::clicked, this, &TfmDlgInput::btOkClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &TfmDlgInput::btCancelClick);
}

TfmDlgInput::~TfmDlgInput() = default;

void TfmDlgInput::Execute(const QString &ACaption, TDlgInputValueSet AInputValueSet, const TfmDlgInputParams &AParams,
                          TDlgInputCloseDialogProc ACloseDialogProc)
{
    // Stays mrNone unless a button sets it, so closing with the close box reports 0 to the
    // procedure.
    FResult = mrNone;
    FClosed = false;
    FCloseFunc = std::move(ACloseDialogProc);
    FInputValueSet = AInputValueSet;
    FParams = AParams;
    FCaption = ACaption;
    FillAndSize();
    // open() returns at once; the result arrives only through the close procedure.
    open();
}

void TfmDlgInput::FillAndSize()
{
    setWindowTitle(FCaption);
    ui->lCaption->setText(FCaption);
    // The caption shows only as the window title.
    ui->pnlCaption->setVisible(false);

    ui->lString->setText(FParams.StringValueLabel);
    ui->eString->setText(FParams.StringValue);
    ui->lNumber->setText(FParams.NumericValueLabel);
    // The field holds whole numbers; a value outside its range is clamped,
    // one that is no number raises.
    ui->eNumber->setValue(RoundHalfEven(std::clamp(FParams.NumericValue, double(ui->eNumber->minimum()),
                                               double(ui->eNumber->maximum()))));
    ui->chkBool->setText(FParams.BoolValueLabel);
    ui->chkBool->setChecked(FParams.BoolValue);
    ui->lColor->setText(FParams.ColorValueLabel);
    ui->cbColor->SetColor(FParams.ColorValue);

    struct TRow
    {
        QWidget *row;
        TDlgInputValue value;
    };
    // The rows are listed in their top-to-bottom order, so the visible ones stack in this order.
    const TRow rows[] = {{ui->flString, dvString}, {ui->flNumber, dvNumeric}, {ui->flBool, dvBool}, {ui->flColor, dvColor}};
    // Hidden rows take no space: the visible ones stack from the top.
    int bottom = 0;
    int height = DesignedHeight;
    for (const TRow &r : rows) {
        const bool shown = FInputValueSet.Contains(r.value);
        r.row->setVisible(shown);
        if (!shown)
            continue;
        bottom += r.row->height();
        // The caption panel's height counts although it is hidden.
        height = RoundHalfEven(double(ui->flBottom->height()) + ui->pnlCaption->height() + bottom + 10);
    }
    setFixedSize(DesignedWidth, height);
}

void TfmDlgInput::btOkClick()
{
    // FResult is set before accept(), so done hands the procedure 1 rather than 0.
    FResult = mrOk;
    accept();
}

void TfmDlgInput::btCancelClick()
{
    FResult = mrCancel;
    reject();
}

void TfmDlgInput::done(int AResult)
{
    // done can be reached again after the dialog has closed; FClosed limits the copy and the
    // callback to the first call.
    const bool first = !FClosed;
    FClosed = true;
    if (first) {
        // The fields are read on every kind of close, so Params() also holds what was typed when
        // the dialog was cancelled.
        FParams.StringValue = ui->eString->text();
        FParams.NumericValue = ui->eNumber->value();
        FParams.BoolValue = ui->chkBool->isChecked();
        FParams.ColorValue = ui->cbColor->Color();
    }
    QDialog::done(AResult);
    if (first)
        FormClose();
}

void TfmDlgInput::FormClose()
{
    // The procedure gets FResult (0, 1 or 2), not the QDialog result code passed to done.
    RunCloseOnce(FCloseFunc, "Input dialog close procedure", this, FResult);
}

TfmDlgInput *DlgInput(const QString &ACaption, TDlgInputValueSet AInputValueSet, const TfmDlgInputParams &AParams,
                      TDlgInputCloseDialogProc ACloseDialogProc, QWidget *AParent)
{
    // The unique_ptr deletes the dialog if Execute throws; ownership is let go only after a
    // successful open.
    auto dlg = std::make_unique<TfmDlgInput>(AParent);
    // The caller must not keep the returned pointer beyond the close procedure's call.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->Execute(ACaption, AInputValueSet, AParams, std::move(ACloseDialogProc));
    // Open now: it releases itself when it closes.
    return dlg.release();
}

TfmDlgInput *DlgInputString(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                            TDlgInputCloseDialogProc ACloseDialogProc, QWidget *AParent)
{
    TfmDlgInputParams p;
    p.StringValueLabel = AStringLabel;
    p.StringValue = AStringValue;
    // The set holds only the text row, so the form shrinks to that one row.
    return DlgInput(ACaption, {dvString}, p, std::move(ACloseDialogProc), AParent);
}

TfmDlgInput *DlgInputStringBool(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                                const QString &ABoolLabel, bool ABoolValue, TDlgInputCloseDialogProc ACloseDialogProc,
                                QWidget *AParent)
{
    TfmDlgInputParams p;
    p.StringValueLabel = AStringLabel;
    p.StringValue = AStringValue;
    p.BoolValueLabel = ABoolLabel;
    p.BoolValue = ABoolValue;
    return DlgInput(ACaption, {dvString, dvBool}, p, std::move(ACloseDialogProc), AParent);
}

TfmDlgInput *DlgInputStringColor(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                                 const QString &AColorLabel, TAlphaColor AColorValue,
                                 TDlgInputCloseDialogProc ACloseDialogProc, QWidget *AParent)
{
    TfmDlgInputParams p;
    p.StringValueLabel = AStringLabel;
    p.StringValue = AStringValue;
    p.ColorValueLabel = AColorLabel;
    p.ColorValue = AColorValue;
    return DlgInput(ACaption, {dvString, dvColor}, p, std::move(ACloseDialogProc), AParent);
}
