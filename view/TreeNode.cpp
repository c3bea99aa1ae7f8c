/*
 * Provides the result-tree rows and their painting. Each TResultTreeItem mirrors one run (its
 * description, active flag and colour) and keeps the run's chart series visibility in step with
 * the flag. TResultTreeDelegate paints the indicator box, the name and the final time, and turns
 * left clicks on the indicator into ToggleItem. RebuildResultTree installs the delegate once and
 * then refills the tree from the list. Each item keeps a raw pointer to a run owned by that list.
 */
#include "view/TreeNode.h"

#include "storage/LSResult.h"
#include "view/ResultTimeText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>
#include <QtDebug>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// In pixels: the gap around the indicator and between the parts of a row.
constexpr int kMargin = 2;
// The minimum row height used by sizeHint.
constexpr int kRowHeight = 48;

QFont NameFont(const QFont &ABase, bool ABold)
{
    QFont f = ABase;
    f.setBold(ABold);
    return f;
}

} // namespace

// When ANeedResultLabel is set, the run's final time is formatted once here and shown at the right
// edge.
TResultTreeItem::TResultTreeItem(TLSResult *ALSResult, bool ANeedResultLabel)
    : QTreeWidgetItem(ItemType)
{
    Q_ASSERT(ALSResult);
    FLSResult = ALSResult;
    if (FLSResult) {
        FLabelText = FLSResult->Descr;
        FIndicatorColor = FLSResult->Color;
        FIndicatorChecked = FLSResult->Active;
    }
    FNeedResultLabel = ANeedResultLabel;
    FIsMultiSelected = false;
    if (FNeedResultLabel && FLSResult)
        FResultText = ResultTimeText(FLSResult->FinalTimeMs);
    // Items are not editable and have no children; the delegate handles clicks itself.
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    UpdateState();
}

TResultTreeItem::~TResultTreeItem()
{
    FLSResult = nullptr;
}

void TResultTreeItem::SetIndicatorChecked(bool AValue)
{
    FIndicatorChecked = AValue;
    UpdateState();
}

void TResultTreeItem::SetIndicatorColor(TAlphaColor AValue)
{
    FIndicatorColor = AValue;
    UpdateState();
}

void TResultTreeItem::SetLabelText(const QString &AValue)
{
    FLabelText = AValue;
    FNameText = AValue;
    emitDataChanged();
}

void TResultTreeItem::SetLSResult(TLSResult *AValue)
{
    FLSResult = AValue;
    UpdateState();
}

void TResultTreeItem::SetIsMultiSelected(bool AValue)
{
    FIsMultiSelected = AValue;
    // Making the marked item current keeps keyboard focus on it.
    if (AValue && treeWidget())
        treeWidget()->setCurrentItem(this);
    UpdateState();
}

void TResultTreeItem::SetMultiSelectMode(bool AValue)
{
    // Entering or leaving the mode always clears the mark.
    FMultiSelectMode = AValue;
    FIsMultiSelected = false;
    UpdateState();
}

// While a run is attached, its Descr, Active and Color overwrite the item's fields here. The flag
// is also pushed to the run's chart series, so the chart shows only active runs.
void TResultTreeItem::UpdateState()
{
    if (FLSResult) {
        FNameText = FLSResult->Descr;
        FIndicatorChecked = FLSResult->Active;
        FIndicatorColor = FLSResult->Color;
        if (FLSResult->ChartSer)
            FLSResult->ChartSer->SetVisible(FIndicatorChecked);
    }
    // Fill, weight and highlight follow from the fields; the delegate draws
    // them from there.
    emitDataChanged();
}

void TResultTreeItem::ToggleItem()
{
    // In multi-select mode a click only flips the mark. The run's Active flag and its chart series
    // are left alone.
    if (FMultiSelectMode) {
        FIsMultiSelected = !FIsMultiSelected;
        UpdateState();
        return;
    }
    FIndicatorChecked = !FIndicatorChecked;
    if (FLSResult)
        FLSResult->Active = !FLSResult->Active;
    // The look first: the handler may save, show a message or even rebuild
    // the tree, so nothing of this item is touched after it.
    UpdateState();
    if (FOnIndicatorCheckedChange)
        FOnIndicatorCheckedChange(this);
}

// A square that fills the row height minus a margin on each side. Example: a 48-pixel row at the
// top gives the rectangle (2, 2, 44, 44).
QRect TResultTreeItem::IndicatorRect(const QRect &ARow)
{
    const int side = std::max(0, ARow.height() - 2 * kMargin);
    return QRect(ARow.left() + kMargin, ARow.top() + kMargin, side, side);
}

// Right-aligned, ending one margin before the row's edge. Example: a row from x 0 to 199 with a
// 60-pixel time gives a left edge of 200 − 2 − 60 = 138. A width of 0 gives an empty rectangle
// just past the row.
QRect TResultTreeItem::ResultRect(const QRect &ARow, int AResultWidth)
{
    if (AResultWidth <= 0)
        return QRect(ARow.right() + 1, ARow.top(), 0, ARow.height());
    return QRect(ARow.right() + 1 - kMargin - AResultWidth, ARow.top(), AResultWidth, ARow.height());
}

