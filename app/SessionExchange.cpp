/*
 * Exports the current session to a ZIP file and imports a ZIP file as a new session, through a
 * chain of asynchronous dialogs. Each dialog's callback carries on the flow: for an import, the
 * file is chosen, the archive is read and checked, a name is asked for and checked, and only then
 * is the archive unpacked into the store's data path. Failing archive work runs inside
 * FErrors.Guard. A refused name ends the flow, and a taken one opens the name dialog again, so
 * only a free, valid name reaches the import.
 */
#include "app/SessionExchange.h"

#include "base/AppError.h"
#include "base/IDialogService.h"
#include "storage/SessionArchive.h"
#include "storage/SessionController.h"
#include "storage/SessionStore.h"
#include "storage/SessionTexts.h"

#include <QCoreApplication>

namespace {

// Looks up AText under the "SessionExchange" context, the same one kFilter is marked with.
QString Tr(const char *AText)
{
    return QCoreApplication::translate("SessionExchange", AText);
}

// Marked for translation here, then translated through Tr where it is used.
const char *const kFilter = QT_TRANSLATE_NOOP("SessionExchange", "Архив сессии ZIP (*.zip)");

} // namespace

TSessionExchange::TSessionExchange(TSessionController &ASessions, IDialogService &ADialogs, TImportedProc AOnImported,
                                   QObject *AParent)
    : QObject(AParent), FSessions(ASessions), FDialogs(ADialogs), FOnImported(std::move(AOnImported)),
      FErrors(ADialogs)
{
}

void TSessionExchange::ExportSession()
{
    // Raised before any dialog opens, so without a session nothing is asked.
    if (!FSessions.HasSession())
        throw EAppError(SessionTexts::NoSession());
    // Captured by value: the export writes this session even if another becomes current while the
    // dialog is open.
    const QString session = FSessions.CurrentSession();
    FDialogs.SaveFileAsync(QCoreApplication::translate("SessionExchange", "Экспорт сессии"), session + QStringLiteral(".zip"), Tr(kFilter),
                           [this, session](int AResult, QString AFileName) {
                               if (AResult != mrOk || AFileName.isEmpty())
                                   return;
                               // The check ignores case: "a.ZIP" is kept as it is, while "a"
                               // becomes "a.zip".
                               if (!AFileName.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
                                   AFileName += QStringLiteral(".zip");
                               FErrors.Guard([&] {
                                   TSessionArchive::Export(FSessions.Store().SessionFolder(session), session,
                                                           AFileName);
                               });
                           });
}

void TSessionExchange::ImportSession()
{
    FDialogs.OpenFileAsync(QCoreApplication::translate("SessionExchange", "Импорт сессии"), Tr(kFilter), [this](int AResult, const QString &AFileName) {
        if (AResult != mrOk || AFileName.isEmpty())
            return;
        FErrors.Guard([&] {
            // Checked before the name is asked: a refused archive asks nothing.
            const TSessionArchive::TContent content = TSessionArchive::Read(AFileName);
            AskImportName(AFileName,
                          TSessionArchive::ProposedName(content, AFileName,
                                                        [this](const QString &AName) { return IsTaken(AName); }));
        });
    });
}

bool TSessionExchange::IsTaken(const QString &AName) const
{
    // Only ncTaken counts; a name the store calls invalid is reported here as free.
    return FSessions.Store().CheckNewSessionName(AName) == TNameCheck::ncTaken;
}

void TSessionExchange::AskImportName(const QString &AArchiveFile, const QString &AProposed)
{
    FDialogs.InputQueryAsync(
        QCoreApplication::translate("SessionExchange", "Импорт сессии"), SessionTexts::SessionNameLabel(), AProposed,
        [this, AArchiveFile](int AResult, const QString &AValue) {
            if (AResult != mrOk)
                return;
            const QString name = AValue.trimmed();
            // The name must pass both the archive's own rule and the store's check.
            if (!TSessionArchive::IsValidSessionName(name)
                || FSessions.Store().CheckNewSessionName(name) == TNameCheck::ncInvalid) {
                FErrors.Show(SessionTexts::InvalidName());
                return;
            }
            if (IsTaken(name)) {
                // Never over an existing session: another name is proposed.
                FDialogs.MessageDialogAsync(SessionTexts::SessionExists(), TMsgDlgType::mtError, TMsgDlgButtons::mbOK,
                                            [this, AArchiveFile, name](int) {
                                                // Opens the name dialog again, proposing a suffixed
                                                // name that IsTaken rejects as free; this repeats
                                                // until the user cancels or gives a free name.
                                                AskImportName(AArchiveFile,
                                                              SessionNames::SuffixedFreeName(name, [this](const QString &N) {
                                                                  return IsTaken(N);
                                                              }));
                                            });
                return;
            }
            // The caller is told of the new session only when Guard returns true and a callback
            // was given.
            if (FErrors.Guard([&] {
                    TSessionArchive::Import(AArchiveFile, FSessions.Store().DataPath(), name);
                }) && FOnImported)
                FOnImported(name);
        });
}
