#include "dialogs/ConditionsFm.h"

#include "base/Named.h"
#include "base/NumberText.h"
#include "base/IDialogService.h"
#include "storage/ValueText.h"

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
    : QDialog(AParent)
{
    setObjectName(QStringLiteral("fmConditions"));
    auto *outer = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    outer->addLayout(form);

    auto *dateRow = new QHBoxLayout;
    chkDate = Named(new QCheckBox(QStringLiteral("указана"), this), "chkDate");
    eDate = Named(new QDateEdit(this), "eDate");
    eDate->setCalendarPopup(true);
    eDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dateRow->addWidget(eDate, 1);
    dateRow->addWidget(chkDate);
    form->addRow(TSessionConditions::DateCaption, dateRow);
    connect(chkDate, &QCheckBox::toggled, eDate, &QWidget::setEnabled);

    const auto line = [this, form](const char *AName, const QString &ACaption) {
        auto *e = Named(new QLineEdit(this), AName);
        form->addRow(ACaption, e);
        return e;
    };
    eAirTemperature = line("eAirTemperature", TSessionConditions::AirTemperatureCaption);
    eSnowTemperature = line("eSnowTemperature", TSessionConditions::SnowTemperatureCaption);
    eHumidity = line("eHumidity", TSessionConditions::HumidityCaption);
    for (QLineEdit *e : {eAirTemperature, eSnowTemperature, eHumidity})
        e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    eSnowType = line("eSnowType", TSessionConditions::SnowTypeCaption);
    eTrack = line("eTrack", TSessionConditions::TrackCaption);
    eNote = line("eNote", TSessionConditions::NoteCaption);

    lError = Named(new QLabel(this), "lError");
    lError->setStyleSheet(QStringLiteral("color: #B22222;"));
    lError->setWordWrap(true);
    lError->hide();
    outer->addWidget(lError);

    auto *buttons = new QHBoxLayout;
    btOk = Named(new QPushButton(QStringLiteral("OK"), this), "btOk");
    btCancel = Named(new QPushButton(QStringLiteral("Отмена"), this), "btCancel");
    btOk->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    outer->addLayout(buttons);
    connect(btOk, &QPushButton::clicked, this, &TfmConditions::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumWidth(480);
}

TfmConditions::~TfmConditions() = default;

void TfmConditions::Execute(const QString &ASession, const TSessionConditions &AConditions,
                            TConditionsCloseProc AOnClose)
{
    FConditions = AConditions;
    FOnClose = std::move(AOnClose);
    FResult = mrNone;
    FClosed = false;
    setWindowTitle(QStringLiteral("Условия: %1").arg(ASession));
    chkDate->setChecked(AConditions.Date.isValid());
    eDate->setEnabled(AConditions.Date.isValid());
    eDate->setDate(AConditions.Date.isValid() ? AConditions.Date : QDate::currentDate());
    eAirTemperature->setText(NumberField(AConditions.AirTemperature));
    eSnowTemperature->setText(NumberField(AConditions.SnowTemperature));
    eHumidity->setText(NumberField(AConditions.Humidity));
    eSnowType->setText(AConditions.SnowType);
    eTrack->setText(AConditions.Track);
    eNote->setText(AConditions.Note);
    // Values the file holds but that could not be read are replaced by what
    // the fields hold when "OK" is pressed; the user is told beforehand.
    lError->setVisible(!AConditions.Unreadable.isEmpty());
    lError->setText(AConditions.Unreadable.isEmpty()
                        ? QString()
                        : QStringLiteral("В файле условий не прочитаны значения: %1. "
                                         "При сохранении они будут заменены.")
                              .arg(AConditions.Unreadable.join(QStringLiteral(", "))));
    open();
}

QString TfmConditions::ReadFields()
{
    TSessionConditions c;
    c.Date = chkDate->isChecked() ? eDate->date() : QDate();
    const struct
    {
        QLineEdit *edit;
        std::optional<double> *value;
        const QString &caption;
    } numbers[] = {{eAirTemperature, &c.AirTemperature, TSessionConditions::AirTemperatureCaption},
                   {eSnowTemperature, &c.SnowTemperature, TSessionConditions::SnowTemperatureCaption},
                   {eHumidity, &c.Humidity, TSessionConditions::HumidityCaption}};
    for (const auto &n : numbers) {
        if (!ReadNumberField(n.edit, *n.value)) {
            n.edit->setFocus();
            return QStringLiteral("Не число: %1 «%2»").arg(n.caption, n.edit->text());
        }
    }
    if (c.Humidity && (*c.Humidity < 0.0 || *c.Humidity > 100.0)) {
        eHumidity->setFocus();
        return QStringLiteral("Влажность должна быть от 0 до 100 %");
    }
    c.SnowType = eSnowType->text().trimmed();
    c.Track = eTrack->text().trimmed();
    c.Note = eNote->text().trimmed();
    FConditions = c;
    return QString();
}

void TfmConditions::btOkClick()
{
    const QString error = ReadFields();
    if (!error.isEmpty()) {
        lError->setText(error);
        lError->show();
        return;
    }
    FResult = mrOk;
    accept();
}

void TfmConditions::done(int AResult)
{
    if (FResult != mrOk)
        FResult = AResult == QDialog::Rejected ? mrCancel : mrNone;
    QDialog::done(AResult);
    if (FClosed)
        return;
    FClosed = true;
    if (!FOnClose)
        return;
    const TConditionsCloseProc proc = std::move(FOnClose);
    FOnClose = nullptr;
    try {
        proc(this, FResult);
    } catch (const std::exception &e) {
        // Nothing may reach the event loop.
        qCritical("Conditions dialog close procedure: %s", e.what());
    } catch (...) {
        qCritical("Conditions dialog close procedure: unknown error");
    }
}

TfmConditions *DlgConditions(const QString &ASession, const TSessionConditions &AConditions,
                             TConditionsCloseProc AOnClose, QWidget *AParent)
{
    auto dlg = std::make_unique<TfmConditions>(AParent);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->Execute(ASession, AConditions, std::move(AOnClose));
    return dlg.release();
}
