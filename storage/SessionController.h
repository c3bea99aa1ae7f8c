#pragma once

#include "storage/SessionNames.h"

#include <QObject>
#include <QStringList>

#include <memory>

class IDialogService;
class IFeedbackSignals;
class IInputDialogs;
class TErrorDisplay;
class TLSResult;
class TLSSettings;
class TResultListModel;
class TSessionStore;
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
    // appends it to the list and saves it. Raises on a bad base name or a
    // failed save (the run then stays listed).
    void DoFinish(std::unique_ptr<TLSResult> ARun);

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
};
