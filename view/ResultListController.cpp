#include "view/ResultListController.h"

#include "analysis/ResultAverage.h"
#include "analysis/ResultOrder.h"
#include "base/AppError.h"
#include "base/ErrorDisplay.h"
#include "base/IDialogService.h"
#include "base/IInputDialogs.h"
#include "storage/LSResult.h"
#include "storage/ResultListModel.h"
#include "storage/SessionController.h"
#include "storage/SessionStore.h"
#include "storage/SessionTexts.h"

#include <algorithm>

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
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TResultListController::SelectRow(int ARow)
{
    if (ARow < 0 || ARow >= FModel.Count()) {
        FSelection->clear();
        return;
    }
    FSelection->setCurrentIndex(FModel.index(ARow), QItemSelectionModel::ClearAndSelect);
}

void TResultListController::Button2MouseDown()
{
    FSortMode = ResultOrder::NextSortMode(FSortMode);
    ResortSerList();
}

void TResultListController::ResortSerList()
{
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
    FErrors.Guard([&] {
        if (const TLSResult *r = FModel.Result(ARow))
            FSessions.SaveResult(*r);
    });
}

void TResultListController::DeleteResult(TLSResult *R)
{
    FSessions.RequireSession();
    const int idx = FModel.IndexOf(R);
    if (idx < 0)
        return;
    // The file goes first, under the name it has on disk: a run whose file
    // could not be deleted stays listed, and the user is told.
    FSessions.Store().DeleteResult(FSessions.CurrentSession(), *R);
    FModel.Take(idx);
}

void TResultListController::DoEditAction()
{
    const TLSResult *r = FModel.Result(SelectedRow());
    if (!r)
        return;
    FInputs.InputStringColor(SessionTexts::EditResultCaption, SessionTexts::ResultNameLabel, r->Descr,
                             SessionTexts::ResultColorLabel, r->Color,
                             [this](const TInputAnswer &AAnswer) { EditActionClosed(AAnswer); });
}

void TResultListController::EditActionClosed(const TInputAnswer &AAnswer)
{
    FErrors.Guard([&] {
        const int idx = SelectedRow();
        const TLSResult *r = FModel.Result(idx);
        if (!r || AAnswer.ModalResult != mrOk)
            return;
        const QString newName = AAnswer.StringValue;
        if (!SessionNames::SameIgnoringAsciiCase(newName, r->Descr) && !FSessions.CheckNewResultName(newName, true))
            return;
        FSessions.RequireSession();
        auto n = std::make_unique<TLSResult>();
        n->AssignFrom(*r);
        n->Descr = newName;
        // A group read from the old name follows the new one.
        n->RefreshDerivedGroup();
        n->Color = AAnswer.ColorValue;
        n->RecalcFinalTimeMs();
        // The new file is written before the old one goes, so a failed
        // write loses nothing.
        FSessions.Store().ReplaceResult(FSessions.CurrentSession(), *r, *n);
        FModel.Replace(idx, std::move(n));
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
    AName = free.Name;
    return free.Status;
}

void TResultListController::DoGroupAction()
{
    if (!ListMultiselect())
        return;
    const std::vector<TLSResult *> marked = GetMultiSelected();
    QString name;
    if (marked.size() >= 2)
        FreeAverageName(marked.front()->Descr, name);
    FInputs.InputStringBool(SessionTexts::AverageCaption, SessionTexts::AverageNameLabel, name,
                            SessionTexts::AverageDeleteLabel, true,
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
    if (ANewName.isEmpty() && FreeAverageName(sources.front()->Descr, avg->Descr) != TNameCheck::ncFree)
        throw EAppError(SessionTexts::InvalidName);
    const int p = FModel.IndexOf(sources.front());
    FSessions.SaveResult(*avg);

    // The sources are hidden in memory only: their files keep what they say.
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
        TLSResult *r = *it;
        FModel.SetShown(FModel.IndexOf(r), false);
        if (ADeleteSources)
            DeleteResult(r);
    }
    // Deleted sources stood at p or after it, so p is still the first one's place.
    FModel.Insert(std::clamp(p, 0, FModel.Count()), std::move(avg));
    SelectRow(p);
}
