#pragma once

#include "base/IDialogService.h"

#include <QList>

// Records every dialog; the test closes them with Close()/CloseInput().
class TFakeDialogService final : public IDialogService
{
public:
    struct TDialog
    {
        bool isInput = false;
        bool isFile = false; // a save-file question
        QString message;   // message text, or the prompt of an input query
        QString caption;   // input query and save-file question
        QString text;      // default text of an input query, proposed file name
        QString filter;    // save-file question only
        TMsgDlgType type = TMsgDlgType::mtInformation;
        TMsgDlgButtons buttons = TMsgDlgButtons::mbOK;
        TDialogCloseProc onClose;
        TInputCloseProc onInputClose;
        TFileCloseProc onFileClose;
        bool isOpen = false;   // an open-file question (isFile too)
        QStringList filters;   // a save question with a choice of types
        int fileType = -1;     // the file type chosen at first there
        TTypedFileCloseProc onTypedClose;
        bool closed = false;
    };

    void MessageDialogAsync(const QString &AMessage, TMsgDlgType AType, TMsgDlgButtons AButtons,
                            TDialogCloseProc AOnClose) override
    {
        TDialog d;
        d.message = AMessage;
        d.type = AType;
        d.buttons = AButtons;
        d.onClose = std::move(AOnClose);
        Dialogs.append(std::move(d));
    }

    void InputQueryAsync(const QString &ACaption, const QString &APrompt, const QString &ADefault,
                         TInputCloseProc AOnClose) override
    {
        TDialog d;
        d.isInput = true;
        d.caption = ACaption;
        d.message = APrompt;
        d.text = ADefault;
        d.onInputClose = std::move(AOnClose);
        Dialogs.append(std::move(d));
    }

    void SaveFileAsync(const QString &ACaption, const QString &ADefaultName, const QString &AFilter,
                       TFileCloseProc AOnClose) override
    {
        TDialog d;
        d.isFile = true;
        d.caption = ACaption;
        d.text = ADefaultName;
        d.filter = AFilter;
        d.onFileClose = std::move(AOnClose);
        Dialogs.append(std::move(d));
    }

    void SaveTypedFileAsync(const QString &ACaption, const QString &ADefaultName, const QStringList &AFilters,
                            int ADefaultType, TTypedFileCloseProc AOnClose) override
    {
        TDialog d;
        d.isFile = true;
        d.caption = ACaption;
        d.text = ADefaultName;
        d.filters = AFilters;
        d.filter = AFilters.join(QStringLiteral(";;"));
        d.fileType = ADefaultType;
        d.onTypedClose = std::move(AOnClose);
        Dialogs.append(std::move(d));
    }

    void OpenFileAsync(const QString &ACaption, const QString &AFilter, TFileCloseProc AOnClose) override
    {
        TDialog d;
        d.isFile = true;
        d.isOpen = true;
        d.caption = ACaption;
        d.filter = AFilter;
        d.onFileClose = std::move(AOnClose);
        Dialogs.append(std::move(d));
    }

    // Closes the last open dialog with AResult (and AText: the text of an
    // input query, the full path chosen in a save-file question; AType: the
    // file type chosen in a question with a choice, -1 keeps the first one).
    void CloseLast(int AResult, const QString &AText = QString(), int AType = -1)
    {
        for (qsizetype i = Dialogs.size() - 1; i >= 0; --i) {
            TDialog &d = Dialogs[i];
            if (d.closed)
                continue;
            d.closed = true;
            if (d.isInput) {
                if (d.onInputClose)
                    d.onInputClose(AResult, AText);
            } else if (d.isFile) {
                if (d.onTypedClose)
                    d.onTypedClose(AResult, AText, AType < 0 ? d.fileType : AType);
                else if (d.onFileClose)
                    d.onFileClose(AResult, AText);
            } else if (d.onClose) {
                d.onClose(AResult);
            }
            return;
        }
    }

    QStringList Messages() const
    {
        QStringList list;
        for (const TDialog &d : Dialogs)
            list.append(d.message);
        return list;
    }

    QList<TDialog> Dialogs;
};
