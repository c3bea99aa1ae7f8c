/*
 * Guard runs an action and turns any failure into a message for Show, which opens a non-blocking
 * error dialog with an OK button. ESilentAbort is dropped without a dialog.
 */
#include "base/ErrorDisplay.h"

#include "base/AppError.h"
#include "base/IDialogService.h"

#include <QCoreApplication>

TErrorDisplay::TErrorDisplay(IDialogService &ADialogs)
    : FDialogs(ADialogs)
{
}

bool TErrorDisplay::Guard(const std::function<void()> &AAction) noexcept
{
    try {
        AAction();
        return true;
    } catch (const ESilentAbort &) {
    } catch (const EAppError &e) {
        Show(e.Message());
    } catch (const std::exception &e) {
        // ESilentAbort is a std::exception too, but its earlier handler keeps it from reaching
        // here.
        Show(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Show(QCoreApplication::translate("ErrorDisplay", "Неизвестная ошибка"));
    }
    return false;
}

void TErrorDisplay::Show(const QString &AMessage) noexcept
{
    try {
        FDialogs.MessageDialogAsync(AMessage, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
    } catch (...) {
        // Nothing more can be done for a failing dialog.
    }
}
