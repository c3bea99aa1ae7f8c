// The main window's routines for naming and saving runs and for the
// sessions: the session selector and its menu. The folders and files are
// TSessionStore's; these routines ask the user and keep the window in step.
#include "app/KorvaneFmA.h"
#include "ui_KorvaneFmA.h"

#include "app/SessionTexts.h"
#include "base/AppError.h"
#include "base/ScopeExit.h"
#include "dialogs/IDialogService.h"
#include "dialogs/dlgInputFm.h"
#include "storage/LSUtils.h"
#include "storage/SessionNames.h"
#include "storage/SessionStore.h"

#include <QDate>

#include <exception>

std::unique_ptr<TLSResult> TfmKorvane::NewResult() const
{
    // ReflectorCount is set before the loop, because its bound comes from the new result's
    // SegmentCount.
    auto r = std::make_unique<TLSResult>();
    r->ReflectorCount = FSettings->ReflectorCount;
    for (int i = 0; i < r->SegmentCount(); ++i)
        r->ReflectorDistances[i] = FSettings->ReflectorDistances[i];
    return r;
}

void TfmKorvane::CheckBeforeStart()
{
    // The checks run in order: connection, session, then base name. Each failure beeps and throws.
    // A missing connection starts a reconnect and aborts silently.
    if (!IsBTConnectionActive()) {
        PlayBeepError();
        EnsureBTConnection();
        throw ESilentAbort();
    }
    if (ui->cbSession->currentIndex() < 0) {
        PlayBeepError();
        throw EAppError(SessionTexts::NoSession);
    }
    if (!SessionNames::IsValidName(ui->eName->text())) {
        PlayBeepError();
        throw EAppError(SessionTexts::InvalidBaseName);
    }
}

void TfmKorvane::DoFinish()
{
    // Runs on every exit, including the early return and a throw, so one finished run is saved
    // only once.
    TScopeExit clearSuccess([this] { FRun.FMeasureSuccesful = false; });
    if (!FRun.FMeasureSuccesful || !FRun.currRes)
        return;

    const QString session = CurrentSession();
    // A name counts as taken if a listed run or the session's files on disk already use it.
    const auto isTaken = [this, &session](const QString &AName) { return FStore->ResultNameTaken(FSerList, session, AName); };
    // The search starts from the base name and the counter. ncFree returns a free number, which
    // differs from the first choice when that one was taken.
    SessionNames::TResultNameSearch search = SessionNames::FindFreeResultName(ui->eName->text(), ui->eNum->value(), isTaken);
    if (search.Status == TNameCheck::ncInvalid)
        throw EAppError(SessionTexts::InvalidBaseName);
    QString notice;
    if (search.Status == TNameCheck::ncFree) {
        ui->eNum->setValue(search.Number);
        if (search.Renumbered())
            notice = SessionTexts::RenumberedMessage(search.FirstChoice, search.Name);
    } else {
        // No number was free, so a suffixed name is used and the user is told what was chosen.
        const QString savedAs = SessionNames::SuffixedFreeName(search.Name, isTaken);
        notice = SessionTexts::NoFreeNumberMessage(search.Name, savedAs);
        search.Name = savedAs;
    }
    FRun.currRes->Descr = search.Name;
    if (!notice.isEmpty())
        FDlgASyncService->MessageDialogAsync(notice, TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK,
                                             [this](int) { ShowResultIndicator(); });
    FRun.currRes->Active = true;
    // Moves the counter on for the next run.
    ui->eNum->setValue(ui->eNum->value() + 1);
    FSerList.push_back(std::move(FRun.currRes));
    // currRes was moved into the list, so the run is reached through the list from here on.
    TLSResult &r = *FSerList.back();
    // All runs, not the new one alone: a new best moves every relative line.
    RedrawResults();
    RebuildResultTree();
    if (ui->tw1->topLevelItemCount() > 0)
        ui->tw1->setCurrentItem(ui->tw1->topLevelItem(ui->tw1->topLevelItemCount() - 1));
    SaveResult(r);
}

void TfmKorvane::SaveResult(const TLSResult &R)
{
    RequireSession();
    FStore->SaveResult(CurrentSession(), R);
}

