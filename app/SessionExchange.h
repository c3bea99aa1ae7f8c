#pragma once

#include "base/ErrorDisplay.h"

#include <QObject>
#include <QString>

#include <functional>

class IDialogService;
class TSessionController;

// The session menu's exchange with colleagues: "Экспорт сессии…" writes the
// current session as one ZIP archive, "Импорт сессии…" makes a new session
// from one (storage/SessionArchive). An import never replaces a session: a
// taken name is refused and another one proposed.
class TSessionExchange : public QObject
{
    Q_OBJECT

public:
    // Called with the new session's name after an import; the window lists
    // the sessions again and selects it.
    using TImportedProc = std::function<void(const QString &ASession)>;

    // Every reference must outlive it.
    TSessionExchange(TSessionController &ASessions, IDialogService &ADialogs, TImportedProc AOnImported,
                     QObject *AParent = nullptr);

    // Asks for the archive file (proposing "<session>.zip") and writes it.
    void ExportSession();
    // Asks for an archive, reads and checks it, then asks for the new
    // session's name (proposing the archive's own, made free).
    void ImportSession();

private:
    void AskImportName(const QString &AArchiveFile, const QString &AProposed);
    bool IsTaken(const QString &AName) const;

    TSessionController &FSessions;
    IDialogService &FDialogs;
    TImportedProc FOnImported;
    TErrorDisplay FErrors;
};
