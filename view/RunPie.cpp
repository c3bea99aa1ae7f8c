/*
 * Draws an unfilled, antialiased circle with a 2 px pen in the window-text colour, centred, its
 * diameter the widget's shorter side less 6 px.
 */
#include "view/RunPie.h"

#include <QPainter>

#include <algorithm>

void TPie::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::WindowText), 2));
    p.setBrush(Qt::NoBrush);
    const int side = std::min(width(), height()) - 6;
    p.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
}
