#include "dialogs/TouchStyle.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <algorithm>

void ApplyTouchStyle(QWidget *AWidget)
{
    // The size goes into the style sheet too: a style sheet's polish gives
    // some widgets (tab bars, buttons added later) the application's font
    // instead of the one their window passes down.
    QFont font = AWidget->font();
    const qreal points = std::max<qreal>(font.pointSizeF(), ReadingPointSize);
    font.setPointSizeF(points);
    AWidget->setFont(font);
    // Menu items get their height from padding around the text line.
    const QString sheet = QStringLiteral(
        "* { font-size: %2pt; }"
        "QPushButton, QToolButton, QComboBox, QAbstractSpinBox, QLineEdit, QCheckBox, QRadioButton"
        " { min-height: %1px; min-width: %1px; }"
        "QPushButton { padding: 0 16px; }"
        "QCheckBox::indicator, QRadioButton::indicator { width: 28px; height: 28px; }"
        "QTabBar::tab { min-height: %1px; padding: 0 16px; }"
        "QMenu::item { padding: 14px 32px 14px 24px; }")
                              .arg(TouchTargetPx)
                              .arg(points);
    AWidget->setStyleSheet(AWidget->styleSheet() + sheet);
}
