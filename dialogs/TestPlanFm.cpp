/*
 * A dialog for a session's test plan: the constructor fills the order list and connects every
 * field to UpdatePreview, which rebuilds the plan through Plan() on each edit and shows either its
 * run order or the reason it cannot be followed. SetPlan loads a plan into the fields and keeps it
 * as FOriginal, so Plan() can carry its position over. "OK" checks the plan again before
 * accepting, and "Удалить план" closes with ClearResult.
 */
#include "dialogs/TestPlanFm.h"

#include "analysis/TestPlan.h"
#include "ui_TestPlanFm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

TfmTestPlan::TfmTestPlan(QWidget *AParent) : QDialog(AParent), ui(std::make_unique<Ui::TfmTestPlan>())
{
    ui->setupUi(this);
    // Set up on the slope, with gloves: large text and fields.
    QFont f = font();
    f.setPointSize(13);
    setFont(f);
    // Each entry carries its TPlanOrder value as item data; SetPlan and Plan() look entries up by
    // that data, not by their index, so the list order may change freely.
    ui->cbOrder->addItem(tr("Круги: A B C, A B C …"), int(TPlanOrder::poRounds));
    ui->cbOrder->addItem(tr("Зеркально: A B C, C B A …"), int(TPlanOrder::poMirrored));
    ui->cbOrder->addItem(tr("Эталон между: Э A B Э C D Э …"), int(TPlanOrder::poReferenceBetween));
    connect(ui->eSkis, &QPlainTextEdit::textChanged, this, &TfmTestPlan::UpdatePreview);
    connect(ui->eReference, &QLineEdit::textChanged, this, &TfmTestPlan::UpdatePreview);
    connect(ui->eRounds, &QSpinBox::valueChanged, this, &TfmTestPlan::UpdatePreview);
    connect(ui->eBetween, &QSpinBox::valueChanged, this, &TfmTestPlan::UpdatePreview);
    connect(ui->cbOrder, &QComboBox::currentIndexChanged, this, &TfmTestPlan::UpdatePreview);
    connect(ui->btOk, &QPushButton::clicked, this, &TfmTestPlan::btOkClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btClear, &QPushButton::clicked, this, [this] { done(ClearResult); });
    // Fills the preview for the empty fields before any plan is set.
    UpdatePreview();
}

TfmTestPlan::~TfmTestPlan() = default;

void TfmTestPlan::SetPlan(const TSessionPlan &APlan)
{
    FOriginal = APlan;
    ui->eSkis->setPlainText(APlan.Skis.join(QLatin1Char('\n')));
    ui->eReference->setText(APlan.Reference);
    ui->eRounds->setValue(APlan.Rounds);
    ui->eBetween->setValue(APlan.Between);
    // findData answers -1 for an order that is not in the list; std::max turns that into the first
    // entry, the rounds order.
    ui->cbOrder->setCurrentIndex(std::max(0, ui->cbOrder->findData(int(APlan.Order))));
    // With no plan in use there is nothing to delete.
    ui->btClear->setEnabled(!APlan.IsEmpty());
    UpdatePreview();
}

TSessionPlan TfmTestPlan::Plan() const
{
    TSessionPlan p;
    // Blank lines and the spaces around names are dropped: "A\n\n B " gives the skis A and B.
    for (const QString &line : ui->eSkis->toPlainText().split(QLatin1Char('\n'))) {
        const QString ski = line.trimmed();
        if (!ski.isEmpty())
            p.Skis.append(ski);
    }
    p.Reference = ui->eReference->text().trimmed();
    p.Rounds = ui->eRounds->value();
    p.Between = ui->eBetween->value();
    p.Order = TPlanOrder(ui->cbOrder->currentData().toInt());
    // The same plan goes on where it stood; a changed one starts anew.
    TSessionPlan same = FOriginal;
    // The copy's position is set to 0 so that the comparison with p turns on the edited fields;
    // when nothing else differs, the plan keeps its place.
    same.Position = 0;
    if (p == same)
        p.Position = FOriginal.Position;
    return p;
}

void TfmTestPlan::UpdatePreview()
{
    const bool between = ui->cbOrder->currentData().toInt() == int(TPlanOrder::poReferenceBetween);
    ui->eBetween->setEnabled(between);
    ui->lBetween->setEnabled(between);
    // The preview is built from the same Plan() that "OK" checks, so what it shows is what the
    // dialog will accept.
    const TTestPlan plan(Plan());
    if (!plan.IsValid()) {
        ui->lPreview->setStyleSheet(QStringLiteral("color: #B22222;"));
        ui->lPreview->setText(plan.Problem());
        return;
    }
    ui->lPreview->setStyleSheet(QString());
    // A long plan shows its start: the dialog stays on the screen.
    constexpr int shown = 24;
    // Takes at most 24 runs: a 30-run plan shows its first 24 and then "…".
    QStringList order = plan.Sequence().mid(0, shown);
    if (plan.Length() > shown)
        order.append(QStringLiteral("…"));
    ui->lPreview->setText(tr("Прогонов: %1. Порядок: %2").arg(plan.Length()).arg(order.join(QStringLiteral(", "))));
}

void TfmTestPlan::btOkClick()
{
    const TTestPlan plan(Plan());
    if (!plan.IsValid()) {
        // Refreshing the preview puts the reason in red, and the dialog stays open.
        UpdatePreview();
        return;
    }
    accept();
}
