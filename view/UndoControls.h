#pragma once

#include <QObject>

class ITimer;
class QAction;
class QPushButton;
class QUndoStack;
class QWidget;

// The window's ways to undo: Ctrl+Z and Ctrl+Shift+Z (also Ctrl+Y) for the
// history, and, for touch users without a keyboard, a large "Отменить"
// button over the host widget for a few seconds after an action that
// removed runs or a session.
class TUndoControls : public QObject
{
    Q_OBJECT

public:
    // How long the button stays, in ms.
    static constexpr int OfferMs = 6000;
    // Its height: a gloved finger's target.
    static constexpr int ButtonHeight = 48;
    // Its distance from the host's bottom edge.
    static constexpr int BottomMargin = 84;

    // The shortcuts act in AWindow; the button lies over AHost. ATimer ends
    // the offer; every reference must outlive the controls.
    TUndoControls(QUndoStack &AHistory, QWidget &AWindow, QWidget &AHost, ITimer &ATimer, QObject *AParent = nullptr);
    ~TUndoControls() override;

    // Shows the button (again for the whole time when it is shown).
    void Offer();
    QPushButton *Button() const { return FButton; }
    QAction *UndoAction() const { return FUndo; }
    QAction *RedoAction() const { return FRedo; }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void Withdraw();
    void Place();

    QUndoStack &FHistory;
    QWidget &FHost;
    ITimer &FTimer;
    QPushButton *FButton;
    QAction *FUndo;
    QAction *FRedo;
};