void TfmKorvane::RequireSession() const
{
    // A run's file lives in a session's folder, never in the sessions root.
    if (ui->cbSession->currentIndex() < 0)
        throw EAppError(SessionTexts::NoSession);
}

QString TfmKorvane::CurrentSession() const
{
    // Gives an empty string when no session is selected.
    return ui->cbSession->currentIndex() >= 0 ? ui->cbSession->currentText() : QString();
}

bool TfmKorvane::ResultExists(const QString &AName) const
{
    return SessionNames::ResultExists(FSerList, AName);
}

bool TfmKorvane::CheckNewResultName(const QString &AName, bool AShowMessages)
{
    // AShowMessages false checks a name without showing any dialog.
    switch (FStore->CheckNewResultName(FSerList, CurrentSession(), AName)) {
    case TNameCheck::ncFree:
        return true;
    case TNameCheck::ncTaken:
        if (AShowMessages)
            FDlgASyncService->MessageDialogAsync(SessionTexts::ResultExists, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    case TNameCheck::ncInvalid:
        if (AShowMessages)
            FDlgASyncService->MessageDialogAsync(SessionTexts::InvalidName, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    }
    // Reached only by a value outside the three cases.
    return false;
}

void TfmKorvane::eNameExit()
{
    // The base name is stored when the field is left; Guard shows any failure to save.
    FErrors.Guard([this] {
        FSettings->BaseTestName = ui->eName->text();
        FSettings->Save();
    });
}

// ---------------------------------------------------------------------------
// Sessions

namespace {

// Sets the selector lock for one scope, clearing it also on an exception.
auto LockFor(bool &AFlag)
{
    // While FLock is set, cbSessionChange ignores selector changes made in code.
    AFlag = true;
    return TScopeExit([&AFlag] { AFlag = false; });
}

} // namespace

void TfmKorvane::ListSessions()
{
    auto lock = LockFor(FLock);
    ui->cbSession->clear();
    ui->cbSession->addItems(FStore->ListSessions());
    // Filling the selector may select its first item; the lock stops a load, and -1 leaves nothing
    // selected.
    ui->cbSession->setCurrentIndex(-1);
    // No session is selected now, so no session's runs stay listed: an edit,
    // a deletion or an indicator click would act outside any session.
    SetListMultiselect(false);
    ClearResults();
    ClearReflectorStat();
    RedrawResults();
}

void TfmKorvane::cbSessionChange()
{
    // Changes made while the selector is locked, or that leave it empty, load nothing.
    if (FLock || ui->cbSession->currentIndex() < 0)
        return;
    FErrors.Guard([this] { LoadSession(ui->cbSession->currentText()); });
}

void TfmKorvane::LoadSession(const QString &AName)
{
    SetListMultiselect(false);
    ClearResults();
    // Each loaded run starts from NewResult, with the settings' reflector values, before its file
    // is read.
    TSessionLoad load = FStore->LoadSession(AName, [this] { return NewResult(); });
    FSerList = std::move(load.Results);
    RedrawResults();
    RebuildResultTree();
    // Files that could not be read are left out, and the user is told once.
    if (!load.SkippedFiles.isEmpty())
        FDlgASyncService->MessageDialogAsync(load.SkippedMessage(), TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
}

bool TfmKorvane::SessionExists(const QString &AName) const
{
    return FStore->SessionExists(AName);
}

bool TfmKorvane::CheckNewSessionName(const QString &AName)
{
    switch (FStore->CheckNewSessionName(AName)) {
    case TNameCheck::ncFree:
        return true;
    case TNameCheck::ncTaken:
        FDlgASyncService->MessageDialogAsync(SessionTexts::SessionExists, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    case TNameCheck::ncInvalid:
        FDlgASyncService->MessageDialogAsync(SessionTexts::InvalidName, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    }
    return false;
}

void TfmKorvane::btSessionClick()
{
    ppSessMenu->popup(ui->btSession->mapToGlobal(QPoint(0, ui->btSession->height())));
}

void TfmKorvane::DoSessionAddAction()
{
    // The suggested name comes from today's date.
    FDlgASyncService->InputQueryAsync(QString(), SessionTexts::SessionPrompt,
                                      SessionNames::DefaultSessionName(QDate::currentDate()),
                                      [this](int AResult, const QString &AValue) { SessionAddClosed(AResult, AValue); });
}

void TfmKorvane::SessionAddClosed(int AModalResult, const QString &AValue)
{
    FErrors.Guard([&] {
        // Locked so that selecting the new item does not load it twice; LoadSession below loads it
        // once.
        auto lock = LockFor(FLock);
        if (AModalResult != mrOk || !CheckNewSessionName(AValue))
            return;
        FStore->CreateSession(AValue);
        ui->cbSession->addItem(AValue);
        ui->cbSession->setCurrentIndex(ui->cbSession->count() - 1);
        LoadSession(AValue);
    });
}

void TfmKorvane::DoSessionEditAction()
{
    if (ui->cbSession->currentIndex() < 0)
        return;
    DlgInputString(SessionTexts::RenameSessionCaption, SessionTexts::SessionNameLabel, ui->cbSession->currentText(),
                   [this](TfmDlgInput *ADialog, int AResult) { SessionEditClosed(ADialog, AResult); }, this);
}

void TfmKorvane::SessionEditClosed(TfmDlgInput *ADialog, int AModalResult)
{
    FErrors.Guard([&] {
        if (ui->cbSession->currentIndex() < 0 || AModalResult != mrOk)
            return;
        auto lock = LockFor(FLock);
        const QString oldName = ui->cbSession->currentText();
        const QString newName = ADialog->Params().StringValue;
        // A change of Latin letter case only changes nothing.
        if (!SessionNames::SameIgnoringAsciiCase(newName, oldName) && CheckNewSessionName(newName)) {
            // The store renames the folder first; the selector changes only if that succeeded.
            FStore->RenameSession(oldName, newName);
            ui->cbSession->setItemText(ui->cbSession->currentIndex(), newName);
        }
        // Repaints the selector, which may still show the old text after a refused name.
        ui->cbSession->update();
    });
}

void TfmKorvane::DoSessionCopyAction()
{
    if (ui->cbSession->currentIndex() < 0)
        return;
    // The suggested copy name is the current name followed by "_".
    DlgInputString(SessionTexts::CopySessionCaption, SessionTexts::SessionNameLabel,
                   ui->cbSession->currentText() + QLatin1Char('_'),
                   [this](TfmDlgInput *ADialog, int AResult) { SessionCopyClosed(ADialog, AResult); }, this);
}

void TfmKorvane::SessionCopyClosed(TfmDlgInput *ADialog, int AModalResult)
{
    if (ui->cbSession->currentIndex() < 0 || AModalResult != mrOk)
        return;
    // Read before the guards: ListSessions below rebuilds the selector.
    const QString oldName = ui->cbSession->currentText();
    const QString newName = ADialog->Params().StringValue;
    FErrors.Guard([&] {
        auto lock = LockFor(FLock);
        if (CheckNewSessionName(newName)) {
            SetListMultiselect(false);
            ClearResults();
            FStore->CopySession(oldName, newName);
        }
    });
    // In every case: a refused name that names an existing session selects
    // and loads that session.
    FErrors.Guard([&] {
        ui->cbSession->update();
        // ListSessions clears the selection. The lock is released by now, so the setCurrentIndex
        // below goes through cbSessionChange and loads that session.
        ListSessions();
        const int i = ui->cbSession->findText(newName);
        if (i >= 0)
            ui->cbSession->setCurrentIndex(i);
    });
}

void TfmKorvane::DoSessionDelAction()
{
    if (ui->cbSession->currentIndex() < 0)
        return;
    // Deletion waits for an asynchronous confirmation; SessionDelClosed acts only on OK.
    FDlgASyncService->MessageDialogAsync(SessionTexts::DeleteQuestion(ui->cbSession->currentText()),
                                         TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbOKCancel,
                                         [this](int AResult) { SessionDelClosed(AResult); });
}

void TfmKorvane::SessionDelClosed(int AModalResult)
{
    if (ui->cbSession->currentIndex() < 0 || AModalResult != mrOk)
        return;
    // Taken before the guard, because the selection changes afterwards.
    const QString name = ui->cbSession->currentText();
    FErrors.Guard([&] {
        auto lock = LockFor(FLock);
        SetListMultiselect(false);
        ClearResults();
        FStore->DeleteSession(name);
    });
    // Also when the deletion failed: no session is selected afterwards.
    FErrors.Guard([this] { ListSessions(); });
}
