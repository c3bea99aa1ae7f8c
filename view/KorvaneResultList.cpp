// The main window's routines for the list of loaded measurements: the tree,
// multi-select, sorting, and the list menu's edit, delete and average. The
// order and the average are worked out by TResultOrder and TResultAverage.
#include "app/KorvaneFmA.h"
#include "ui_KorvaneFmA.h"

#include "analysis/ResultAverage.h"
#include "analysis/ResultOrder.h"
#include "app/AppIcons.h"
#include "app/SessionTexts.h"
#include "base/AppError.h"
#include "base/ScopeExit.h"
#include "dialogs/IDialogService.h"
#include "dialogs/dlgInputFm.h"
#include "storage/LSUtils.h"
#include "storage/SessionNames.h"
#include "storage/SessionStore.h"
#include "view/TreeNode.h"

#include <QToolButton>

// Out-of-range indexes are ignored; erasing destroys the measurement, and the form is refreshed
// after each removal.
void TfmKorvane::FreeResult(int AIndex)
{
    if (AIndex < 0 || AIndex >= int(FSerList.size()))
        return;
    FSerList.erase(FSerList.begin() + AIndex);
    UpdateForm();
}

void TfmKorvane::ClearResults()
{
    // The tree is emptied first, because its items point at the measurements that are about to be
    // destroyed.
    ui->tw1->clear();
    // Removing from the back keeps the lower indexes valid while the list shrinks.
    for (int i = int(FSerList.size()) - 1; i >= 0; --i)
        FreeResult(i);
    FSerList.clear();
    FCurrSerIdx = -1;
    ResetChartZoom();
}

int TfmKorvane::IndexOfResult(const TLSResult *R) const
{
    // Found by pointer identity; -1 when the pointer is not in the list.
    const auto it = std::find_if(FSerList.begin(), FSerList.end(), [R](const auto &p) { return p.get() == R; });
    return it == FSerList.end() ? -1 : int(it - FSerList.begin());
}

void TfmKorvane::DeleteResult(TLSResult *R)
{
    // When R is not in the list, nothing is deleted, either on disk or in memory.
    RequireSession();
    const int idx = IndexOfResult(R);
    if (idx < 0)
        return;
    FStore->DeleteResultFile(CurrentSession(), R->Descr); // a failure to delete is ignored
    // This destroys R, so every tree item holding it must be unlinked beforehand, as the callers
    // do.
    FSerList.erase(FSerList.begin() + idx);
}

void TfmKorvane::SetListMultiselect(bool AValue)
{
    FListMultiselect = AValue;
    ui->btMultiSelect->setIcon(AppIcon(AValue ? QStringLiteral("multiselect-on") : QStringLiteral("multiselect-off")));
    ui->btMultiSelect->setStyleSheet(AValue ? QStringLiteral("QToolButton { color: #FFFFFF; background: #4169E1; }")
                                        : QStringLiteral("QToolButton { color: #000000; }"));
    SetResultTreeMultiSelectMode(ui->tw1, AValue);
}

void TfmKorvane::btMultiSelectMouseDown()
{
    SetListMultiselect(!FListMultiselect);
}

void TfmKorvane::RebuildResultTree()
{
    ::RebuildResultTree(ui->tw1, FSerList, FListMultiselect,
                        [this](TResultTreeItem *ASender) { ResultItemCheckedChange(ASender); });
}

void TfmKorvane::Button2MouseDown()
{
    // Each press moves to the next sort mode, and then the list is reordered and the tree rebuilt
    // in that order.
    FSortMode = ResultOrder::NextSortMode(FSortMode);
    ResortSerList();
}

void TfmKorvane::ResortSerList()
{
    ResultOrder::SortResults(FSerList, FSortMode);
    RebuildResultTree();
}

void TfmKorvane::ResultItemCheckedChange(TResultTreeItem *ASender)
{
    // A measurement's shown or hidden state lives in its file.
    FErrors.Guard([&] {
        // Items without a measurement save nothing.
        if (ASender && ASender->LSResult())
            SaveResult(*ASender->LSResult());
    });
    emit ResultsChanged();
}

QList<TResultTreeItem *> TfmKorvane::GetMultiSelectedItems() const
{
    return ::GetMultiSelectedItems(ui->tw1);
}

