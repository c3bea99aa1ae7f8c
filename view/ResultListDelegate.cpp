/*
 * Paints each run row of the results list by hand and turns clicks into model edits. A row is laid
 * out from right to left: the final time at the right edge, then the warning marks, then the name
 * with its group, and a square indicator at the left that shows the run as damaged, shown or
 * hidden. The static Rect helpers compute these rectangles from the row and the time's width, so
 * paint, sizeHint and editorEvent use the same geometry. All data comes from the model's custom
 * roles. A left-button release on the square toggles shown (or marked in multi-select mode), and
 * so does a double click anywhere else on the row.
 */
#include "view/ResultListDelegate.h"

#include "base/CloseOnce.h"
#include "storage/ResultListModel.h"
#include "view/ResultTimeText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace {

// The gap in pixels between the parts of a row and the row's edges.
constexpr int kMargin = 2;

QFont NameFont(const QFont &ABase, bool ABold)
{
    QFont f = ABase;
    f.setBold(ABold);
    return f;
}

bool Marked(const QModelIndex &AIndex)
{
    // A mark counts only while multi-select is on, so marks left over draw as plain rows when it
    // is off.
    return AIndex.data(TResultListModel::rlMultiSelect).toBool() && AIndex.data(TResultListModel::rlMarked).toBool();
}

QString ResultText(const QModelIndex &AIndex)
{
    // A damaged file's final time is made of missing or impossible values.
    if (AIndex.data(TResultListModel::rlDamaged).toBool())
        return QString();
    return ResultTimeText(AIndex.data(TResultListModel::rlFinalTime).toDouble());
}

// The marks of a row, from the one next to the time leftwards.
enum class TMark { mkDamage, mkCurve };

QList<TMark> Marks(const QModelIndex &AIndex)
{
    QList<TMark> marks;
    if (AIndex.data(TResultListModel::rlDamaged).toBool())
        marks.append(TMark::mkDamage);
    // Any non-empty problem text raises the amber mark; the text itself is not drawn here.
    if (!AIndex.data(TResultListModel::rlCurveProblem).toString().isEmpty())
        marks.append(TMark::mkCurve);
    return marks;
}

// The group's smaller type.
QFont GroupFont(const QFont &ABase, bool ADerived)
{
    QFont f = ABase;
    // A font set in points shrinks to 80 %, one set in pixels to 4/5 rounded down but at least 1.
    // So 10 px gives 8 px, and 1 px stays 1.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 0.8);
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, f.pixelSize() * 4 / 5));
    f.setBold(false);
    f.setItalic(ADerived);
    return f;
}

// Text that says less (a derived group, a damaged run's name): between the
// text's and the background's colour, still readable outdoors, where the
// palette's disabled grey is not.
QColor Muted(const QStyleOptionViewItem &AOption)
{
    const QColor text = AOption.palette.color(QPalette::Text);
    const QColor base = AOption.palette.color(QPalette::Base);
    // Three parts text to two parts background: black text on white gives (0 * 3 + 255 * 2) / 5 =
    // 102 in each channel.
    const auto mix = [](int AText, int ABase) { return (AText * 3 + ABase * 2) / 5; };
    return QColor(mix(text.red(), base.red()), mix(text.green(), base.green()), mix(text.blue(), base.blue()));
}

int MarkSide(const QRect &ARow)
{
    // The side is half the row's height, kept between 1 and 24 px: a 40 px row gives 20 px marks,
    // a 60 px row 24.
    return std::clamp(ARow.height() / 2, 1, 24);
}

// A red disc with a white "!": the file is damaged.
void DrawDamageMark(QPainter &APainter, const QRectF &ARect)
{
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(QColor::fromRgba(TResultListDelegate::DamageColor));
    APainter.drawEllipse(ARect);
    const qreal cx = ARect.center().x();
    const qreal w = std::max<qreal>(2.0, ARect.width() / 7.0);
    APainter.setPen(QPen(Qt::white, w, Qt::SolidLine, Qt::RoundCap));
    APainter.drawLine(QPointF(cx, ARect.top() + ARect.height() * 0.22), QPointF(cx, ARect.top() + ARect.height() * 0.58));
    // With the round cap, the zero-length point is drawn as a dot as wide as the pen.
    APainter.drawPoint(QPointF(cx, ARect.top() + ARect.height() * 0.76));
}

