#pragma once

#include "storage/ColorText.h"

#include <QRect>
#include <QStyledItemDelegate>

// Draws a row of the results list from the list model's roles: the colour
// square of the run (filled when its line is shown), its name and its final
// time; a marked row in multi-select mode has a bold name on a translucent
// orange-red highlight. A click on the square or a double click elsewhere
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

    using QStyledItemDelegate::QStyledItemDelegate;

    // The parts of a row drawn in the row rectangle ARow.
    static QRect IndicatorRect(const QRect &ARow);
    // The name with the highlight behind it; AResultWidth is the width of
    // the final time's text (0 without it).
    static QRect NameRect(const QRect &ARow, int AResultWidth);
    static QRect ResultRect(const QRect &ARow, int AResultWidth);

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override;

protected:
    bool editorEvent(QEvent *AEvent, QAbstractItemModel *AModel, const QStyleOptionViewItem &AOption,
                     const QModelIndex &AIndex) override;
};
