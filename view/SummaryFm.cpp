#include "view/SummaryFm.h"

#include "analysis/SkiSummary.h"
#include "storage/SessionConditions.h"
#include "view/SegmentLossModel.h"
#include "view/SummaryTableModel.h"
#include "view/TableText.h"
#include "ui_SummaryFm.h"

#include <QCoreApplication>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTableView>

namespace {

// The tables are read, selected and copied, never edited; each is as high
// as its rows.
void SetUpTable(QTableView *ATable, QAbstractItemModel *AModel)
{
    ATable->setModel(AModel);
    ATable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ATable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ATable->setAlternatingRowColors(false);
    ATable->setWordWrap(false);
    ATable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ATable->horizontalHeader()->setStretchLastSection(false);
    ATable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ATable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
}

} // namespace

QString TfmSummary::Caption()
{
    return QCoreApplication::translate("SummaryFm", "Сводка сессии");
}

TfmSummary::TfmSummary(QWidget *AParent)
    : QWidget(AParent, Qt::Window), ui(std::make_unique<Ui::TfmSummary>())
{
    ui->setupUi(this);
    setWindowTitle(Caption());
    // Read from a few metres away.
    QFont f = font();
    f.setPointSize(std::max(f.pointSize(), 12));
    setFont(f);
    QFont big = ui->lSession->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    ui->lSession->setFont(big);

    FSummaryModel = new TSummaryTableModel(this);
    FSegmentModel = new TSegmentLossModel(this);
    SetUpTable(ui->tvSummary, FSummaryModel);
    ui->tvSummary->verticalHeader()->setToolTip(QCoreApplication::translate("SummaryFm", "Место"));
    ui->lLegend->setText(TSummaryTableModel::Legend());
    SetUpTable(ui->tvSegments, FSegmentModel);
    ui->tvSegments->verticalHeader()->hide();

    auto *copy = new QShortcut(QKeySequence::Copy, this);
    copy->setContext(Qt::WindowShortcut);
    connect(copy, &QShortcut::activated, this, &TfmSummary::CopySelection);
}

TfmSummary::~TfmSummary() = default;

void TfmSummary::Refresh(const QString &ASession, const TSessionConditions &AConditions, const TResultList &AList)
{
    const TSkiSummary summary = CalcSkiSummary(AList);
    FSummaryModel->SetSummary(summary);
    FSegmentModel->SetSummary(summary);

    ui->lSession->setText(ASession.isEmpty() ? QCoreApplication::translate("SummaryFm", "Сессия не выбрана") : QCoreApplication::translate("SummaryFm", "Сессия: %1").arg(ASession));
    QStringList parts;
    for (const auto &[caption, text] : AConditions.Lines())
        parts.append(caption + QStringLiteral(": ") + text);
    ui->lConditions->setText(parts.join(QStringLiteral(" · ")));
    ui->lConditions->setVisible(!parts.isEmpty());
    const bool empty = summary.Groups.empty();
    ui->lEmpty->setVisible(empty);
    ui->lSegments->setVisible(!empty && summary.SegmentCount > 0);
    ui->tvSegments->setVisible(!empty && summary.SegmentCount > 0);
}

QString TfmSummary::SelectionText() const
{
    const QTableView *table = ui->tvSegments->hasFocus() ? ui->tvSegments : ui->tvSummary;
    return TableSelectionText(*table->model(), table->selectionModel()->selectedIndexes());
}

void TfmSummary::CopySelection() const
{
    const QString text = SelectionText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}
