/*
 * Opens message boxes, text queries and file dialogs without blocking. Each dialog is made on the
 * heap over FParent, set to delete itself on close and shown with open(). A lambda on its finished
 * signal turns the outcome into mrOk, mrCancel or mrNone and passes it to the caller's handler
 * through RunCloseOnce. The file dialogs share ShowFileDialog, which starts in StartFolder and
 * stores the folder of each accepted file in FLastFolder for the next one.
 */
#include "dialogs/QtDialogService.h"

#include "dialogs/TouchStyle.h"

#include "base/CloseOnce.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <memory>

namespace {

QMessageBox::Icon IconOf(TMsgDlgType AType)
{
    switch (AType) {
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    }
    // A value outside the four cases gives a box without an icon.
    return QMessageBox::NoIcon;
}

} // namespace

TQtDialogService::TQtDialogService(QWidget *AParent)
    : FParent(AParent)
{
}

void TQtDialogService::MessageDialogAsync(const QString &AMessage, TMsgDlgType AType, TMsgDlgButtons AButtons,
                                          TDialogCloseProc AOnClose)
{
    auto *box = new QMessageBox(FParent.data()); // deleted on close
    box->setAttribute(Qt::WA_DeleteOnClose);
    ApplyTouchStyle(box);
    box->setIcon(IconOf(AType));
    box->setWindowTitle(QApplication::applicationDisplayName());
    box->setText(AMessage);
    QPushButton *ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton *cancel = nullptr;
    if (AButtons == TMsgDlgButtons::mbOKCancel)
        cancel = box->addButton(QCoreApplication::translate("QtDialogService", "Отмена"), QMessageBox::RejectRole);
    box->setDefaultButton(ok);
    // Escape presses Cancel when there is one, otherwise OK, so a one-button box left by Escape
    // reports mrOk.
    box->setEscapeButton(cancel ? static_cast<QAbstractButton *>(cancel) : ok);
    // The handler runs once, whichever way the box is closed.
    auto handler = std::make_shared<TDialogCloseProc>(std::move(AOnClose));
    // The box is the connection's context, so the lambda goes with it; ok and cancel are its
    // buttons and still alive when finished fires.
    QObject::connect(box, &QDialog::finished, box, [box, ok, cancel, handler](int) {
        const QAbstractButton *clicked = box->clickedButton();
        // Closing with no button clicked leaves mrNone.
        int result = mrNone;
        if (clicked == ok)
            result = mrOk;
        else if (cancel && clicked == cancel)
            result = mrCancel;
        RunCloseOnce(*handler, "Message dialog close procedure", result);
    });
    box->open();
}

void TQtDialogService::InputQueryAsync(const QString &ACaption, const QString &APrompt, const QString &ADefault,
                                       TInputCloseProc AOnClose)
{
    auto *dlg = new QInputDialog(FParent.data()); // deleted on close
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    ApplyTouchStyle(dlg);
    dlg->setWindowTitle(ACaption);
    dlg->setLabelText(APrompt);
    dlg->setTextValue(ADefault);
    dlg->setOkButtonText(QStringLiteral("OK"));
    dlg->setCancelButtonText(QCoreApplication::translate("QtDialogService", "Отмена"));
    auto handler = std::make_shared<TInputCloseProc>(std::move(AOnClose));
    QObject::connect(dlg, &QDialog::finished, dlg, [dlg, handler](int AResult) {
        // Anything but Accepted counts as mrCancel, and the typed text is passed on either way.
        RunCloseOnce(*handler, "Input query close procedure", AResult == QDialog::Accepted ? mrOk : mrCancel,
                     dlg->textValue());
    });
    dlg->open();
}

void TQtDialogService::SaveFileAsync(const QString &ACaption, const QString &ADefaultName, const QString &AFilter,
                                     TFileCloseProc AOnClose)
{
    auto handler = std::make_shared<TFileCloseProc>(std::move(AOnClose));
    // The filter string is split at ";;" into one entry per filter, the first preselected; the
    // chosen filter's index is dropped.
    ShowFileDialog(ACaption, QFileDialog::AcceptSave, AFilter.split(QStringLiteral(";;")), 0, ADefaultName,
                   [handler](int AResult, const QString &AFileName, int) {
                       RunCloseOnce(*handler, "File dialog close procedure", AResult, AFileName);
                   });
}

QString TQtDialogService::StartFolder() const
{
    QString folder = FLastFolder;
    // Falls back in turn: the last folder if it is still a directory, then the documents folder,
    // then the home folder; a deleted last folder, for example, opens in documents.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder;
}

void TQtDialogService::ShowFileDialog(const QString &ACaption, QFileDialog::AcceptMode AMode,
                                      const QStringList &AFilters, int ADefaultType, const QString &ADefaultName,
                                      std::function<void(int, const QString &, int)> AOnClose)
{
    auto *dlg = new QFileDialog(FParent.data(), ACaption); // deleted on close
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setAcceptMode(AMode);
    // Save accepts a name not yet on disk; open takes only an existing file.
    dlg->setFileMode(AMode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg->setNameFilters(AFilters);
    // An index outside the list, such as -1, leaves the dialog's default filter chosen.
    if (ADefaultType >= 0 && ADefaultType < AFilters.size())
        dlg->selectNameFilter(AFilters[ADefaultType]);
    dlg->setDirectory(StartFolder());
    if (!ADefaultName.isEmpty())
        dlg->selectFile(ADefaultName);
    QObject::connect(dlg, &QDialog::finished, dlg, [this, dlg, AFilters, AOnClose = std::move(AOnClose)](int AResult) {
        const QStringList files = dlg->selectedFiles();
        // An accepted dialog with no selected file counts as cancelled and gives an empty name.
        const bool ok = AResult == QDialog::Accepted && !files.isEmpty();
        // The next file dialog opens where this one ended.
        if (ok)
            FLastFolder = QFileInfo(files.first()).absolutePath();
        // The filter index is -1 when the selected filter is not one of AFilters.
        AOnClose(ok ? mrOk : mrCancel, ok ? files.first() : QString(), int(AFilters.indexOf(dlg->selectedNameFilter())));
    });
    dlg->open();
}

void TQtDialogService::SaveTypedFileAsync(const QString &ACaption, const QString &ADefaultName,
                                          const QStringList &AFilters, int ADefaultType, TTypedFileCloseProc AOnClose)
{
    auto handler = std::make_shared<TTypedFileCloseProc>(std::move(AOnClose));
    // Unlike SaveFileAsync, the caller's filter list and default index pass straight through, and
    // the chosen index reaches the handler.
    ShowFileDialog(ACaption, QFileDialog::AcceptSave, AFilters, ADefaultType, ADefaultName,
                   [handler](int AResult, const QString &AFileName, int AType) {
                       RunCloseOnce(*handler, "File dialog close procedure", AResult, AFileName, AType);
                   });
}

void TQtDialogService::OpenFileAsync(const QString &ACaption, const QString &AFilter, TFileCloseProc AOnClose)
{
    auto handler = std::make_shared<TFileCloseProc>(std::move(AOnClose));
    // No default name: the open dialog starts with no file selected.
    ShowFileDialog(ACaption, QFileDialog::AcceptOpen, AFilter.split(QStringLiteral(";;")), 0, QString(),
                   [handler](int AResult, const QString &AFileName, int) {
                       RunCloseOnce(*handler, "File dialog close procedure", AResult, AFileName);
                   });
}
