/*
 * Turns the list's buttons and menu actions into changes of the run list. Sorting reorders the
 * model's records, and multi-select is a flag kept on the model. Each change to run files is built
 * as sub-commands run inside one command from the session controller, and Record then keeps it as
 * one history entry. Dialog actions come in two halves: a Do… method opens an asynchronous dialog,
 * and its …Closed callback reads the selected row again and works inside the error display's
 * Guard. Finished runs and the model's shown toggles arrive through the connections made in the
 * constructor.
 */
#include "view/ResultListController.h"

#include "analysis/ResultAverage.h"
#include "analysis/ResultOrder.h"
#include "base/AppError.h"
#include "base/ErrorDisplay.h"
#include "base/IDialogService.h"
#include "base/IInputDialogs.h"
#include "storage/HistoryCommand.h"
#include "storage/LSResult.h"
#include "storage/ResultListModel.h"
#include "storage/RunPalette.h"
#include "storage/RunAddCommand.h"
#include "storage/RunDeleteCommand.h"
#include "storage/RunEditCommand.h"
#include "storage/RunHideCommand.h"
#include "storage/RunShownCommand.h"
#include "storage/SessionController.h"
#include "storage/SessionStore.h"
#include "storage/SessionTexts.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

} // namespace

TResultListController::TResultListController(TResultListModel &AModel, TSessionController &ASessions,
                                             IDialogService &ADialogs, IInputDialogs &AInputs, TErrorDisplay &AErrors,
                                             QObject *AParent)
    : QObject(AParent), FModel(AModel), FSessions(ASessions), FDialogs(ADialogs), FInputs(AInputs), FErrors(AErrors),
      FSelection(new QItemSelectionModel(&AModel, this))
{
    connect(&FModel, &TResultListModel::ShownEdited, this, &TResultListController::ShownEdited);
    // A finished run is the selected one.
    connect(&FSessions, &TSessionController::RunFinished, this, &TResultListController::SelectRow);
}

TResultListController::~TResultListController() = default;

