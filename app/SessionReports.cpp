#include "app/SessionReports.h"

#include "analysis/SessionCsv.h"
#include "app/KorvaneFmA.h"
#include "app/SessionTexts.h"
#include "base/AppError.h"
#include "dialogs/ConditionsFm.h"
#include "dialogs/IDialogService.h"
#include "storage/AtomicFile.h"
#include "storage/SessionConditions.h"
#include "storage/SessionStore.h"
#include "view/SummaryFm.h"

#include <QComboBox>

TSessionReports::TSessionReports(TfmKorvane &AWindow, IDialogService &ADialogs)
    : FWindow(AWindow), FDialogs(ADialogs), FErrors(ADialogs)
{
    connect(&FWindow, &TfmKorvane::ResultsChanged, this, &TSessionReports::Refresh);
    // A renamed session keeps its runs, so only the name changes.
    connect(FWindow.cbSession, &QComboBox::currentTextChanged, this, &TSessionReports::Refresh);
}

TSessionReports::~TSessionReports() = default;

QString TSessionReports::RequireSession() const
{
    const QString session = FWindow.CurrentSession();
    if (FWindow.cbSession->currentIndex() < 0)
        throw EAppError(SessionTexts::NoSession);
    return session;
}

TSessionConditions TSessionReports::CurrentConditions() const
{
    if (FWindow.cbSession->currentIndex() < 0)
        return TSessionConditions();
    return TSessionConditions::Load(FWindow.Store().ConditionsFile(FWindow.CurrentSession()));
}

void TSessionReports::ShowSummary()
{
    if (!FSummary) {
        // A window of its own over the main one, gone when it is closed.
        FSummary = new TfmSummary(&FWindow);
        FSummary->setAttribute(Qt::WA_DeleteOnClose);
    }
    Refresh();
    FSummary->show();
    FSummary->raise();
    FSummary->activateWindow();
}

void TSessionReports::Refresh()
{
    if (!FSummary)
        return;
    TSessionConditions conditions;
    // Conditions that cannot be read leave the summary without them; the
    // runs are the point.
    try {
        conditions = CurrentConditions();
    } catch (const EAppError &) {
    }
    FSummary->Refresh(FWindow.CurrentSession(), conditions, FWindow.SerList());
}

void TSessionReports::EditConditions()
{
    const QString session = RequireSession();
    DlgConditions(session, CurrentConditions(), [this, session](TfmConditions *ADialog, int AResult) {
        FErrors.Guard([&] {
            // The session may have changed while the dialog was open: the
            // conditions go to the session they were read from.
            if (AResult != mrOk || !FWindow.Store().SessionExists(session))
                return;
            ADialog->Conditions().Save(FWindow.Store().ConditionsFile(session));
            Refresh();
        });
    }, &FWindow);
}

void TSessionReports::ExportCsv()
{
    const QString session = RequireSession();
    FDialogs.SaveFileAsync(QStringLiteral("Экспорт в CSV"), session + QStringLiteral(".csv"),
                           QStringLiteral("CSV (*.csv)"), [this, session](int AResult, const QString &AFileName) {
                               if (AResult != mrOk || AFileName.isEmpty())
                                   return;
                               FErrors.Guard([&] { WriteCsv(session, AFileName); });
                           });
}

void TSessionReports::WriteCsv(const QString &ASession, const QString &AFileName)
{
    // The list is the one shown now; a session changed meanwhile is not
    // written under the old one's name.
    if (FWindow.CurrentSession() != ASession || FWindow.cbSession->currentIndex() < 0)
        throw EAppError(QStringLiteral("Сессия сменилась, экспорт отменён"));
    const TSessionConditions conditions = TSessionConditions::Load(FWindow.Store().ConditionsFile(ASession));
    WriteFileAtomically(AFileName, SessionCsv::Build(ASession, conditions, FWindow.SerList()));
}
