#pragma once

#include "storage/ColorText.h"

#include <QRect>
#include <QStyledItemDelegate>

// Draws a row of the results list from the list model's roles: the colour
// square of the run (filled when its line is shown, crossed out when it is
// hidden, hatched grey for a damaged run, which cannot be shown), its name
// with its group in small type below (grey italic when derived from the
// name), marks for a damaged file (a red circle with "!", in place of the
// final time, which means nothing then) and for a line that cannot be drawn
// (an amber triangle), and the final time; the model's tooltip gives the
// reasons. A marked row in multi-select mode has a bold name on a
// translucent orange-red highlight. A click on the square or a double click elsewhere
// switches the run's line on or off; in multi-select mode it marks or
// unmarks the row instead (and selects it). Rows are 48 px high, for a
// gloved finger.
class TResultListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 48;
    // Fill of the highlight behind a marked name.
    static constexpr TAlphaColor HighlightColor = 0xFFFF4500u;
    static constexpr double HighlightOpacity = 0.3;
    // The marks' colours: a damaged file, a line that cannot be drawn.
    static constexpr TAlphaColor DamageColor = 0xFFD01010u;
    static constexpr TAlphaColor CurveProblemColor = 0xFFF0A000u;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The parts of a row drawn in the row rectangle ARow.
    static QRect IndicatorRect(const QRect &ARow);
    // The name with the highlight behind it; AResultWidth is the width of
    // the final time's text (0 without it), AMarks the number of marks
    // between the name and the time.
    static QRect NameRect(const QRect &ARow, int AResultWidth, int AMarks = 0);
    static QRect ResultRect(const QRect &ARow, int AResultWidth);
    // Mark AIndex (0 the one next to the time) left of the final time.
    static QRect MarkRect(const QRect &ARow, int AResultWidth, int AIndex);

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override;

protected:
    bool editorEvent(QEvent *AEvent, QAbstractItemModel *AModel, const QStyleOptionViewItem &AOption,
                     const QModelIndex &AIndex) override;
};