// An amber triangle with a dark "!": the line cannot be drawn.
void DrawCurveMark(QPainter &APainter, const QRectF &ARect)
{
    const QPolygonF triangle{{ARect.center().x(), ARect.top()}, ARect.bottomRight(), ARect.bottomLeft()};
    APainter.setPen(QPen(QColor(0x60, 0x40, 0x00), 1.0));
    APainter.setBrush(QColor::fromRgba(TResultListDelegate::CurveProblemColor));
    APainter.drawPolygon(triangle);
    const qreal cx = ARect.center().x();
    const qreal w = std::max<qreal>(2.0, ARect.width() / 8.0);
    APainter.setPen(QPen(Qt::black, w, Qt::SolidLine, Qt::RoundCap));
    APainter.drawLine(QPointF(cx, ARect.top() + ARect.height() * 0.38), QPointF(cx, ARect.top() + ARect.height() * 0.7));
    APainter.drawPoint(QPointF(cx, ARect.top() + ARect.height() * 0.85));
}

int ResultWidth(const QString &AText, const QFont &AFont)
{
    // An empty text, as for a damaged run, has width 0, which the Rect helpers read as no time
    // column.
    return AText.isEmpty() ? 0 : QFontMetrics(AFont).horizontalAdvance(AText);
}

} // namespace

QRect TResultListDelegate::IndicatorRect(const QRect &ARow)
{
    // The square is as tall as the row less both margins: a 40 px row gives a 36 px square placed
    // 2 px in from the row's top-left corner.
    const int side = std::max(0, ARow.height() - 2 * kMargin);
    return QRect(ARow.left() + kMargin, ARow.top() + kMargin, side, side);
}

QRect TResultListDelegate::ResultRect(const QRect &ARow, int AResultWidth)
{
    // With no time the rectangle is empty and starts one pixel past the row's right edge, which is
    // inclusive in QRect.
    if (AResultWidth <= 0)
        return QRect(ARow.right() + 1, ARow.top(), 0, ARow.height());
    return QRect(ARow.right() + 1 - kMargin - AResultWidth, ARow.top(), AResultWidth, ARow.height());
}

QRect TResultListDelegate::MarkRect(const QRect &ARow, int AResultWidth, int AIndex)
{
    const int side = MarkSide(ARow);
    // Mark 0 sits against the time (or the row's edge), and each further index moves one side plus
    // a margin left. With the time's left at 300 and side 20, mark 0 spans 278–297 and mark 1
    // spans 256–275.
    const int right = (AResultWidth > 0 ? ResultRect(ARow, AResultWidth).left() : ARow.right() + 1) - kMargin -
                      AIndex * (side + kMargin);
    return QRect(right - side, ARow.top() + (ARow.height() - side) / 2, side, side);
}

QRect TResultListDelegate::NameRect(const QRect &ARow, int AResultWidth, int AMarks)
{
    const QRect ind = IndicatorRect(ARow);
    const int left = ind.right() + 1 + kMargin + kMargin;
    int right = AResultWidth > 0 ? ResultRect(ARow, AResultWidth).left() - kMargin : ARow.right() + 1;
    // With marks present, the name ends before the leftmost one (index AMarks - 1) instead of
    // before the time.
    if (AMarks > 0)
        right = MarkRect(ARow, AResultWidth, AMarks - 1).left() - kMargin;
    // The width is floored at 0, so a narrow row gives an empty name box, not a negative one.
    return QRect(left, ARow.top(), std::max(0, right - left), ARow.height());
}

