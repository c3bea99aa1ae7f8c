#pragma once

#include "base/IInputDialogs.h"

#include <QList>

// Records every input dialog; the test answers the last open one.
class TFakeInputDialogs final : public IInputDialogs
{
public:
    struct TDialog
    {
        QString caption;
        QString stringLabel;
        QString stringValue;
        QString boolLabel;   // empty without a check box
        bool boolValue = false;
        QString colorLabel;  // empty without a colour row
        quint32 colorValue = 0;
        TInputAnswerProc onClose;
        bool closed = false;
    };

    void InputString(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                     TInputAnswerProc AOnClose) override
    {
        Dialogs.append({ACaption, AStringLabel, AStringValue, {}, false, {}, 0, std::move(AOnClose)});
    }

    void InputStringBool(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                         const QString &ABoolLabel, bool ABoolValue, TInputAnswerProc AOnClose) override
    {
        Dialogs.append({ACaption, AStringLabel, AStringValue, ABoolLabel, ABoolValue, {}, 0, std::move(AOnClose)});
    }

    void InputStringColor(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                          const QString &AColorLabel, quint32 AColorValue, TInputAnswerProc AOnClose) override
    {
        Dialogs.append({ACaption, AStringLabel, AStringValue, {}, false, AColorLabel, AColorValue, std::move(AOnClose)});
    }

    // The last dialog still open; null when there is none.
    TDialog *Open()
    {
        for (qsizetype i = Dialogs.size() - 1; i >= 0; --i)
            if (!Dialogs[i].closed)
                return &Dialogs[i];
        return nullptr;
    }

    // Closes the last open dialog with AResult and what it holds (the
    // dialog's values as shown, changed by the test where it wants).
    void CloseLast(int AResult)
    {
        TDialog *d = Open();
        if (!d)
            return;
        d->closed = true;
        TInputAnswer answer;
        answer.ModalResult = AResult;
        answer.StringValue = d->stringValue;
        answer.BoolValue = d->boolValue;
        answer.ColorValue = d->colorValue;
        if (TInputAnswerProc proc = std::move(d->onClose))
            proc(answer);
    }

    QList<TDialog> Dialogs;
};
