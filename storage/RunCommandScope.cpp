/*
 * Implements what the run commands share: finding a run's row by its name, finding its file path
 * through the store, and copying a record so a command can keep a before and an after state.
 */
#include "storage/RunCommandScope.h"

#include "base/AppError.h"
#include "storage/LSResult.h"
#include "storage/ResultListModel.h"
#include "storage/SessionStore.h"

#include <QCoreApplication>

int TRunCommandScope::RowOf(const QString &ADescr) const
{
    // Linear scan with an exact, case-sensitive comparison; the first matching row wins.
    for (int i = 0; i < Model.Count(); ++i)
        if (Model.Result(i)->Descr == ADescr)
            return i;
    throw EAppError(QCoreApplication::translate("RunCommands", "Измерение \"%1\" не найдено в списке").arg(ADescr));
}

QString TRunCommandScope::FileOf(const TLSResult &R) const
{
    return Store.ResultFileOf(Session, R);
}

std::unique_ptr<TLSResult> RunCommandRecords::Copy(const TLSResult &R)
{
    auto c = std::make_unique<TLSResult>();
    c->AssignFrom(R);
    c->ReflectorFinalTimesMs = R.ReflectorFinalTimesMs;
    c->Active = R.Active;
    c->FileName = R.FileName;
    return c;
}
