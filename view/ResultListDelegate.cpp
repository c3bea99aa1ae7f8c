#include "view/ResultListDelegate.h"

#include "base/CloseOnce.h"
#include "storage/ResultListModel.h"
#include "view/ResultTimeText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMargin = 2;

QFont NameFont(const QFont &ABase, bool ABold)
{
    QFont f = ABase;
    f.setBold(ABold);
    return f;
}

bool Marked(const QModelIndex &AIndex)
{
    return AIndex.data(TResultListModel::rlMultiSelect).toBool() && AIndex.data(TResultListModel::rlMarked).toBool();
}

QString ResultText(const QModelIndex &AIndex)
{
    return ResultTimeText(AIndex.data(TResultListModel::rlFinalTime).toDouble());
}

int ResultWidth(const QString &AText, const QFont &AFont)
{
    return AText.isEmpty() ? 0 : QFontMetrics(AFont).horizontalAdvance(AText);
}

} // namespace

QRect TResultListDelegate::IndicatorRect(const QRect &ARow)
{
    const int side = std::max(0, ARow.height() - 2 * kMargin);
    return QRect(ARow.left() + kMargin, ARow.top() + kMargin, side, side);
}

QRect TResultListDelegate::ResultRect(const QRect &ARow, int AResultWidth)
{
    if (AResultWidth <= 0)
        return QRect(ARow.right() + 1, ARow.top(), 0, ARow.height());
    return QRect(ARow.right() + 1 - kMargin - AResultWidth, ARow.top(), AResultWidth, ARow.height());
}

QRect TResultListDelegate::NameRect(const QRect &ARow, int AResultWidth)
{
    const QRect ind = IndicatorRect(ARow);
    const int left = ind.right() + 1 + kMargin + kMargin;
    const int right = AResultWidth > 0 ? ResultRect(ARow, AResultWidth).left() - kMargin : ARow.right() + 1;
    return QRect(left, ARow.top(), std::max(0, right - left), ARow.height());
}

void TResultListDelegate::paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const
{
    QStyleOptionViewItem opt = AOption;
    initStyleOption(&opt, AIndex);
    // The style draws the row's background (selection, hover); the row's
    // own parts go on top.
    const QString text = opt.text;
    opt.text.clear();
    opt.icon = QIcon();
    const QWidget *widget = AOption.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, APainter, widget);

    const QRect row = AOption.rect;
    const bool selected = AOption.state & QStyle::State_Selected;
    const QColor textColor = AOption.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QFont baseFont = AOption.font;
    const QString result = ResultText(AIndex);
    const int resultWidth = ResultWidth(result, baseFont);
    const bool marked = Marked(AIndex);

    APainter->save();
    APainter->setRenderHint(QPainter::Antialiasing, true);

    const QRectF ind = QRectF(IndicatorRect(row)).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = ind.height() / 4.0;
    APainter->setPen(QPen(textColor, 1.0));
    if (AIndex.data(TResultListModel::rlShown).toBool())
        APainter->setBrush(QColor::fromRgba(AIndex.data(TResultListModel::rlColor).toUInt()));
    else
        APainter->setBrush(Qt::NoBrush);
    APainter->drawRoundedRect(ind, radius, radius);

    const QRect nameRect = NameRect(row, resultWidth);
    if (marked) {
        APainter->setPen(Qt::NoPen);
        APainter->setOpacity(HighlightOpacity);
        APainter->setBrush(QColor::fromRgba(HighlightColor));
        APainter->drawRect(nameRect.adjusted(-kMargin, 0, 0, 0));
        APainter->setOpacity(1.0);
    }

    const QFont nameFont = NameFont(baseFont, marked);
    APainter->setFont(nameFont);
    APainter->setPen(textColor);
    const QString name = QFontMetrics(nameFont).elidedText(text, Qt::ElideRight, nameRect.width());
    APainter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);

    if (resultWidth > 0) {
        APainter->setFont(baseFont);
        APainter->drawText(ResultRect(row, resultWidth), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, result);
    }
    APainter->restore();
}

QSize TResultListDelegate::sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const
{
    const QFontMetrics plain(AOption.font);
    const QFontMetrics bold(NameFont(AOption.font, true));
    // Tall enough for a gloved finger on a touch screen.
    const int height = std::max(RowHeight, plain.height() + 4 * kMargin);
    const int resultWidth = ResultWidth(ResultText(AIndex), AOption.font);
    const int width = height + 2 * kMargin + bold.horizontalAdvance(AIndex.data(TResultListModel::rlName).toString()) +
                      (resultWidth > 0 ? kMargin + resultWidth + kMargin : 0);
    return QSize(width, height);
}

bool TResultListDelegate::editorEvent(QEvent *AEvent, QAbstractItemModel *AModel, const QStyleOptionViewItem &AOption,
                                      const QModelIndex &AIndex)
{
    const QEvent::Type type = AEvent->type();
    if (!AModel || !AIndex.isValid() || (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick))
        return QStyledItemDelegate::editorEvent(AEvent, AModel, AOption, AIndex);
    const auto *mouse = static_cast<QMouseEvent *>(AEvent);
    if (mouse->button() != Qt::LeftButton)
        return QStyledItemDelegate::editorEvent(AEvent, AModel, AOption, AIndex);
    const bool onIndicator = IndicatorRect(AOption.rect).contains(mouse->position().toPoint());
    // A double click on the square follows a click that has already
    // toggled; toggling again would undo it.
    const bool toggle = type == QEvent::MouseButtonRelease ? onIndicator : !onIndicator;
    if (!toggle)
        return type == QEvent::MouseButtonDblClick;
    // The handlers behind the model show their own errors; nothing may
    // reach the event loop.
    FenceToLog("Results list", [&] {
        if (AIndex.data(TResultListModel::rlMultiSelect).toBool()) {
            const bool mark = !AIndex.data(TResultListModel::rlMarked).toBool();
            AModel->setData(AIndex, mark, TResultListModel::rlMarked);
            // Marking also makes the row the selected one.
            if (const auto *view = qobject_cast<const QAbstractItemView *>(AOption.widget); view && mark)
                view->selectionModel()->setCurrentIndex(AIndex, QItemSelectionModel::ClearAndSelect);
        } else {
            AModel->setData(AIndex, !AIndex.data(TResultListModel::rlShown).toBool(), TResultListModel::rlShown);
        }
    });
    return true;
}