int TResultListController::SelectedRow() const
{
    const QModelIndexList rows = FSelection->selectedRows();
    // Only the first selected row counts. The callers pass the result straight to FModel.Result
    // and stop on a null record.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TResultListController::SelectRow(int ARow)
{
    // An out-of-range row, including -1, clears the selection instead of failing, so callers may
    // pass a row that no longer exists.
    if (ARow < 0 || ARow >= FModel.Count()) {
        FSelection->clear();
        return;
    }
    // ClearAndSelect keeps at most one selected row and also makes it the current index.
    FSelection->setCurrentIndex(FModel.index(ARow), QItemSelectionModel::ClearAndSelect);
}

void TResultListController::Button2MouseDown()
{
    // Each press steps to the next order and resorts at once.
    FSortMode = ResultOrder::NextSortMode(FSortMode);
    ResortSerList();
}

void TResultListController::ResortSerList()
{
    // The records are taken out of the model, sorted and handed back as a whole through Reset.
    TResultList list = FModel.TakeAll();
    ResultOrder::SortResults(list, FSortMode);
    FModel.Reset(std::move(list));
}

bool TResultListController::ListMultiselect() const
{
    return FModel.MultiSelect();
}

void TResultListController::SetListMultiselect(bool AValue)
{
    FModel.SetMultiSelect(AValue);
}

void TResultListController::btMultiSelectMouseDown()
{
    SetListMultiselect(!ListMultiselect());
}

std::vector<TLSResult *> TResultListController::GetMultiSelected() const
{
    std::vector<TLSResult *> marked;
    for (int row : FModel.MarkedRows())
        marked.push_back(FModel.Result(row));
    return marked;
}

void TResultListController::ShownEdited(int ARow)
{
    // Guard lets the error display show a failure of the save instead of it leaving the signal
    // handler.
    FErrors.Guard([&] {
        const TLSResult *r = FModel.Result(ARow);
        if (!r)
            return;
        // The toggle is made already; the entry saves it.
        auto command = FSessions.NewCommand(r->Active ? QCoreApplication::translate("ResultListController", "Показ измерения") : QCoreApplication::translate("ResultListController", "Скрытие измерения"), false);
        // The sub-command gets the run's name and its new Active value. The caption of the entry
        // says which way the toggle went.
        command->Run(std::make_unique<TRunShownCommand>(FSessions.RunScope(), r->Descr, r->Active));
        FSessions.Record(std::move(command));
    });
}

void TResultListController::DeleteResult(TLSResult *R)
{
    DeleteResults({R});
}

void TResultListController::DeleteResults(const std::vector<TLSResult *> &ARuns)
{
    // The session is required before the command is even created.
    FSessions.RequireSession();
    auto command = FSessions.NewCommand(QCoreApplication::translate("ResultListController", "Удаление"), true);
    // The files go first, under the names they have on disk: a run whose
    // file could not be moved stays listed, and the user is told.
    for (TLSResult *r : ARuns)
        if (FModel.IndexOf(r) >= 0)
            command->Run(std::make_unique<TRunDeleteCommand>(FSessions.RunScope(), r->Descr));
    // Runs no longer in the model are skipped. Record is still reached when every run was skipped.
    FSessions.Record(std::move(command));
}

void TResultListController::DoEditAction()
{
    // The dialog opens prefilled with the run's name and colour; nothing changes until
    // EditActionClosed runs.
    const TLSResult *r = FModel.Result(SelectedRow());
    if (!r)
        return;
    FInputs.InputStringColor(SessionTexts::EditResultCaption(), SessionTexts::ResultNameLabel(), r->Descr,
                             SessionTexts::ResultColorLabel(), r->Color,
                             [this](const TInputAnswer &AAnswer) { EditActionClosed(AAnswer); });
}

void TResultListController::EditActionClosed(const TInputAnswer &AAnswer)
{
    FErrors.Guard([&] {
        // The row is read again on close, because the selection may have moved while the dialog
        // was open.
        const int idx = SelectedRow();
        const TLSResult *r = FModel.Result(idx);
        if (!r || AAnswer.ModalResult != mrOk)
            return;
        const QString newName = AAnswer.StringValue;
        // A name that differs from the current one only in ASCII case skips the new-name check, so
        // renaming "A1" to "a1" is not refused as taken by the run itself.
        if (!SessionNames::SameIgnoringAsciiCase(newName, r->Descr) && !FSessions.CheckNewResultName(newName, true))
            return;
        // The edit works on a copy; the original record *r stays as it is for the edit command to
        // replace.
        std::unique_ptr<TLSResult> n = RunCommandRecords::Copy(*r);
        n->Descr = newName;
        // A group read from the old name follows the new one.
        n->RefreshDerivedGroup();
        n->Color = AAnswer.ColorValue;
        // An edited run is shown again.
        n->Active = true;
        n->RefreshDerivedGroup();
        // The new file is written before the old one goes, so a failed
        // write loses nothing.
        auto command = FSessions.NewCommand(QCoreApplication::translate("ResultListController", "Изменение измерения"), false);
        command->Run(std::make_unique<TRunEditCommand>(FSessions.RunScope(), *r, std::move(n)));
        FSessions.Record(std::move(command));
        SelectRow(idx);
    });
}

void TResultListController::DoDeleteAction()
{
    const TLSResult *r = FModel.Result(SelectedRow());
    if (!r)
        return;
    FDialogs.MessageDialogAsync(SessionTexts::DeleteQuestion(r->Descr), TMsgDlgType::mtConfirmation,
                                TMsgDlgButtons::mbOKCancel, [this](int AResult) { DeleteActionClosed(AResult); });
}

void TResultListController::DeleteActionClosed(int AModalResult)
{
    if (AModalResult != mrOk)
        return;
    FErrors.Guard([&] {
        const int idx = SelectedRow();
        TLSResult *r = FModel.Result(idx);
        if (!r)
            return;
        DeleteResult(r);
        // The same index now holds the next run. Deleting the last of five rows (idx 4) leaves
        // Count() 4, so min(4, 3) selects row 3.
        if (FModel.Count() > 0)
            SelectRow(std::min(idx, FModel.Count() - 1));
    });
}

TNameCheck TResultListController::FreeAverageName(const QString &AFirstDescr, QString &AName) const
{
    // Judged as CheckNewResultName judges: the list, the name rule, the files.
    const TResultAverage::TFreeName free = TResultAverage::FreeName(AFirstDescr, [this](const QString &ACandidate) {
        return FSessions.Store().CheckNewResultName(FModel.Results(), FSessions.CurrentSession(), ACandidate);
    });
    // AName gets the candidate whatever the status; callers decide by the returned status.
    AName = free.Name;
    return free.Status;
}

void TResultListController::DoGroupAction()
{
    if (!ListMultiselect())
        return;
    const std::vector<TLSResult *> marked = GetMultiSelected();
    QString name;
    // A name is suggested only when two or more runs are marked; otherwise the name field opens
    // empty. The boolean field starts true.
    if (marked.size() >= 2)
        FreeAverageName(marked.front()->Descr, name);
    FInputs.InputStringBool(SessionTexts::AverageCaption(), SessionTexts::AverageNameLabel(), name,
                            SessionTexts::AverageDeleteLabel(), true,
                            [this](const TInputAnswer &AAnswer) { GroupActionClosed(AAnswer); });
}

void TResultListController::GroupActionClosed(const TInputAnswer &AAnswer)
{
    FErrors.Guard([&] {
        if (AAnswer.ModalResult != mrOk)
            return;
        const QString name = AAnswer.StringValue;
        // An empty name asks for a generated one, which AverageSelected checks.
        if (!name.isEmpty() && !FSessions.CheckNewResultName(name, true))
            return;
        AverageSelected(name, AAnswer.BoolValue);
        // Multi-select is switched off only after AverageSelected returns, so a throw inside Guard
        // leaves the marks in place for another try.
        SetListMultiselect(false);
    });
}

void TResultListController::AverageSelected(const QString &ANewName, bool ADeleteSources)
{
    if (FModel.Count() == 0)
        return;
    const std::vector<TLSResult *> marked = GetMultiSelected();
    if (marked.empty())
        return;
    const std::vector<const TLSResult *> sources(marked.begin(), marked.end());

    // Everything that can fail comes before the first change: the layout
    // check, the name, and the new file, so a failure loses nothing.
    std::unique_ptr<TLSResult> avg = TResultAverage::Average(sources);
    avg->Descr = ANewName;
    avg->Color = TRunPalette::NewRunColor(FModel.Results());
    // An empty name asks for a generated one. It is written straight into avg->Descr, and any
    // status but ncFree throws the invalid-name error before a command exists.
    if (ANewName.isEmpty() && FreeAverageName(sources.front()->Descr, avg->Descr) != TNameCheck::ncFree)
        throw EAppError(SessionTexts::InvalidName());
    // p is read before anything changes; the average is inserted at that row.
    const int p = FModel.IndexOf(sources.front());
    // A damaged run is in no average: it is neither a source to hide nor
    // one to delete.
    QStringList names;
    for (const TLSResult *r : sources)
        if (!r->Damaged)
            names << r->Descr;

    auto command = FSessions.NewCommand(QCoreApplication::translate("ResultListController", "Усреднение"), ADeleteSources);
    const TRunCommandScope scope = FSessions.RunScope();
    // The new file first: a failed write changes nothing.
    command->Run(std::make_unique<TRunAddCommand>(scope, std::move(avg), p));
    // The sources are hidden in memory only: their files keep what they say.
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        // Each source is hidden and then, if asked, deleted, walking the names from last to first.
        // So three sources give three sub-commands, or six with ADeleteSources.
        command->Run(std::make_unique<TRunHideCommand>(scope, *it));
        if (ADeleteSources)
            command->Run(std::make_unique<TRunDeleteCommand>(scope, *it));
    }
    // The add, the hides and the deletes all go into this one history entry.
    FSessions.Record(std::move(command));
    // Sources stood at p or after it, so p is still the first one's place.
    SelectRow(p);
}

