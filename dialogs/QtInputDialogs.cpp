/*
 * Adapts IInputDialogs to the designed input dialog. Each method forwards its arguments to the
 * matching DlgInput function over FParent, wrapping the caller's handler so that it receives one
 * TInputAnswer.
 */
#include "dialogs/QtInputDialogs.h"

#include "dialogs/dlgInputFm.h"

namespace {

// The dialog's answer as the caller sees it.
TDlgInputCloseDialogProc Answering(TInputAnswerProc AOnClose)
{
    // The values are copied from the dialog's Params when it closes, whatever the result, so a
    // cancelled answer still carries the fields; with no handler nothing is read.
    return [onClose = std::move(AOnClose)](TfmDlgInput *ASender, int AResult) {
        if (!onClose)
            return;
        TInputAnswer answer;
        answer.ModalResult = AResult;
        answer.StringValue = ASender->Params().StringValue;
        answer.BoolValue = ASender->Params().BoolValue;
        answer.ColorValue = ASender->Params().ColorValue;
        onClose(answer);
    };
}

} // namespace

TQtInputDialogs::TQtInputDialogs(QWidget *AParent)
    : FParent(AParent)
{
}

void TQtInputDialogs::InputString(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                                  TInputAnswerProc AOnClose)
{
    // FParent.data() is null once the parent window has been destroyed.
    DlgInputString(ACaption, AStringLabel, AStringValue, Answering(std::move(AOnClose)), FParent.data());
}

void TQtInputDialogs::InputStringBool(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                                      const QString &ABoolLabel, bool ABoolValue, TInputAnswerProc AOnClose)
{
    DlgInputStringBool(ACaption, AStringLabel, AStringValue, ABoolLabel, ABoolValue, Answering(std::move(AOnClose)),
                       FParent.data());
}

void TQtInputDialogs::InputStringColor(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                                       const QString &AColorLabel, quint32 AColorValue, TInputAnswerProc AOnClose)
{
    DlgInputStringColor(ACaption, AStringLabel, AStringValue, AColorLabel, AColorValue, Answering(std::move(AOnClose)),
                        FParent.data());
}