void TResultListDelegate::paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const
{
    QStyleOptionViewItem opt = AOption;
    initStyleOption(&opt, AIndex);
    // The style draws the row's background (selection, hover); the row's
    // own parts go on top.
    const QString text = opt.text;
    // Clearing the text and icon leaves the style to paint only the background, selection and
    // hover; the name is drawn later in its own fonts.
    opt.text.clear();
    opt.icon = QIcon();
    const QWidget *widget = AOption.widget;
    // Falls back to the application style when the option carries no widget.
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, APainter, widget);

    const QRect row = AOption.rect;
    const bool selected = AOption.state & QStyle::State_Selected;
    const QColor textColor = AOption.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QFont baseFont = AOption.font;
    const QString result = ResultText(AIndex);
    const int resultWidth = ResultWidth(result, baseFont);
    const bool marked = Marked(AIndex);

    // save and restore bracket every pen, brush, font, hint and opacity change, so the view's
    // painter is handed back as it came.
    APainter->save();
    APainter->setRenderHint(QPainter::Antialiasing, true);

    // The half-pixel inset puts 1 px antialiased strokes on whole pixels instead of blurring them
    // over two.
    const QRectF ind = QRectF(IndicatorRect(row)).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = ind.height() / 4.0;
    const QColor runColor = QColor::fromRgba(AIndex.data(TResultListModel::rlColor).toUInt());
    // A damaged run gets the hatched square whatever its shown flag says.
    if (AIndex.data(TResultListModel::rlDamaged).toBool()) {
        // Nothing to show: a grey, hatched square that looks switched off.
        const QColor grey = Muted(AOption);
        APainter->setPen(QPen(grey, 1.0, Qt::DashLine));
        APainter->setBrush(QBrush(grey, Qt::BDiagPattern));
        APainter->drawRoundedRect(ind, radius, radius);
    } else if (AIndex.data(TResultListModel::rlShown).toBool()) {
        APainter->setPen(QPen(textColor, 1.0));
        APainter->setBrush(runColor);
        APainter->drawRoundedRect(ind, radius, radius);
    } else {
        // Hidden: a frame in the run's colour, crossed out, so that it never
        // reads as a pale shown run.
        APainter->setPen(QPen(textColor, 1.0));
        APainter->setBrush(Qt::NoBrush);
        APainter->drawRoundedRect(ind, radius, radius);
        // The coloured frame is an eighth of the square wide, at least 2 px. The inner rectangle
        // is inset by half that plus 1, so the frame stays inside the outline.
        const qreal frame = std::max<qreal>(2.0, ind.width() / 8.0);
        const QRectF inner = ind.adjusted(frame / 2 + 1, frame / 2 + 1, -frame / 2 - 1, -frame / 2 - 1);
        APainter->setPen(QPen(runColor, frame));
        APainter->drawRoundedRect(inner, radius * 0.7, radius * 0.7);
        // The cross spans the middle half of the square.
        const QRectF cross = ind.adjusted(ind.width() / 4, ind.height() / 4, -ind.width() / 4, -ind.height() / 4);
        APainter->setPen(QPen(textColor, std::max<qreal>(2.0, ind.width() / 10.0), Qt::SolidLine, Qt::RoundCap));
        APainter->drawLine(cross.topLeft(), cross.bottomRight());
        APainter->drawLine(cross.topRight(), cross.bottomLeft());
    }

    const QList<TMark> marks = Marks(AIndex);
    const QRect nameRect = NameRect(row, resultWidth, int(marks.size()));
    // The highlight covers only the name column, reaching one margin left into the gap after the
    // square. Opacity is set back to full so later parts are drawn solid.
    if (marked) {
        APainter->setPen(Qt::NoPen);
        APainter->setOpacity(HighlightOpacity);
        APainter->setBrush(QColor::fromRgba(HighlightColor));
        APainter->drawRect(nameRect.adjusted(-kMargin, 0, 0, 0));
        APainter->setOpacity(1.0);
    }
    // Marks are drawn in the order Marks gives them, so damage, when present, takes index 0, the
    // slot nearest the time or the row's edge.
    for (int i = 0; i < marks.size(); ++i) {
        const QRectF r = QRectF(MarkRect(row, resultWidth, i)).adjusted(0.5, 0.5, -0.5, -0.5);
        if (marks[i] == TMark::mkDamage)
            DrawDamageMark(*APainter, r);
        else
            DrawCurveMark(*APainter, r);
    }

    // The name, and the group in small type under it.
    const QString group = AIndex.data(TResultListModel::rlGroup).toString();
    const bool derived = AIndex.data(TResultListModel::rlGroupDerived).toBool();
    // The name turns bold while its row is marked.
    const QFont nameFont = NameFont(baseFont, marked);
    const QFont groupFont = GroupFont(baseFont, derived);
    QRect nameLine = nameRect;
    if (!group.isEmpty()) {
        const int nameHeight = QFontMetrics(nameFont).height();
        const int groupHeight = QFontMetrics(groupFont).height();
        // Name and group are centred as a pair. When they are taller than the box, top is clamped
        // to the box's top.
        const int top = nameRect.top() + std::max(0, (nameRect.height() - nameHeight - groupHeight) / 2);
        nameLine = QRect(nameRect.left(), top, nameRect.width(), nameHeight);
        const QRect groupLine(nameRect.left(), top + nameHeight, nameRect.width(), groupHeight);
        QColor groupColor = textColor;
        // A derived group is muted unless the row is selected, where the highlighted text colour
        // is kept.
        if (derived && !selected)
            groupColor = Muted(AOption);
        APainter->setFont(groupFont);
        APainter->setPen(groupColor);
        APainter->drawText(groupLine, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           QFontMetrics(groupFont).elidedText(group, Qt::ElideRight, groupLine.width()));
    }
    APainter->setFont(nameFont);
    // A damaged run's name is muted the same way, again only when the row is not selected.
    APainter->setPen(AIndex.data(TResultListModel::rlDamaged).toBool() && !selected
                         ? Muted(AOption)
                         : textColor);
    // The name is elided to its line's width, so a long name ends in an ellipsis before the marks
    // or time.
    const QString name = QFontMetrics(nameFont).elidedText(text, Qt::ElideRight, nameLine.width());
    APainter->drawText(nameLine, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    // The pen goes back to the plain text colour for the time, which is never muted.
    APainter->setPen(textColor);

    if (resultWidth > 0) {
        APainter->setFont(baseFont);
        // The time uses the base font, the same font ResultWidth measured it with, so it fits its
        // rectangle exactly.
        APainter->drawText(ResultRect(row, resultWidth), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, result);
    }
    APainter->restore();
}