void TResultListController::DoAssignGroupAction()
{
    if (!ListMultiselect())
        return;
    const std::vector<TLSResult *> marked = GetMultiSelected();
    if (marked.empty())
        return;
    FInputs.InputString(QCoreApplication::translate("ResultListController", "Группа"), QCoreApplication::translate("ResultListController", "Название группы"), marked.front()->SkiGroup(),
                        [this](const TInputAnswer &AAnswer) { AssignGroupClosed(AAnswer); });
}

void TResultListController::AssignGroupClosed(const TInputAnswer &AAnswer)
{
    FErrors.Guard([&] {
        if (AAnswer.ModalResult != mrOk)
            return;
        // Trimming turns a name of only spaces into the empty name, which asks for the derived
        // group.
        const QString group = AAnswer.StringValue.trimmed();
        // The group is a header value of the run file: one line of text.
        if (group.contains(QLatin1Char('\n')) || group.contains(QLatin1Char('\r')))
            throw EAppError(SessionTexts::InvalidName());
        AssignGroup(group);
        SetListMultiselect(false);
    });
}

void TResultListController::AssignGroup(const QString &AGroup)
{
    const std::vector<TLSResult *> marked = GetMultiSelected();
    if (marked.empty())
        return;
    // The names are taken before any command runs, and each record is found again by name below.
    QStringList names;
    for (const TLSResult *r : marked)
        names << r->Descr;
    auto command = FSessions.NewCommand(QCoreApplication::translate("ResultListController", "Группа"), false);
    const TRunCommandScope scope = FSessions.RunScope();
    for (const QString &name : names) {
        // The record is looked up by name through the scope rather than through the marked
        // pointers, since each edit in this loop runs before the next run is read.
        const TLSResult *r = FModel.Result(scope.RowOf(name));
        std::unique_ptr<TLSResult> n = RunCommandRecords::Copy(*r);
        // The empty group marks the run as derived and takes the group from its name again; any
        // other value is stored as the group, not derived.
        n->GroupDerived = AGroup.isEmpty();
        n->Group = AGroup.isEmpty() ? TLSResult::GroupFromName(n->Descr) : AGroup;
        // A run already in the wanted state is skipped, so assigning the group it already has adds
        // no sub-command.
        if (n->Group == r->Group && n->GroupDerived == r->GroupDerived)
            continue;
        command->Run(std::make_unique<TRunEditCommand>(scope, *r, std::move(n)));
    }
    FSessions.Record(std::move(command));
}
