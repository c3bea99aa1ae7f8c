/*
 * Gives a window undo and redo shortcuts and a temporary undo button laid over a host widget.
 * Offer shows the button only while the history can undo, and it restarts the timer. The timer, a
 * click, either shortcut and any history index change all call Withdraw, which stops the timer and
 * hides the button. Place centres the button near the host's bottom edge, and the event filter
 * repeats this when the host is resized while the button is shown.
 */
#include "view/UndoControls.h"

#include "base/ITimer.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QUndoStack>
#include <QWidget>

#include <algorithm>

TUndoControls::TUndoControls(QUndoStack &AHistory, QWidget &AWindow, QWidget &AHost, ITimer &ATimer, QObject *AParent)
    : QObject(AParent), FHistory(AHistory), FHost(AHost), FTimer(ATimer),
      FButton(new QPushButton(QCoreApplication::translate("UndoControls", "Отменить"), &AHost)),
      FUndo(new QAction(QCoreApplication::translate("UndoControls", "Отменить"), &AWindow)),
      FRedo(new QAction(QCoreApplication::translate("UndoControls", "Повторить"), &AWindow))
{
    FButton->setObjectName(QStringLiteral("btUndoOffer"));
    FButton->setFixedHeight(ButtonHeight);
    QFont f = FButton->font();
    f.setPointSize(16);
    f.setBold(true);
    FButton->setFont(f);
    FButton->setStyleSheet(QStringLiteral("QPushButton { color: #FFFFFF; background: #4169E1; border-radius: 6px;"
                                          " padding: 0 28px; }"));
    // The button stays hidden until Offer. A click withdraws it before undoing, so it never stays
    // up after use.
    FButton->hide();
    connect(FButton, &QPushButton::clicked, this, [this] {
        Withdraw();
        FHistory.undo();
    });

    FUndo->setObjectName(QStringLiteral("actUndo"));
    FUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    FRedo->setObjectName(QStringLiteral("actRedo"));
    FRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *a : {FUndo, FRedo}) {
        a->setShortcutContext(Qt::WindowShortcut);
        AWindow.addAction(a);
    }
    // The signals below fire only on a change, so the actions take their starting state here.
    FUndo->setEnabled(FHistory.canUndo());
    FRedo->setEnabled(FHistory.canRedo());
    connect(&FHistory, &QUndoStack::canUndoChanged, FUndo, &QAction::setEnabled);
    connect(&FHistory, &QUndoStack::canRedoChanged, FRedo, &QAction::setEnabled);
    connect(FUndo, &QAction::triggered, this, [this] {
        Withdraw();
        FHistory.undo();
    });
    connect(FRedo, &QAction::triggered, this, [this] {
        Withdraw();
        FHistory.redo();
    });
    // Any other step of the history makes the offer stale.
    connect(&FHistory, &QUndoStack::indexChanged, this, [this] { Withdraw(); });

    FTimer.SetInterval(OfferMs);
    FTimer.SetOnTimer([this] { Withdraw(); });
    FHost.installEventFilter(this);
}

TUndoControls::~TUndoControls()
{
    // Stopping the timer and clearing its callback keeps it from calling Withdraw on a destroyed
    // object.
    FTimer.Stop();
    FTimer.SetOnTimer(nullptr);
}

void TUndoControls::Offer()
{
    if (!FHistory.canUndo())
        return;
    // Stopping first makes a repeated Offer restart the full OfferMs span instead of keeping the
    // old deadline.
    FTimer.Stop();
    Place();
    FButton->show();
    FButton->raise();
    FTimer.Start();
}

void TUndoControls::Withdraw()
{
    FTimer.Stop();
    FButton->hide();
}

void TUndoControls::Place()
{
    FButton->adjustSize();
    // The width is the size hint, capped to the host width less 8 px on each side and never
    // negative. For example, a hint of 200 in a host 100 wide gives 84, placed at x 8.
    const int w = std::min(FButton->sizeHint().width(), std::max(FHost.width() - 16, 0));
    // Above the chart's bottom axis and its title, which stay readable.
    const int y = std::max(0, FHost.height() - ButtonHeight - BottomMargin);
    // In a host 400 high the top is 400-48-84=268, and a host shorter than 132 clamps it to 0.
    FButton->setGeometry((FHost.width() - w) / 2, y, w, ButtonHeight);
}

bool TUndoControls::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The button is only repositioned while shown, since Offer places it afresh anyway.
    if (AWatched == &FHost && AEvent->type() == QEvent::Resize && FButton->isVisible())
        Place();
    // Returning the base result lets the host still receive the resize.
    return QObject::eventFilter(AWatched, AEvent);
}