void TfmKorvane::CalcReflectorStat()
{
    ClearReflectorStat();
    FReflectorStat = ::CalcReflectorStat(FSerList);
}

void TfmKorvane::ClearReflectorStat()
{
    FReflectorStat.clear();
}

void TfmKorvane::btListCommandClick()
{
    // Offsetting by minus the menu's width puts its right edge at the button's left edge, level
    // with the button's top: a 200-pixel-wide menu opens 200 pixels to the button's left.
    ppListMenu->popup(ui->btListCommand->mapToGlobal(QPoint(-ppListMenu->sizeHint().width(), 0)));
}

void TfmKorvane::DoEditAction()
{
    TResultTreeItem *item = SelectedResultTreeItem(ui->tw1);
    if (!item || !item->LSResult())
        return;
    const TLSResult &r = *item->LSResult();
    // The dialog is answered later through the callback; it starts from the current name and
    // colour.
    DlgInputStringColor(SessionTexts::EditResultCaption, SessionTexts::ResultNameLabel, r.Descr,
                        SessionTexts::ResultColorLabel, r.Color,
                        [this](TfmDlgInput *ADialog, int AResult) { EditActionClosed(ADialog, AResult); }, this);
}

void TfmKorvane::EditActionClosed(TfmDlgInput *ADialog, int AModalResult)
{
    FErrors.Guard([&] {
        // The form is refreshed on every way out: cancel, a refused name, an error, or success.
        TScopeExit refresh([this] { UpdateForm(); });
        // The selection is read again when the dialog closes, because the tree may have changed
        // while the dialog was open.
        TResultTreeItem *item = SelectedResultTreeItem(ui->tw1);
        if (!item || !item->LSResult())
            return;
        TLSResult *r = item->LSResult();
        const QString newName = ADialog->Params().StringValue;
        if (AModalResult != mrOk)
            return;
        // A name equal to the old one apart from ASCII case is not checked, so keeping the name or
        // changing only its case goes through.
        if (!SessionNames::SameIgnoringAsciiCase(newName, r->Descr) && !CheckNewResultName(newName, true))
            return;
        RequireSession();
        // The edit goes into a copy, so the old measurement stays intact until the store has
        // written the new file.
        auto n = std::make_unique<TLSResult>();
        n->AssignFrom(*r);
        n->Descr = newName;
        n->Color = ADialog->Params().ColorValue;
        n->RecalcFinalTimeMs();
        // The new file is written before the old one goes, so a failed
        // write loses nothing.
        FStore->ReplaceResult(CurrentSession(), r->Descr, *n);
        const int idx = IndexOfResult(r);
        // The item lets go of the old measurement before erase destroys it.
        item->SetLSResult(nullptr);
        if (idx >= 0)
            FSerList.erase(FSerList.begin() + idx);
        FSerList.insert(FSerList.begin() + std::min(idx, int(FSerList.size())), std::move(n));
        RedrawResults();
        RebuildResultTree();
        // After the rebuild, the row at the old place is selected again; topLevelItem returns null
        // for a row that is not there.
        if (QTreeWidgetItem *sel = ui->tw1->topLevelItem(idx))
            ui->tw1->setCurrentItem(sel);
    });
}

void TfmKorvane::DoDeleteAction()
{
    TResultTreeItem *item = SelectedResultTreeItem(ui->tw1);
    if (!item || !item->LSResult())
        return;
    // Asks for confirmation without blocking; the answer comes back to DeleteActionClosed.
    FDlgASyncService->MessageDialogAsync(SessionTexts::DeleteQuestion(item->LSResult()->Descr),
                                         TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbOKCancel,
                                         [this](int AResult) { DeleteActionClosed(AResult); });
}

void TfmKorvane::DeleteActionClosed(int AModalResult)
{
    if (AModalResult != mrOk)
        return;
    FErrors.Guard([&] {
        TScopeExit refresh([this] { UpdateForm(); });
        TResultTreeItem *item = SelectedResultTreeItem(ui->tw1);
        if (!item || !item->LSResult())
            return;
        TLSResult *r = item->LSResult();
        // The item is unlinked, the index recorded and the tree cleared before DeleteResult
        // destroys the measurement.
        item->SetLSResult(nullptr);
        ui->tw1->clearSelection();
        const int idx = IndexOfResult(r);
        ui->tw1->clear();
        DeleteResult(r);
        RedrawResults();
        RebuildResultTree();
        // Selects the row now standing at the deleted one's place, or the last row: deleting row 4
        // of 5 leaves 4 rows and selects row 3.
        if (!FSerList.empty())
            ui->tw1->setCurrentItem(ui->tw1->topLevelItem(std::min(idx, int(FSerList.size()) - 1)));
    });
}