QSize TResultListDelegate::sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const
{
    const QFontMetrics plain(AOption.font);
    const QFontMetrics bold(NameFont(AOption.font, true));
    // Tall enough for a gloved finger on a touch screen.
    int height = std::max(RowHeight, plain.height() + 4 * kMargin);
    if (!AIndex.data(TResultListModel::rlGroup).toString().isEmpty())
        height = std::max(height, bold.height() + QFontMetrics(GroupFont(AOption.font, true)).height() + 2 * kMargin);
    const int resultWidth = ResultWidth(ResultText(AIndex), AOption.font);
    const int marks = int(Marks(AIndex).size());
    // The width adds the parts from left to right: the square (taken as the height plus margins),
    // the name measured bold as marked rows draw it, the marks sized for a row of this height, and
    // the time with its margins when there is one.
    const int width = height + 2 * kMargin + bold.horizontalAdvance(AIndex.data(TResultListModel::rlName).toString()) +
                      marks * (MarkSide(QRect(0, 0, 1, height)) + kMargin) +
                      (resultWidth > 0 ? kMargin + resultWidth + kMargin : 0);
    return QSize(width, height);
}

bool TResultListDelegate::editorEvent(QEvent *AEvent, QAbstractItemModel *AModel, const QStyleOptionViewItem &AOption,
                                      const QModelIndex &AIndex)
{
    const QEvent::Type type = AEvent->type();
    // Only left-button releases and double clicks on a valid index with a model are handled here;
    // everything else goes to the base class.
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
            // Clicking flips the mark. Setting a mark also selects the row; clearing a mark leaves
            // the selection as it was.
            const bool mark = !AIndex.data(TResultListModel::rlMarked).toBool();
            AModel->setData(AIndex, mark, TResultListModel::rlMarked);
            // Marking also makes the row the selected one.
            if (const auto *view = qobject_cast<const QAbstractItemView *>(AOption.widget); view && mark)
                view->selectionModel()->setCurrentIndex(AIndex, QItemSelectionModel::ClearAndSelect);
        } else {
            // Outside multi-select, the click flips the shown flag through setData.
            AModel->setData(AIndex, !AIndex.data(TResultListModel::rlShown).toBool(), TResultListModel::rlShown);
        }
    });
    // The click is consumed even when the fenced handler failed.
    return true;
}