// Starts two margins after the indicator and ends one margin before the time. Example: a 48-pixel
// row gives a left edge of 45 + 1 + 4 = 50, and a 60-pixel time at 138 gives a right edge of 136,
// so the width is 86.
QRect TResultTreeItem::NameRect(const QRect &ARow, int AResultWidth)
{
    const QRect ind = IndicatorRect(ARow);
    const int left = ind.right() + 1 + kMargin + kMargin;
    const int right = AResultWidth > 0 ? ResultRect(ARow, AResultWidth).left() - kMargin : ARow.right() + 1;
    return QRect(left, ARow.top(), std::max(0, right - left), ARow.height());
}

QVariant TResultTreeItem::data(int AColumn, int ARole) const
{
    // Only column 0 is customised; other columns keep the base behaviour.
    if (AColumn != 0)
        return QTreeWidgetItem::data(AColumn, ARole);
    switch (ARole) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return FNameText;
    case Qt::FontRole:
        // The font follows the tree's font when the item is in a tree, otherwise the application
        // font, bolded when NameBold says so.
        if (const QTreeWidget *tree = treeWidget())
            return NameFont(tree->font(), NameBold());
        return NameFont(QApplication::font(), NameBold());
    default:
        return QTreeWidgetItem::data(AColumn, ARole);
    }
}

namespace {

// Returns null for other views and other item types. The delegate then falls back to the default
// painting and events for those rows.
TResultTreeItem *ItemOf(const QWidget *AView, const QModelIndex &AIndex)
{
    const auto *tree = qobject_cast<const QTreeWidget *>(AView);
    if (!tree || !AIndex.isValid())
        return nullptr;
    QTreeWidgetItem *item = tree->itemFromIndex(AIndex);
    if (!item || item->type() != TResultTreeItem::ItemType)
        return nullptr;
    return static_cast<TResultTreeItem *>(item);
}

// A width of 0 means no time is shown, and NameRect then runs to the row's edge.
int ResultWidth(const TResultTreeItem &AItem, const QFont &AFont)
{
    if (!AItem.NeedResultLabel() || AItem.ResultText().isEmpty())
        return 0;
    return QFontMetrics(AFont).horizontalAdvance(AItem.ResultText());
}

} // namespace

void TResultTreeDelegate::paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const
{
    const TResultTreeItem *item = ItemOf(AOption.widget, AIndex);
    if (!item) {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    QStyleOptionViewItem opt = AOption;
    initStyleOption(&opt, AIndex);
    // The style draws the row's background (selection, hover); the item's
    // own parts go on top.
    const QString text = opt.text;
    // Text and icon are removed so the style draws only the background. The name is drawn later in
    // its own rectangle.
    opt.text.clear();
    opt.icon = QIcon();
    const QWidget *widget = AOption.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, APainter, widget);

    const QRect row = AOption.rect;
    const bool selected = AOption.state & QStyle::State_Selected;
    const QColor textColor = AOption.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QFont baseFont = AOption.font;
    const int resultWidth = ResultWidth(*item, baseFont);

    APainter->save();
    APainter->setRenderHint(QPainter::Antialiasing, true);

    // The half-pixel inset puts the 1-pixel outline on whole pixels, so it is not blurred by
    // antialiasing.
    const QRectF ind = QRectF(TResultTreeItem::IndicatorRect(row)).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = ind.height() / 4.0;
    APainter->setPen(QPen(textColor, 1.0));
    if (item->IndicatorFilled())
        APainter->setBrush(QColor::fromRgba(item->IndicatorFill()));
    else
        APainter->setBrush(Qt::NoBrush);
    APainter->drawRoundedRect(ind, radius, radius);

    const QRect nameRect = TResultTreeItem::NameRect(row, resultWidth);
    if (item->HighlightVisible()) {
        APainter->setPen(Qt::NoPen);
        APainter->setOpacity(TResultTreeItem::HighlightOpacity);
        APainter->setBrush(QColor::fromRgba(TResultTreeItem::HighlightColor));
        // The highlight reaches one margin to the left of the name, so the text does not touch its
        // edge.
        APainter->drawRect(nameRect.adjusted(-kMargin, 0, 0, 0));
        APainter->setOpacity(1.0);
    }

    const QFont nameFont = NameFont(baseFont, item->NameBold());
    APainter->setFont(nameFont);
    APainter->setPen(textColor);
    // Long names are cut with an ellipsis so they never run into the time.
    const QString name = QFontMetrics(nameFont).elidedText(text, Qt::ElideRight, nameRect.width());
    APainter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);

    if (resultWidth > 0) {
        APainter->setFont(baseFont);
        APainter->drawText(TResultTreeItem::ResultRect(row, resultWidth), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                           item->ResultText());
    }
    APainter->restore();
}