TNameCheck TfmKorvane::FreeAverageName(const QString &AFirstDescr, QString &AName) const
{
    // Judged as CheckNewResultName judges: the list, the name rule, the files.
    const TResultAverage::TFreeName free = TResultAverage::FreeName(
        AFirstDescr, [this](const QString &ACandidate) {
            // The store judges each candidate name against the list and the session's files.
            return FStore->CheckNewResultName(FSerList, CurrentSession(), ACandidate);
        });
    AName = free.Name;
    return free.Status;
}

void TfmKorvane::DoGroupAction()
{
    // Averaging works only on multi-selected items.
    if (!FListMultiselect)
        return;
    const QList<TResultTreeItem *> marked = GetMultiSelectedItems();
    QString name;
    // A name is suggested only when two or more items are marked and the first carries a
    // measurement; otherwise the field starts empty.
    if (marked.size() >= 2 && marked.first()->LSResult())
        FreeAverageName(marked.first()->LSResult()->Descr, name);
    DlgInputStringBool(SessionTexts::AverageCaption, SessionTexts::AverageNameLabel, name,
                       SessionTexts::AverageDeleteLabel, true,
                       [this](TfmDlgInput *ADialog, int AResult) { GroupActionClosed(ADialog, AResult); }, this);
}

void TfmKorvane::GroupActionClosed(TfmDlgInput *ADialog, int AModalResult)
{
    FErrors.Guard([&] {
        if (AModalResult != mrOk)
            return;
        const QString name = ADialog->Params().StringValue;
        // An empty name asks for a generated one, which AverageSelected checks.
        if (!name.isEmpty() && !CheckNewResultName(name, true))
            return;
        AverageSelected(name, ADialog->Params().BoolValue);
        // Multi-select is switched off only after a finished average; an early return or an error
        // leaves it on.
        SetListMultiselect(false);
    });
}

void TfmKorvane::AverageSelected(const QString &ANewName, bool ADeleteSources)
{
    if (ui->tw1->topLevelItemCount() == 0)
        return;
    TScopeExit refresh([this] { UpdateForm(); });
    QList<TResultTreeItem *> marked = GetMultiSelectedItems();
    marked.removeIf([](const TResultTreeItem *AItem) { return !AItem->LSResult(); });
    if (marked.isEmpty())
        return;
    std::vector<const TLSResult *> sources;
    for (const TResultTreeItem *item : marked)
        sources.push_back(item->LSResult());

    // Everything that can fail comes before the first change: the layout
    // check, the name, and the new file, so a failure loses nothing.
    std::unique_ptr<TLSResult> avg = TResultAverage::Average(sources);
    avg->Descr = ANewName;
    // An empty name asks for a generated one; any status other than ncFree stops here, before
    // anything has changed.
    if (ANewName.isEmpty() && FreeAverageName(sources.front()->Descr, avg->Descr) != TNameCheck::ncFree)
        throw EAppError(SessionTexts::InvalidName);
    // Recorded before any source is deleted, while the first source is still in the list.
    const int p = IndexOfResult(sources.front());
    SaveResult(*avg);

    // The sources are hidden in memory only: their files keep what they say.
    for (qsizetype i = marked.size() - 1; i >= 0; --i) {
        // The loop walks from the last marked item. Each source is hidden and its indicator
        // cleared; when deleting, its item is unlinked before DeleteResult destroys it.
        TResultTreeItem *item = marked[i];
        TLSResult *r = item->LSResult();
        r->Active = false;
        item->SetIndicatorChecked(false);
        if (ADeleteSources) {
            item->SetLSResult(nullptr);
            DeleteResult(r);
        }
    }
    // Deleted sources stood at p or after it, so p is still the first one's place.
    FSerList.insert(FSerList.begin() + std::clamp(p, 0, int(FSerList.size())), std::move(avg));
    RedrawResults();
    RebuildResultTree();
    if (QTreeWidgetItem *sel = ui->tw1->topLevelItem(p))
        ui->tw1->setCurrentItem(sel);
}
