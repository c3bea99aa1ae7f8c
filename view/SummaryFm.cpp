#include "view/SummaryFm.h"

#include "analysis/SkiSummary.h"
#include "base/Named.h"
#include "storage/SessionConditions.h"
#include "view/SegmentLossModel.h"
#include "view/SummaryTableModel.h"
#include "view/TableText.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QTableView *Table(QWidget *AParent, const char *AName, QAbstractItemModel *AModel)
{
    auto *t = Named(new QTableView(AParent), AName);
    t->setModel(AModel);
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setAlternatingRowColors(false);
    t->setWordWrap(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(false);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    return t;
}

} // namespace

QString TfmSummary::Caption()
{
    return QStringLiteral("Сводка сессии");
}

TfmSummary::TfmSummary(QWidget *AParent)
    : QWidget(AParent, Qt::Window)
{
    setObjectName(QStringLiteral("fmSummary"));
    setWindowTitle(Caption());
    // Read from a few metres away.
    QFont f = font();
    f.setPointSize(std::max(f.pointSize(), 12));
    setFont(f);

    FSummaryModel = new TSummaryTableModel(this);
    FSegmentModel = new TSegmentLossModel(this);

    auto *layout = new QVBoxLayout(this);
    lSession = Named(new QLabel(this), "lSession");
    QFont big = lSession->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lSession->setFont(big);
    lSession->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lConditions = Named(new QLabel(this), "lConditions");
    lConditions->setWordWrap(true);
    lConditions->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lEmpty = Named(new QLabel(QStringLiteral("Нет показанных заездов с временем."), this), "lEmpty");
    tvSummary = Table(this, "tvSummary", FSummaryModel);
    tvSummary->verticalHeader()->setToolTip(QStringLiteral("Место"));
    lLegend = Named(new QLabel(TSummaryTableModel::Legend(), this), "lLegend");
    lLegend->setWordWrap(true);
    lSegments = Named(new QLabel(QStringLiteral("Отставание от лучших по участкам, с "
                                                "(цвет: от белого — нет потерь — до красного — наибольшая потеря)"),
                                 this),
                      "lSegments");
    lSegments->setWordWrap(true);
    tvSegments = Table(this, "tvSegments", FSegmentModel);
    tvSegments->verticalHeader()->hide();

    layout->addWidget(lSession);
    layout->addWidget(lConditions);
    layout->addWidget(lEmpty);
    layout->addWidget(tvSummary);
    layout->addWidget(lLegend);
    layout->addSpacing(8);
    layout->addWidget(lSegments);
    layout->addWidget(tvSegments);
    layout->addStretch(1);

    auto *copy = new QShortcut(QKeySequence::Copy, this);
    copy->setContext(Qt::WindowShortcut);
    connect(copy, &QShortcut::activated, this, &TfmSummary::CopySelection);

    resize(900, 560);
}

TfmSummary::~TfmSummary() = default;

void TfmSummary::Refresh(const QString &ASession, const TSessionConditions &AConditions, const TResultList &AList)
{
    const TSkiSummary summary = CalcSkiSummary(AList);
    FSummaryModel->SetSummary(summary);
    FSegmentModel->SetSummary(summary);

    lSession->setText(ASession.isEmpty() ? QStringLiteral("Сессия не выбрана") : QStringLiteral("Сессия: %1").arg(ASession));
    QStringList parts;
    for (const auto &[caption, text] : AConditions.Lines())
        parts.append(caption + QStringLiteral(": ") + text);
    lConditions->setText(parts.join(QStringLiteral(" · ")));
    lConditions->setVisible(!parts.isEmpty());
    const bool empty = summary.Groups.empty();
    lEmpty->setVisible(empty);
    lSegments->setVisible(!empty && summary.SegmentCount > 0);
    tvSegments->setVisible(!empty && summary.SegmentCount > 0);
}

QString TfmSummary::SelectionText() const
{
    const QTableView *table = tvSegments->hasFocus() ? tvSegments : tvSummary;
    return TableSelectionText(*table->model(), table->selectionModel()->selectedIndexes());
}

void TfmSummary::CopySelection() const
{
    const QString text = SelectionText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}