QSize TResultTreeDelegate::sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const
{
    const TResultTreeItem *item = ItemOf(AOption.widget, AIndex);
    if (!item)
        return QStyledItemDelegate::sizeHint(AOption, AIndex);
    const QFontMetrics plain(AOption.font);
    const QFontMetrics bold(NameFont(AOption.font, true));
    // Tall enough for a gloved finger on a touch screen.
    const int height = std::max(kRowHeight, plain.height() + 4 * kMargin);
    const int resultWidth = ResultWidth(*item, AOption.font);
    // The name is measured in bold even when it is drawn plain, so the hint does not change when
    // the weight does. The height also serves as the indicator's width.
    const int width = height + 2 * kMargin + bold.horizontalAdvance(item->NameText()) +
                      (resultWidth > 0 ? kMargin + resultWidth + kMargin : 0);
    return QSize(width, height);
}

bool TResultTreeDelegate::editorEvent(QEvent *AEvent, QAbstractItemModel *AModel, const QStyleOptionViewItem &AOption,
                                      const QModelIndex &AIndex)
{
    TResultTreeItem *item = ItemOf(AOption.widget, AIndex);
    const QEvent::Type type = AEvent->type();
    if (!item || (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick))
        return QStyledItemDelegate::editorEvent(AEvent, AModel, AOption, AIndex);
    const auto *mouse = static_cast<QMouseEvent *>(AEvent);
    if (mouse->button() != Qt::LeftButton)
        return QStyledItemDelegate::editorEvent(AEvent, AModel, AOption, AIndex);
    const bool onIndicator = TResultTreeItem::IndicatorRect(AOption.rect).contains(mouse->position().toPoint());
    // A double click on the indicator follows a click that has already
    // toggled; toggling again would undo it.
    const bool toggle = type == QEvent::MouseButtonRelease ? onIndicator : !onIndicator;
    if (!toggle)
        return type == QEvent::MouseButtonDblClick;
    try {
        item->ToggleItem();
    } catch (const std::exception &e) {
        // The window's handler shows its own errors; nothing may reach the
        // event loop.
        qCritical("Results tree: %s", e.what());
    } catch (...) {
        qCritical("Results tree: unknown error");
    }
    // The event counts as handled even when the handler threw.
    return true;
}

TResultTreeItem *ResultTreeItem(const QTreeWidget *ATree, int AIndex)
{
    // Returns null for a null tree, an index out of range, or an item of another type.
    if (!ATree || AIndex < 0 || AIndex >= ATree->topLevelItemCount())
        return nullptr;
    QTreeWidgetItem *item = ATree->topLevelItem(AIndex);
    return item && item->type() == TResultTreeItem::ItemType ? static_cast<TResultTreeItem *>(item) : nullptr;
}

TResultTreeItem *SelectedResultTreeItem(const QTreeWidget *ATree)
{
    if (!ATree)
        return nullptr;
    const QList<QTreeWidgetItem *> selected = ATree->selectedItems();
    // With the single selection set up by RebuildResultTree, the first selected item is the only
    // one.
    QTreeWidgetItem *item = selected.isEmpty() ? nullptr : selected.first();
    return item && item->type() == TResultTreeItem::ItemType ? static_cast<TResultTreeItem *>(item) : nullptr;
}

void RebuildResultTree(QTreeWidget *ATree, const TResultList &AList, bool AMultiSelectMode,
                       const TResultTreeItemStateChange &AOnCheckedChange)
{
    if (!ATree)
        return;
    // The delegate check makes this one-time setup run only on the first rebuild of a tree.
    if (!qobject_cast<TResultTreeDelegate *>(ATree->itemDelegate())) {
        ATree->setItemDelegate(new TResultTreeDelegate(ATree)); // owned by the tree
        ATree->setSelectionMode(QAbstractItemView::SingleSelection);
        ATree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ATree->setExpandsOnDoubleClick(false);
        ATree->setRootIsDecorated(false);
        ATree->setHeaderHidden(true);
        ATree->setUniformRowHeights(true);
    }
    // clear deletes the old items, so item pointers taken before a rebuild must not be used after
    // it.
    ATree->clear();
    for (const std::unique_ptr<TLSResult> &r : AList) {
        if (!r)
            continue;
        auto item = std::make_unique<TResultTreeItem>(r.get(), true);
        // The run and its handler are set before the item joins the tree.
        item->SetLSResult(r.get());
        item->SetOnIndicatorCheckedChange(AOnCheckedChange);
        if (AMultiSelectMode)
            item->SetMultiSelectMode(true);
        ATree->addTopLevelItem(item.release()); // owned by the tree
    }
}

void SetResultTreeMultiSelectMode(QTreeWidget *ATree, bool AValue)
{
    if (!ATree)
        return;
    for (int i = 0; i < ATree->topLevelItemCount(); ++i)
        if (TResultTreeItem *item = ResultTreeItem(ATree, i))
            item->SetMultiSelectMode(AValue);
}

// Collects the marked items in tree order. The list is empty when the tree is null or nothing is
// marked.
QList<TResultTreeItem *> GetMultiSelectedItems(const QTreeWidget *ATree)
{
    QList<TResultTreeItem *> list;
    if (!ATree)
        return list;
    for (int i = 0; i < ATree->topLevelItemCount(); ++i)
        if (TResultTreeItem *item = ResultTreeItem(ATree, i); item && item->IsMultiSelected())
            list.append(item);
    return list;
}
