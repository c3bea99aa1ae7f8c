/*
 * Runs the session summary window. Refresh stores the list pointer and resets the marked reference
 * and drift degree only when the session differs from the last one. Recalc then recomputes the
 * group statistics, fits the drift model, and pushes the results into the two table models, both
 * combo boxes, the labels and the drift chart. The reference and drift combos feed back through
 * SetMarkedReference and SetDriftDegree, and both of those end in Recalc. A window-wide Ctrl+C
 * shortcut copies through CopySelection.
 */
#include "view/SummaryFm.h"

#include "storage/LSResult.h"
#include "storage/SessionConditions.h"
#include "view/DriftChart.h"
#include "view/GroupSummaryModel.h"
#include "view/SegmentLossModel.h"
#include "view/TableText.h"
#include "ui_SummaryFm.h"

#include <QCoreApplication>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableView>

namespace {

// The tables are read, selected and copied, never edited; each is as high
// as its rows.
void SetUpTable(QTableView *ATable, QAbstractItemModel *AModel)
{
    // Extended selection lets the user drag or shift-click over several cells, which
    // TableSelectionText turns into a block of text.
    ATable->setModel(AModel);
    ATable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ATable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ATable->setAlternatingRowColors(false);
    ATable->setWordWrap(false);
    // Columns and rows size to their contents. With the scroll bar off and the size policy
    // AdjustToContents, each table grows to show every row instead of scrolling.
    ATable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ATable->horizontalHeader()->setStretchLastSection(false);
    ATable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ATable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ATable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
}

} // namespace

QString TfmSummary::Caption()
{
    return tr("Сводка сессии");
}

TfmSummary::TfmSummary(QWidget *AParent)
    : QWidget(AParent, Qt::Window), ui(std::make_unique<Ui::TfmSummary>())
{
    ui->setupUi(this);
    setWindowTitle(Caption());
    // Read from a few metres away, touched with gloves.
    QFont f = font();
    f.setPointSize(std::max(f.pointSize(), 13));
    setFont(f);
    QFont big = ui->lSession->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    ui->lSession->setFont(big);

    // The item data is the degree itself. The drift lambda and Recalc rely on this, because they
    // match the combo to FDegree through findData.
    ui->cbDrift->addItem(tr("нет"), 0);
    ui->cbDrift->addItem(tr("линейная (степень 1)"), 1);
    ui->cbDrift->addItem(tr("квадратичная (степень 2)"), 2);

    FSummaryModel = new TGroupSummaryModel(this);
    FSegmentModel = new TSegmentLossModel(this);
    SetUpTable(ui->tvSummary, FSummaryModel);
    ui->tvSummary->verticalHeader()->setToolTip(tr("Место"));
    SetUpTable(ui->tvSegments, FSegmentModel);
    ui->tvSegments->verticalHeader()->hide();
    ui->lSegments->setText(tr("Отставание от эталона по участкам, с (цвет: от белого — нет потерь — до красного — "
                              "наибольшая потеря)"));
    ui->lWarnings->setStyleSheet(QStringLiteral("color: #8a4b00;"));

    // activated fires only on a user pick, not on the setCurrentIndex calls in FillReferences and
    // Recalc. Those calls are also wrapped in signal blockers.
    connect(ui->cbReference, &QComboBox::activated, this, [this](int AIndex) {
        SetMarkedReference(ui->cbReference->itemData(AIndex).toString());
    });
    connect(ui->cbDrift, &QComboBox::activated, this, [this](int AIndex) {
        // Once the user has picked a degree, later reference changes in this session no longer
        // reset it.
        FDegreeChosen = true;
        SetDriftDegree(ui->cbDrift->itemData(AIndex).toInt());
    });

    auto *copy = new QShortcut(QKeySequence::Copy, this);
    // WindowShortcut makes Ctrl+C work whichever table inside this window has the focus.
    copy->setContext(Qt::WindowShortcut);
    connect(copy, &QShortcut::activated, this, &TfmSummary::CopySelection);
}

TfmSummary::~TfmSummary() = default;

void TfmSummary::Refresh(const QString &ASession, const TSessionConditions &AConditions, const TResultList &AList,
                         const QString &APlanReference)
{
    // A first call, or a new session name, resets the state. Example: a new session whose plan
    // names reference "A" gets FReference "A" and degree 1. With no plan reference it gets an
    // empty reference and degree 0. Refreshing the same session keeps whatever the user chose.
    if (!FShown || ASession != FSession) {
        // Another session: its plan's reference, and the default drift.
        FShown = true;
        FSession = ASession;
        FReference = APlanReference;
        FDegreeChosen = false;
        FDegree = FReference.isEmpty() ? 0 : 1;
    }
    // Only the address is kept. Recalc, which the combos also trigger, reads the list through it
    // later.
    FList = &AList;
    ui->lSession->setText(ASession.isEmpty() ? tr("Сессия не выбрана") : tr("Сессия: %1").arg(ASession));
    QStringList parts;
    for (const auto &[caption, text] : AConditions.Lines())
        parts.append(caption + QStringLiteral(": ") + text);
    ui->lConditions->setText(parts.join(QStringLiteral(" · ")));
    ui->lConditions->setVisible(!parts.isEmpty());
    Recalc();
}

