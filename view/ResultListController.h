#pragma once

#include "analysis/LSSortMode.h"
#include "storage/SessionNames.h"

#include <QItemSelectionModel>
#include <QObject>

#include <memory>
#include <vector>

class IDialogService;
class IInputDialogs;
class TErrorDisplay;
class TLSResult;
class TResultListModel;
class TSessionController;
struct TInputAnswer;

// The actions on the list of runs: the selected run, sorting, multi-select,
// and the list menu's edit, delete and average. It works on the list model
// and saves and deletes through the session controller; the list view
// shares its selection model.
class TResultListController : public QObject
{
    Q_OBJECT

public:
    // Every reference must outlive the controller.
    TResultListController(TResultListModel &AModel, TSessionController &ASessions, IDialogService &ADialogs,
                          IInputDialogs &AInputs, TErrorDisplay &AErrors, QObject *AParent = nullptr);
    ~TResultListController() override;

    // The list view's selection: one selected run at most.
    QItemSelectionModel *Selection() const { return FSelection; }
    // The selected row; -1 when none is selected.
    int SelectedRow() const;
    void SelectRow(int ARow);

    TLSSortMode SortMode() const { return FSortMode; }
    // The sort button: the next order, then the list sorted by it.
    void Button2MouseDown();
    void ResortSerList();

    bool ListMultiselect() const;
    void SetListMultiselect(bool AValue);
    // The multi-select button.
    void btMultiSelectMouseDown();
    // The records of the marked rows, in list order.
    std::vector<TLSResult *> GetMultiSelected() const;

    // Removes R from the list and moves its file from the session folder
    // to the trash, as one entry of the undo history.
    void DeleteResult(TLSResult *R);
    // The same for several runs at once, as one entry.
    void DeleteResults(const std::vector<TLSResult *> &ARuns);

    // The list menu, each with its close handler.
    void DoEditAction();
    void EditActionClosed(const TInputAnswer &AAnswer);
    void DoDeleteAction();
    void DeleteActionClosed(int AModalResult);
    void DoGroupAction();
    void GroupActionClosed(const TInputAnswer &AAnswer);
    void AverageSelected(const QString &ANewName, bool ADeleteSources);
    // "Группа…" in multi-select mode: names the group (ski) of the marked
    // runs, kept in their files; the empty name gives each run the group
    // its name tells again. One entry of the undo history.
    void DoAssignGroupAction();
    void AssignGroupClosed(const TInputAnswer &AAnswer);
    void AssignGroup(const QString &AGroup);

private:
    // A run's shown state lives in its file: the user's toggle is saved.
    void ShownEdited(int ARow);
    // The generated name of an average of runs whose first is named AFirstDescr.
    TNameCheck FreeAverageName(const QString &AFirstDescr, QString &AName) const;

    TResultListModel &FModel;
    TSessionController &FSessions;
    IDialogService &FDialogs;
    IInputDialogs &FInputs;
    TErrorDisplay &FErrors;
    // Owned by the controller.
    QItemSelectionModel *FSelection;
    TLSSortMode FSortMode = TLSSortMode::smByName;
};
