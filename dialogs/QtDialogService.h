#pragma once

#include "base/IDialogService.h"

#include <QFileDialog>
#include <QPointer>

#include <functional>

class QWidget;

// Non-blocking message boxes and input queries: each dialog is opened with
// open() and deletes itself when closed; the close handler runs from its
// finished signal.
class TQtDialogService final : public IDialogService
{
public:
    explicit TQtDialogService(QWidget *AParent = nullptr);

    void SetParent(QWidget *AParent) { FParent = AParent; }

    void MessageDialogAsync(const QString &AMessage, TMsgDlgType AType, TMsgDlgButtons AButtons,
                            TDialogCloseProc AOnClose = {}) override;
    void InputQueryAsync(const QString &ACaption, const QString &APrompt, const QString &ADefault,
                         TInputCloseProc AOnClose) override;
    // Opens in the folder last saved to, at first the user's documents.
    void SaveFileAsync(const QString &ACaption, const QString &ADefaultName, const QString &AFilter,
                       TFileCloseProc AOnClose) override;
    void SaveTypedFileAsync(const QString &ACaption, const QString &ADefaultName, const QStringList &AFilters,
                            int ADefaultType, TTypedFileCloseProc AOnClose) override;
    // Opens in the folder last used, at first the user's documents.
    void OpenFileAsync(const QString &ACaption, const QString &AFilter, TFileCloseProc AOnClose) override;

private:
    QString StartFolder() const;
    // A file dialog, window-modal, in the folder of the last one; AOnClose
    // gets the result, the chosen file and the index of the chosen filter.
    void ShowFileDialog(const QString &ACaption, QFileDialog::AcceptMode AMode, const QStringList &AFilters,
                        int ADefaultType, const QString &ADefaultName,
                        std::function<void(int, const QString &, int)> AOnClose);

    QPointer<QWidget> FParent;
    QString FLastFolder;
};
