/*
 * Keeps the list of session folder names and the index of the selected one, and drives the shared
 * list model and store from them. Menu actions open an asynchronous dialog, and its close handler
 * checks the answer. The handler then runs a rename, copy or delete command through NewCommand and
 * Record, which puts it on the undo stack. DoFinish names, stamps, lists and saves a finished run.
 * Most handlers run their work inside FErrors.Guard so that a raised error ends only that step.
 */
#include "storage/SessionController.h"

#include "base/AppError.h"
#include "base/ErrorDisplay.h"
#include "base/IDialogService.h"
#include "base/IFeedbackSignals.h"
#include "base/IInputDialogs.h"
#include "base/ScopeExit.h"
#include "storage/HistoryCommand.h"
#include "storage/LSResult.h"
#include "storage/LSUtils.h"
#include "storage/ResultListModel.h"
#include "storage/RunPalette.h"
#include "storage/SessionCopyCommand.h"
#include "storage/SessionDeleteCommand.h"
#include "storage/SessionRenameCommand.h"
#include "storage/SessionStore.h"
#include "storage/SessionTexts.h"
#include "storage/UndoTrash.h"

#include <QCoreApplication>
#include <QDate>
#include <QUndoStack>

#include <algorithm>

// FHistory gets this object as its Qt parent and is destroyed with it. The trash's folder callback
// captures AStore by reference, so the store must outlive the trash. The wall clock defaults to
// the system's local time.
TSessionController::TSessionController(TSessionStore &AStore, TResultListModel &AModel, TLSSettings &ASettings,
                                       IDialogService &ADialogs, IInputDialogs &AInputs, IFeedbackSignals &ASignals,
                                       TErrorDisplay &AErrors, QObject *AParent)
    : QObject(AParent), FStore(AStore), FModel(AModel), FSettings(ASettings), FDialogs(ADialogs), FInputs(AInputs),
      FSignals(ASignals), FErrors(AErrors), FBaseName(ASettings.BaseTestName),
      FWallClock([] { return QDateTime::currentDateTime(); }), FHistory(new QUndoStack(this)),
      FTrash(std::make_unique<TUndoTrash>(AStore.FileSystem(), [&AStore] { return AStore.NewTemporaryFolder(); }))
{
}

TSessionController::~TSessionController() = default;

QString TSessionController::CurrentSession() const
{
    // Any index outside the list, including -1, gives the empty name.
    return FCurrent >= 0 && FCurrent < FSessions.size() ? FSessions[FCurrent] : QString();
}

void TSessionController::SetNextNumber(int ANumber)
{
    // The number keeps to the number field's range: past the last number
    // the next run is named from the last one again.
    ANumber = std::clamp(ANumber, SessionNames::MinResultNumber, SessionNames::MaxResultNumber);
    // The comparison comes after clamping: asking for a number past the maximum when the number
    // already sits at the maximum changes nothing and emits nothing.
    if (FNextNumber == ANumber)
        return;
    FNextNumber = ANumber;
    emit NextNumberChanged(ANumber);
}

void TSessionController::SetWallClock(TWallClock AClock)
{
    // An empty function is ignored, so the clock is never left uncallable.
    if (AClock)
        FWallClock = std::move(AClock);
}

void TSessionController::eNameExit()
{
    // A failure to save the settings goes through the guard instead of escaping from the field's
    // exit handler.
    FErrors.Guard([this] {
        FSettings.BaseTestName = FBaseName;
        FSettings.Save();
    });
}

// ---------------------------------------------------------------------------
// Naming and saving runs

std::unique_ptr<TLSResult> TSessionController::NewResult() const
{
    auto r = std::make_unique<TLSResult>();
    r->ReflectorCount = FSettings.ReflectorCount;
    // The count is set first and the distances are then copied for r->SegmentCount() segments.
    for (int i = 0; i < r->SegmentCount(); ++i)
        r->ReflectorDistances[i] = FSettings.ReflectorDistances[i];
    return r;
}

void TSessionController::RequireSession() const
{
    // A run's file lives in a session's folder, never in the sessions root.
    if (!HasSession())
        throw EAppError(SessionTexts::NoSession());
}

void TSessionController::CheckBeforeStart() const
{
    // Each failed check plays the error beep before raising, so the user hears it even where the
    // message is shown later.
    if (!HasSession()) {
        FSignals.PlayBeepError();
        throw EAppError(SessionTexts::NoSession());
    }
    if (!SessionNames::IsValidName(FBaseName)) {
        FSignals.PlayBeepError();
        throw EAppError(SessionTexts::InvalidBaseName());
    }
}

