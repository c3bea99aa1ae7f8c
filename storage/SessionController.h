#pragma once

#include "storage/RunCommandScope.h"
#include "storage/SessionNames.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class IDialogService;
class IFeedbackSignals;
class IInputDialogs;
class TErrorDisplay;
class TLSResult;
class TLSSettings;
class TResultListModel;
class TSessionStore;
class THistoryCommand;
class TUndoTrash;
class QUndoStack;
struct TInputAnswer;

// The sessions and the naming and saving of runs: the list of session
// folders and the selected one, the session menu (new, rename, copy,
// delete), the base name and next number that name a finished run, and the
// loading of a session's runs into the list model. It asks its questions
// through the dialog services and reports the list of sessions by signals;
// the window shows them in its selector.
class TSessionController : public QObject
{
    Q_OBJECT

public:
    // Every reference must outlive the controller.
    TSessionController(TSessionStore &AStore, TResultListModel &AModel, TLSSettings &ASettings,
                       IDialogService &ADialogs, IInputDialogs &AInputs, IFeedbackSignals &ASignals,
                       TErrorDisplay &AErrors, QObject *AParent = nullptr);
    ~TSessionController() override;

    TSessionStore &Store() const { return FStore; }
    const QStringList &Sessions() const { return FSessions; }
    // -1 when no session is selected.
    int CurrentIndex() const { return FCurrent; }
    // Empty when no session is selected.
    QString CurrentSession() const;
    bool HasSession() const { return FCurrent >= 0; }

    // The measurement-name field ("Наимен.") and the number field. The base
    // name starts as the settings' one: a field that already shows that
    // text tells no change.
    const QString &BaseName() const { return FBaseName; }
    void SetBaseName(const QString &AName) { FBaseName = AName; }
    int NextNumber() const { return FNextNumber; }
    // Kept within SessionNames::MinResultNumber..MaxResultNumber.
    void SetNextNumber(int ANumber);
    // Writes the base name into the settings file (when the field is left).
    void eNameExit();

    // A new record with the settings' reflector count and distances.
    std::unique_ptr<TLSResult> NewResult() const;
    // Raises the "choose a session" error when no session is selected.
    void RequireSession() const;
    // The checks of a run start that concern the session and the name:
    // a session is selected and the base name is valid (both after the
    // error signal).
    void CheckBeforeStart() const;
    void SaveResult(const TLSResult &R) const;
    bool ResultExists(const QString &AName) const;
    // Free, or the message (when AShowMessages) and false.
    bool CheckNewResultName(const QString &AName, bool AShowMessages) const;
    // Names a finished run from the base name and the next free number,
    // gives it the base name as its group and the wall clock's time as its
    // finish, appends it to the list and saves it; RunSaved follows a save
    // that succeeded. Raises on a bad base name or a failed save (the run
    // then stays listed).
    void DoFinish(std::unique_ptr<TLSResult> ARun);

    // The wall clock that stamps a run's finish (local time with its UTC
    // offset); the system's unless tests set another.
    using TWallClock = std::function<QDateTime()>;
    void SetWallClock(TWallClock AClock);

    // Fills the list of sessions from the folders; no session is selected
    // afterwards and the list of runs is empty.
    void ListSessions();
    // The data folder changed outside the program: the list follows it.
    // The selected session stays selected with its runs; renamed (it alone
    // went and one other came) it is followed under its new name; gone,
    // none is selected.
    void RefreshSessions();
    // The user chose the session at AIndex in the selector.
    void SelectSession(int AIndex);
    void LoadSession(const QString &AName);
    bool SessionExists(const QString &AName) const;
    bool CheckNewSessionName(const QString &AName) const;

    // The session menu, each with its close handler.
    void DoSessionAddAction();
    void SessionAddClosed(int AModalResult, const QString &AValue);
    void DoSessionEditAction();
    void SessionEditClosed(const TInputAnswer &AAnswer);
    void DoSessionCopyAction();
    void SessionCopyClosed(const TInputAnswer &AAnswer);
    void DoSessionDelAction();
    void SessionDelClosed(int AModalResult);

    // The undo history of the current session's runs and of the session
    // menu. It belongs to the session: the user's choice of another session
    // (or a new one) clears it, and it ends with the program.
    QUndoStack &History() const { return *FHistory; }
    void ClearHistory();
    // Where deleted runs and sessions go.
    TUndoTrash &Trash() const { return *FTrash; }
    // An empty entry of the history; its parts are run by the caller, and
    // Record then keeps it.
    std::unique_ptr<THistoryCommand> NewCommand(const QString &AText, bool ADestructive);
    // Keeps a done entry (one without parts is dropped); a destructive one
    // emits UndoOffered.
    void Record(std::unique_ptr<THistoryCommand> ACommand);
    // What the commands on runs of the current session work on.
    TRunCommandScope RunScope() const;
    // For the session commands, keeping the history: the sessions listed
    // again and AName selected and loaded; none with the empty name.
    void ShowSession(const QString &AName);
    // The selector's entry AOld is named ANew now.
    void RenameListed(const QString &AOld, const QString &ANew);

Q_SIGNALS:
    // The list of sessions or the selected one changed.
    void SessionsChanged();
    // The next number changed (the number field follows it).
    void NextNumberChanged(int ANumber);
    // The notice about a renumbered run was closed: the final time is
    // shown again.
    void ShowResultIndicator();
    // A run was appended by DoFinish at ARow.
    void RunFinished(int ARow);
    // The run at ARow, appended by DoFinish, is in its file.
    void RunSaved(int ARow);
    // The runs of the current session were loaded (also after a switch of
    // session by the selector, which emits no SessionsChanged).
    void SessionLoaded();
    // An action that removed runs or a session was done: its undo is worth
    // offering at once.
    void UndoOffered();

private:
    void SetCurrent(int AIndex);
    void ClearList();

    TSessionStore &FStore;
    TResultListModel &FModel;
    TLSSettings &FSettings;
    IDialogService &FDialogs;
    IInputDialogs &FInputs;
    IFeedbackSignals &FSignals;
    TErrorDisplay &FErrors;
    QStringList FSessions;
    int FCurrent = -1;
    QString FBaseName;
    int FNextNumber = 1;
    TWallClock FWallClock;
    // Owned through the controller as their parent.
    QUndoStack *FHistory;
    std::unique_ptr<TUndoTrash> FTrash;
};