void TfmSummary::SetMarkedReference(const QString &AGroup)
{
    FReference = AGroup;
    // A marked reference is run through the session to see the drift.
    if (!FDegreeChosen)
        FDegree = FReference.isEmpty() ? 0 : 1;
    Recalc();
}

void TfmSummary::SetDriftDegree(int ADegree)
{
    // Out-of-range values are pinned. For example, 5 becomes 2 and -1 becomes 0.
    FDegree = std::clamp(ADegree, 0, 2);
    Recalc();
}

void TfmSummary::FillReferences()
{
    // Clearing and refilling would otherwise emit index-change signals for every step.
    const QSignalBlocker block(ui->cbReference);
    ui->cbReference->clear();
    ui->cbReference->addItem(tr("не отмечен — лучшее среднее"), QString());
    QStringList names;
    for (const TGroupStat &g : FStats.Groups)
        names.append(g.Name);
    names.sort();
    // A marked reference that has no group among the current runs is still appended at the end.
    // This lets the combo show it and findData find it, instead of falling back to "not marked".
    if (!FReference.isEmpty() && !names.contains(FReference))
        names.append(FReference);
    for (const QString &n : names)
        ui->cbReference->addItem(n.isEmpty() ? tr("(без имени)") : n, n);
    ui->cbReference->setCurrentIndex(FReference.isEmpty() ? 0 : ui->cbReference->findData(FReference));
}

void TfmSummary::Recalc()
{
    // Before the first Refresh, FList is null and the statistics are calculated over this empty
    // list.
    static const TResultList kNone;
    TGroupStatOptions options;
    options.Reference = FReference;
    FStats = TGroupStatistics::Calc(FList ? *FList : kNone, options);
    // No fit is attempted when there are no groups or the degree is 0. The default-constructed
    // model is then kept, and Drift() hides it anyway for degree 0.
    FDrift = FDegree > 0 && !FStats.Groups.empty() ? TDriftModel::Fit(FStats, FDegree) : TDriftModel();
    // Drift() is null for degree 0, so the summary model and the chart then get no drift
    // correction.
    FSummaryModel->SetStatistics(FStats, Drift(), options.Alpha);
    FSegmentModel->SetStatistics(FStats);
    FillReferences();
    {
        const QSignalBlocker block(ui->cbDrift);
        // findData works because each item's data is its degree (0, 1 or 2).
        ui->cbDrift->setCurrentIndex(ui->cbDrift->findData(FDegree));
    }
    const bool empty = FStats.Groups.empty();
    ui->lEmpty->setVisible(empty);
    ui->tvSummary->setVisible(!empty);
    ui->lLegend->setVisible(!empty);
    ui->lLegend->setText(FSummaryModel->Legend());
    ui->lReference->setText(FStats.ReferenceText);
    ui->lReference->setVisible(!empty);
    ui->lDrift->setText(empty ? QString() : TGroupSummaryModel::DriftText(FDegree, FDrift));
    ui->lDrift->setVisible(!empty);
    // The drift line turns red only when a fit was asked for (degree above 0) and the model
    // reports it did not succeed.
    ui->lDrift->setStyleSheet(FDegree > 0 && !FDrift.Ok ? QStringLiteral("color: #b00000;") : QString());
    const QString warnings = TGroupSummaryModel::WarningText(FStats);
    ui->lWarnings->setText(warnings);
    ui->lWarnings->setVisible(!warnings.isEmpty());
    // The segment table and its caption appear only when the statistics contain segments and at
    // least one group exists.
    ui->lSegments->setVisible(!empty && FStats.SegmentCount() > 0);
    ui->tvSegments->setVisible(!empty && FStats.SegmentCount() > 0);
    ui->chDrift->SetData(FStats, Drift());
    ui->chDrift->setVisible(!empty);
}

QString TfmSummary::SelectionText() const
{
    // The segment table is used only while it has the focus. In every other case, including when
    // neither table has the focus, the summary table is used.
    const QTableView *table = ui->tvSegments->hasFocus() ? ui->tvSegments : ui->tvSummary;
    return TableSelectionText(*table->model(), table->selectionModel()->selectedIndexes());
}

void TfmSummary::CopySelection() const
{
    const QString text = SelectionText();
    // An empty selection leaves the clipboard unchanged.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}
