/*
 * Edits a session's conditions in a dialog that does not block. Execute copies the conditions into
 * the fields and opens the window. OK runs ReadFields, which either shows the first bad field in
 * lError and keeps the window open, or replaces FConditions and accepts. Every close passes
 * through done, which settles FResult and hands the dialog and result to the close procedure once;
 * DlgConditions makes a self-deleting dialog and starts it.
 */
#include "dialogs/ConditionsFm.h"

#include "dialogs/TouchStyle.h"

#include "base/CloseOnce.h"

#include "base/NumberText.h"
#include "base/IDialogService.h"
#include "storage/ValueText.h"
#include "ui_ConditionsFm.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <memory>

namespace {

QString NumberField(const std::optional<double> &AValue)
{
    return AValue ? LocaleNumberText(*AValue, 3, true) : QString();
}

// Empty is "not noted"; anything else must be a number.
bool ReadNumberField(const QLineEdit *AEdit, std::optional<double> &AValue)
{
    const QString text = AEdit->text().trimmed();
    // Cleared before parsing, so a failed read also leaves no value.
    AValue.reset();
    if (text.isEmpty())
        return true;
    double v = 0.0;
    if (!TValueText::TryReadNumber(text, v))
        return false;
    AValue = v;
    return true;
}

} // namespace

TfmConditions::TfmConditions(QWidget *AParent)
    : QDialog(AParent), ui(std::make_unique<Ui::TfmConditions>())
{
    ui->setupUi(this);
    // Typed on the slope, with gloves: large text and fields.
    ApplyTouchStyle(this);
    // One text for each caption, shared with the report and the CSV; shown
    // in the interface's language.
    const auto caption = [](const QString &ACaption) {
        return QCoreApplication::translate("SessionConditions", ACaption.toUtf8().constData());
    };
    ui->lDate->setText(caption(TSessionConditions::DateCaption));
    ui->lAirTemperature->setText(caption(TSessionConditions::AirTemperatureCaption));
    ui->lSnowTemperature->setText(caption(TSessionConditions::SnowTemperatureCaption));
    ui->lHumidity->setText(caption(TSessionConditions::HumidityCaption));
    ui->lSnowType->setText(caption(TSessionConditions::SnowTypeCaption));
    ui->lTrack->setText(caption(TSessionConditions::TrackCaption));
    ui->lNote->setText(caption(TSessionConditions::NoteCaption));
    ui->lError->hide();
    connect(ui->chkDate, &QCheckBox::toggled, ui->eDate, &QWidget::setEnabled);
    connect(ui->btOk, &QPushButton::clicked, this, &TfmConditions::btOkClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmConditions::~TfmConditions() = default;

void TfmConditions::Execute(const QString &ASession, const TSessionConditions &AConditions,
                            TConditionsCloseProc AOnClose)
{
    FConditions = AConditions;
    FOnClose = std::move(AOnClose);
    // Resetting FResult and FClosed lets the same dialog be run again and report again.
    FResult = mrNone;
    FClosed = false;
    setWindowTitle(QCoreApplication::translate("ConditionsFm", "Условия: %1").arg(ASession));
    ui->chkDate->setChecked(AConditions.Date.isValid());
    ui->eDate->setEnabled(AConditions.Date.isValid());
    // Without a valid date the box is off and the editor starts at today, ready in case the user
    // turns it on.
    ui->eDate->setDate(AConditions.Date.isValid() ? AConditions.Date : QDate::currentDate());
    ui->eAirTemperature->setText(NumberField(AConditions.AirTemperature));
    ui->eSnowTemperature->setText(NumberField(AConditions.SnowTemperature));
    ui->eHumidity->setText(NumberField(AConditions.Humidity));
    ui->eSnowType->setText(AConditions.SnowType);
    ui->eTrack->setText(AConditions.Track);
    ui->eNote->setText(AConditions.Note);
    // Values the file holds but that could not be read are replaced by what
    // the fields hold when "OK" is pressed; the user is told beforehand.
    ui->lError->setVisible(!AConditions.Unreadable.isEmpty());
    ui->lError->setText(AConditions.Unreadable.isEmpty()
                        ? QString()
                        : QCoreApplication::translate("ConditionsFm", "В файле условий не прочитаны значения: %1. "
                                         "При сохранении они будут заменены.")
                              .arg(AConditions.Unreadable.join(QStringLiteral(", "))));
    // open() shows the dialog modal to its window and returns at once; the result arrives later
    // through done.
    open();
}

QString TfmConditions::ReadFields()
{
    // Built from a default record, so on success FConditions holds only what the form shows, and
    // whatever else the previous record carried is dropped.
    TSessionConditions c;
    c.Date = ui->chkDate->isChecked() ? ui->eDate->date() : QDate();
    const struct
    {
        QLineEdit *edit;
        std::optional<double> *value;
        const QString &caption;
    } numbers[] = {{ui->eAirTemperature, &c.AirTemperature, TSessionConditions::AirTemperatureCaption},
                   {ui->eSnowTemperature, &c.SnowTemperature, TSessionConditions::SnowTemperatureCaption},
                   {ui->eHumidity, &c.Humidity, TSessionConditions::HumidityCaption}};
    // Stops at the first field that is not a number and focuses it; c is then thrown away, leaving
    // FConditions untouched.
    for (const auto &n : numbers) {
        if (!ReadNumberField(n.edit, *n.value)) {
            n.edit->setFocus();
            return QCoreApplication::translate("ConditionsFm", "Не число: %1 «%2»").arg(n.caption, n.edit->text());
        }
    }
    // Both bounds are allowed: 0 and 100 pass, 100.5 is refused.
    if (c.Humidity && (*c.Humidity < 0.0 || *c.Humidity > 100.0)) {
        ui->eHumidity->setFocus();
        return QCoreApplication::translate("ConditionsFm", "Влажность должна быть от 0 до 100 %");
    }
    c.SnowType = ui->eSnowType->text().trimmed();
    c.Track = ui->eTrack->text().trimmed();
    c.Note = ui->eNote->text().trimmed();
    FConditions = c;
    return QString();
}

void TfmConditions::btOkClick()
{
    const QString error = ReadFields();
    if (!error.isEmpty()) {
        ui->lError->setText(error);
        ui->lError->show();
        return;
    }
    // Set before accept so that done keeps mrOk rather than recomputing it.
    FResult = mrOk;
    accept();
}

void TfmConditions::done(int AResult)
{
    // A rejection, such as Cancel or Escape, gives mrCancel; any other close that did not come
    // from OK gives mrNone.
    if (FResult != mrOk)
        FResult = AResult == QDialog::Rejected ? mrCancel : mrNone;
    QDialog::done(AResult);
    // The handler follows the base done, which hides the window; FClosed keeps a second done from
    // calling it again.
    if (FClosed)
        return;
    FClosed = true;
    RunCloseOnce(FOnClose, "Conditions dialog close procedure", this, FResult);
}

TfmConditions *DlgConditions(const QString &ASession, const TSessionConditions &AConditions,
                             TConditionsCloseProc AOnClose, QWidget *AParent)
{
    auto dlg = std::make_unique<TfmConditions>(AParent);
    // Held by unique_ptr until Execute returns, so a throw there deletes it; afterwards
    // WA_DeleteOnClose deletes it once it is closed.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->Execute(ASession, AConditions, std::move(AOnClose));
    return dlg.release();
}
