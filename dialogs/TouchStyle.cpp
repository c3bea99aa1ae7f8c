#include "dialogs/TouchStyle.h"

#include <QFont>
#include <QWidget>

void ApplyTouchStyle(QWidget *AWidget)
{
    QFont font = AWidget->font();
    if (font.pointSizeF() < ReadingPointSize) {
        font.setPointSize(ReadingPointSize);
        AWidget->setFont(font);
    }
    // Menu items get their height from padding around the text line.
    const QString sheet = QStringLiteral(
        "QPushButton, QToolButton, QComboBox, QAbstractSpinBox, QLineEdit, QCheckBox, QRadioButton"
        " { min-height: %1px; min-width: %1px; }"
        "QPushButton { padding: 0 16px; }"
        "QCheckBox::indicator, QRadioButton::indicator { width: 28px; height: 28px; }"
        "QTabBar::tab { min-height: %1px; padding: 0 16px; }"
        "QMenu::item { padding: 12px 32px 12px 24px; }"
        "QHeaderView::section { min-height: %1px; }")
                              .arg(TouchTargetPx);
    AWidget->setStyleSheet(AWidget->styleSheet() + sheet);
}
