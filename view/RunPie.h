#pragma once

#include <QWidget>

// The pie of the run bar: an outline only, it has no fill.
class TPie : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
};
