#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Modal results passed to close handlers.
constexpr int mrNone = 0;   // closed by the close box
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

enum class TMsgDlgType { mtInformation, mtWarning, mtError, mtConfirmation };
enum class TMsgDlgButtons { mbOK, mbOKCancel };

// Receives the modal result of a message dialog.
using TDialogCloseProc = std::function<void(int AModalResult)>;
// Receives the modal result and the text of an input query.
using TInputCloseProc = std::function<void(int AModalResult, const QString &AValue)>;
// Receives the modal result and the full path of the file chosen.
using TFileCloseProc = std::function<void(int AModalResult, const QString &AFileName)>;
// The same with the index of the file type chosen in the dialog.
using TTypedFileCloseProc = std::function<void(int AModalResult, const QString &AFileName, int AType)>;

// The platform's asynchronous (non-blocking) dialogs: each call returns at
// once, and the close handler runs later on the UI thread, exactly once.
// Tests use a double that records every dialog and answers as told.
class IDialogService
{
public:
    virtual ~IDialogService() = default;
    virtual void MessageDialogAsync(const QString &AMessage, TMsgDlgType AType, TMsgDlgButtons AButtons,
                                    TDialogCloseProc AOnClose = {}) = 0;
    virtual void InputQueryAsync(const QString &ACaption, const QString &APrompt, const QString &ADefault,
                                 TInputCloseProc AOnClose) = 0;
    // Asks where to save a file: ADefaultName is the proposed file name
    // (without folder), AFilter the file types as "PNG (*.png);;PDF (*.pdf)".
    // The user confirms replacing an existing file in the dialog.
    virtual void SaveFileAsync(const QString &ACaption, const QString &ADefaultName, const QString &AFilter,
                               TFileCloseProc AOnClose) = 0;
    // The same with a choice of file types, AFilters one "name (*.ext)"
    // each, ADefaultType chosen at first; the handler gets the type chosen.
    virtual void SaveTypedFileAsync(const QString &ACaption, const QString &ADefaultName, const QStringList &AFilters,
                                    int ADefaultType, TTypedFileCloseProc AOnClose) = 0;
    // Asks for an existing file to open.
    virtual void OpenFileAsync(const QString &ACaption, const QString &AFilter, TFileCloseProc AOnClose) = 0;
};