void TSessionController::SaveResult(const TLSResult &R) const
{
    RequireSession();
    FStore.SaveResult(CurrentSession(), R);
}

bool TSessionController::ResultExists(const QString &AName) const
{
    return SessionNames::ResultExists(FModel.Results(), AName);
}

bool TSessionController::CheckNewResultName(const QString &AName, bool AShowMessages) const
{
    // The trailing return false covers a value outside the three cases.
    switch (FStore.CheckNewResultName(FModel.Results(), CurrentSession(), AName)) {
    case TNameCheck::ncFree:
        return true;
    case TNameCheck::ncTaken:
        if (AShowMessages)
            FDialogs.MessageDialogAsync(SessionTexts::ResultExists(), TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    case TNameCheck::ncInvalid:
        if (AShowMessages)
            FDialogs.MessageDialogAsync(SessionTexts::InvalidName(), TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    }
    return false;
}

void TSessionController::DoFinish(std::unique_ptr<TLSResult> ARun)
{
    // No run means nothing is named, listed or saved.
    if (!ARun)
        return;
    const QString session = CurrentSession();
    const auto isTaken = [this, &session](const QString &AName) {
        return FStore.ResultNameTaken(FModel.Results(), session, AName);
    };
    SessionNames::TResultNameSearch search = SessionNames::FindFreeResultName(FBaseName, FNextNumber, isTaken);
    // An invalid base name raises before anything changes: no number, no list entry, no file.
    if (search.Status == TNameCheck::ncInvalid)
        throw EAppError(SessionTexts::InvalidBaseName());
    QString notice;
    if (search.Status == TNameCheck::ncFree) {
        SetNextNumber(search.Number);
        if (search.Renumbered())
            notice = SessionTexts::RenumberedMessage(search.FirstChoice, search.Name);
    } else {
        const QString savedAs = SessionNames::SuffixedFreeName(search.Name, isTaken);
        notice = SessionTexts::NoFreeNumberMessage(search.Name, savedAs);
        search.Name = savedAs;
    }
    ARun->Descr = search.Name;
    if (!notice.isEmpty())
        FDialogs.MessageDialogAsync(notice, TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK,
                                    [this](int) { emit ShowResultIndicator(); });
    ARun->Active = true;
    // The run belongs to the ski named in the field, whatever number its
    // name got, and keeps when it was made for the drift of the track.
    ARun->Group = FBaseName;
    ARun->GroupDerived = false;
    // To the second, as the file keeps it: the listed run and the one
    // read back agree.
    const QDateTime now = FWallClock();
    // Drops the milliseconds, so 12:00:05.730 becomes 12:00:05.000.
    ARun->Finished = now.addMSecs(-now.time().msec());
    ARun->FinishedDerived = false;
    // A distinct, dark-enough colour not yet used in the session.
    ARun->Color = TRunPalette::NewRunColor(FModel.Results());
    SetNextNumber(FNextNumber + 1);
    // The reference is taken before the move. Append receives the owning pointer, not the record,
    // so r still names the same record, now held by the model.
    const TLSResult &r = *ARun;
    // Listed (and drawn) first, then saved: a failed save leaves the run on
    // screen and the user is told.
    FModel.Append(std::move(ARun));
    // The row is taken as the last one, the row just appended.
    const int row = FModel.Count() - 1;
    emit RunFinished(row);
    // If the save raises, RunSaved is not emitted and the run stays listed with RunFinished
    // already sent.
    SaveResult(r);
    emit RunSaved(row);
}

// ---------------------------------------------------------------------------
// Sessions

void TSessionController::SetCurrent(int AIndex)
{
    // An out-of-range index selects nothing. SessionsChanged is emitted even when the index did
    // not change.
    FCurrent = AIndex >= 0 && AIndex < FSessions.size() ? AIndex : -1;
    emit SessionsChanged();
}

void TSessionController::ClearList()
{
    FModel.SetMultiSelect(false);
    FModel.Clear();
}

void TSessionController::ListSessions()
{
    FSessions = FStore.ListSessions();
    // No session is selected now, so no session's runs stay listed: an edit,
    // a deletion or an indicator click would act outside any session.
    ClearList();
    SetCurrent(-1);
}

void TSessionController::RefreshSessions()
{
    const QStringList listed = FStore.ListSessions();
    // An unchanged list returns without any signal, so polling costs nothing while the folder is
    // quiet.
    if (listed == FSessions)
        return;
    const QString current = CurrentSession();
    const QStringList before = FSessions;
    FSessions = listed;
    if (current.isEmpty() || FSessions.contains(current)) {
        // Handles both a still-present selection, which may have moved to a new index, and no
        // selection, where indexOf of the empty name gives -1.
        SetCurrent(int(FSessions.indexOf(current)));
        return;
    }
    QStringList came;
    for (const QString &name : FSessions)
        if (!before.contains(name))
            came.append(name);
    // A rename is assumed only when exactly one name is new and the count is the same. For
    // example, with [A, B] before and [A, C] now while B was current, C is followed and loaded.
    // With [A] now, nothing is selected and the list is cleared.
    const bool renamed = came.size() == 1 && before.size() == FSessions.size();
    SetCurrent(renamed ? int(FSessions.indexOf(came.first())) : -1);
    FErrors.Guard([&] {
        if (renamed)
            LoadSession(came.first());
        else
            ClearList();
    });
}

void TSessionController::SelectSession(int AIndex)
{
    if (AIndex < 0 || AIndex >= FSessions.size())
        return;
    // The history is cleared only on a switch to a different session. Choosing the current one
    // again reloads it and keeps its undo history.
    if (FSessions[AIndex] != CurrentSession())
        ClearHistory();
    // Set directly, not through SetCurrent, so no SessionsChanged is emitted; SessionLoaded tells
    // listeners instead.
    FCurrent = AIndex;
    FErrors.Guard([this] { LoadSession(CurrentSession()); });
}

void TSessionController::LoadSession(const QString &AName)
{
    ClearList();
    // NewResult is passed as the factory for the records the store builds.
    TSessionLoad load = FStore.LoadSession(AName, [this] { return NewResult(); });
    FModel.Reset(std::move(load.Results));
    emit SessionLoaded();
    // Files that could not be read are left out, and the user is told once.
    if (!load.SkippedFiles.isEmpty())
        FDialogs.MessageDialogAsync(load.SkippedMessage(), TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
}

bool TSessionController::SessionExists(const QString &AName) const
{
    return FStore.SessionExists(AName);
}

bool TSessionController::CheckNewSessionName(const QString &AName) const
{
    switch (FStore.CheckNewSessionName(AName)) {
    case TNameCheck::ncFree:
        return true;
    case TNameCheck::ncTaken:
        FDialogs.MessageDialogAsync(SessionTexts::SessionExists(), TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    case TNameCheck::ncInvalid:
        FDialogs.MessageDialogAsync(SessionTexts::InvalidName(), TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return false;
    }
    return false;
}

void TSessionController::DoSessionAddAction()
{
    FDialogs.InputQueryAsync(QString(), SessionTexts::SessionPrompt(),
                             SessionNames::DefaultSessionName(QDate::currentDate()),
                             [this](int AResult, const QString &AValue) { SessionAddClosed(AResult, AValue); });
}

void TSessionController::SessionAddClosed(int AModalResult, const QString &AValue)
{
    FErrors.Guard([&] {
        // A cancelled dialog or a refused name returns quietly; CheckNewSessionName has already
        // shown its message.
        if (AModalResult != mrOk || !CheckNewSessionName(AValue))
            return;
        FStore.CreateSession(AValue);
        ClearHistory();
        // The new name is appended at the end of the list instead of relisting the folders.
        FSessions.append(AValue);
        SetCurrent(int(FSessions.size()) - 1);
        LoadSession(AValue);
    });
}

void TSessionController::DoSessionEditAction()
{
    if (!HasSession())
        return;
    FInputs.InputString(SessionTexts::RenameSessionCaption(), SessionTexts::SessionNameLabel(), CurrentSession(),
                        [this](const TInputAnswer &AAnswer) { SessionEditClosed(AAnswer); });
}

void TSessionController::SessionEditClosed(const TInputAnswer &AAnswer)
{
    FErrors.Guard([&] {
        if (!HasSession() || AAnswer.ModalResult != mrOk)
            return;
        const QString oldName = CurrentSession();
        const QString newName = AAnswer.StringValue;
        // A change of Latin letter case only changes nothing.
        if (!SessionNames::SameIgnoringAsciiCase(newName, oldName) && CheckNewSessionName(newName)) {
            // Non-destructive, so Record emits no UndoOffered for a rename.
            auto command = NewCommand(QCoreApplication::translate("SessionController", "Переименование сессии"), false);
            command->Run(std::make_unique<TSessionRenameCommand>(*this, oldName, newName));
            Record(std::move(command));
        }
    });
}

void TSessionController::DoSessionCopyAction()
{
    if (!HasSession())
        return;
    FInputs.InputString(SessionTexts::CopySessionCaption(), SessionTexts::SessionNameLabel(),
                        CurrentSession() + QLatin1Char('_'),
                        [this](const TInputAnswer &AAnswer) { SessionCopyClosed(AAnswer); });
}

void TSessionController::SessionCopyClosed(const TInputAnswer &AAnswer)
{
    if (!HasSession() || AAnswer.ModalResult != mrOk)
        return;
    const QString oldName = CurrentSession();
    const QString newName = AAnswer.StringValue;
    bool copied = false;
    FErrors.Guard([&] {
        if (CheckNewSessionName(newName)) {
            // The runs are cleared before copying, so nothing is left listed if the copy raises.
            ClearList();
            auto command = NewCommand(QCoreApplication::translate("SessionController", "Копия сессии"), false);
            command->Run(std::make_unique<TSessionCopyCommand>(*this, oldName, newName));
            Record(std::move(command));
            copied = true;
        }
    });
    // This point is reached when the name was refused or the copy raised. Relisting drops any
    // selection, and a name that names an existing session is selected again.
    if (copied)
        return;
    // A refused name that names an existing session selects and loads that
    // session; a failed copy lists the sessions again.
    FErrors.Guard([&] {
        ListSessions();
        const int i = int(FSessions.indexOf(newName));
        if (i >= 0) {
            SetCurrent(i);
            LoadSession(newName);
        }
    });
}

void TSessionController::DoSessionDelAction()
{
    if (!HasSession())
        return;
    FDialogs.MessageDialogAsync(SessionTexts::DeleteQuestion(CurrentSession()), TMsgDlgType::mtConfirmation,
                                TMsgDlgButtons::mbOKCancel, [this](int AResult) { SessionDelClosed(AResult); });
}

void TSessionController::SessionDelClosed(int AModalResult)
{
    if (!HasSession() || AModalResult != mrOk)
        return;
    const QString name = CurrentSession();
    // The empty name would name the sessions folder itself.
    FErrors.Guard([&] {
        ClearList();
        if (name.isEmpty())
            return;
        // Marked destructive, so Record emits UndoOffered once the deletion is recorded.
        auto command = NewCommand(QCoreApplication::translate("SessionController", "Удаление сессии"), true);
        command->Run(std::make_unique<TSessionDeleteCommand>(*this, name));
        Record(std::move(command));
    });
    // Also when the deletion failed: no session is selected afterwards.
    FErrors.Guard([this] { ListSessions(); });
}

// ---------------------------------------------------------------------------
// The undo history

void TSessionController::ClearHistory()
{
    FHistory->clear();
}

std::unique_ptr<THistoryCommand> TSessionController::NewCommand(const QString &AText, bool ADestructive)
{
    return std::make_unique<THistoryCommand>(AText, FErrors, ADestructive);
}

void TSessionController::Record(std::unique_ptr<THistoryCommand> ACommand)
{
    // An entry whose parts never ran is dropped rather than pushed as an undo step that does
    // nothing.
    if (!ACommand || ACommand->IsEmpty())
        return;
    const bool offer = ACommand->Destructive();
    // The undo stack takes ownership of the released command.
    FHistory->push(ACommand.release());
    if (offer)
        emit UndoOffered();
}

TRunCommandScope TSessionController::RunScope() const
{
    RequireSession();
    // Raises before building the scope, so run commands never get an empty session name.
    return TRunCommandScope{FModel, FStore, *FTrash, CurrentSession()};
}

void TSessionController::ShowSession(const QString &AName)
{
    FSessions = FStore.ListSessions();
    ClearList();
    // An empty name, or one no longer among the folders, selects nothing and leaves the run list
    // cleared.
    const int i = AName.isEmpty() ? -1 : int(FSessions.indexOf(AName));
    SetCurrent(i);
    if (i >= 0)
        LoadSession(AName);
}

void TSessionController::RenameListed(const QString &AOld, const QString &ANew)
{
    // The entry keeps its position and nothing is reloaded; only the selector is told to redraw.
    const int i = int(FSessions.indexOf(AOld));
    if (i < 0)
        return;
    FSessions[i] = ANew;
    emit SessionsChanged();
}
