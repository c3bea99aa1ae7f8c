#pragma once

#include "base/IInputDialogs.h"

#include <QPointer>
#include <QWidget>

// The input dialogs as the designed input dialog shows them, placed over
// (and modal to) the given window.
class TQtInputDialogs : public IInputDialogs
{
public:
    explicit TQtInputDialogs(QWidget *AParent = nullptr);

    void InputString(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                     TInputAnswerProc AOnClose) override;
    void InputStringBool(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                         const QString &ABoolLabel, bool ABoolValue, TInputAnswerProc AOnClose) override;
    void InputStringColor(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                          const QString &AColorLabel, quint32 AColorValue, TInputAnswerProc AOnClose) override;

private:
    QPointer<QWidget> FParent;
};
