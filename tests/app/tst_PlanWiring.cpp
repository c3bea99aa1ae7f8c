// The test plan in the main window: the session menu's "План теста" opens
// the plan's dialog, whose plan the window follows; the name field shows
// the next ski, the position is shown under the number field and its
// buttons skip back and on. What the plan does is tested on its controller
// alone (tst_PlanController).
#include "WindowFixture.h"

#include "analysis/PlanController.h"
#include "dialogs/TestPlanFm.h"
#include "storage/LSResult.h"
#include "storage/SessionPlan.h"
#include "ui_TestPlanFm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Adds two helpers to the window fixture. One records a finished run through the sessions
// controller, so the plan moves on as it would after a real measurement. The other finds the
// plan's menu item by its shown text.
struct TPlanWindow : TWindowFixture
{
    void Finish()
    {
        // The run starts as the sessions controller builds it. Only its first reflector time is
        // set here.
        auto run = window->Sessions().NewResult();
        run->ReflectorTimesMs[0] = 1500;
        // Derives the final time from the 1500 ms just set. Without this, DoFinish would get the
        // final time the run had when NewResult built it.
        run->RecalcFinalTimeMs();
        window->Sessions().DoFinish(std::move(run));
    }

    QAction *PlanItem() const
    {
        // Returns null when the session menu is missing or holds no item with exactly this text. A
        // change to the item's caption breaks this lookup.
        auto *menu = window->findChild<QMenu *>(QStringLiteral("ppSessMenu"));
        if (!menu)
            return nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("План теста"))
                return a;
        return nullptr;
    }
};

} // namespace

class TestPlanWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogSetsThePlan();
    void dialogRefusesAPlanItCannotFollow();
    void positionAndSkipButtons();
};

void TestPlanWiring::dialogSetsThePlan()
{
    TPlanWindow f;
    f.AddSession(QStringLiteral("S"));
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    QAction *item = f.PlanItem();
    QVERIFY(item);
    auto *panel = f.window->findChild<QWidget *>(QStringLiteral("pnlPlan"));
    QVERIFY(panel);
    QVERIFY(panel->isHidden());

    item->trigger();
    auto *dlg = f.window->findChild<TfmTestPlan *>();
    QVERIFY(dlg);
    QVERIFY(dlg->isVisible());
    // The text has padding spaces and empty lines. The saved plan shows them trimmed and dropped,
    // leaving just "Синяя" and "Красная".
    dlg->ui->eSkis->setPlainText(QStringLiteral("Синяя\n  Красная \n\n"));
    dlg->ui->eReference->setText(QStringLiteral("Эталон"));
    dlg->ui->eRounds->setValue(2);
    dlg->ui->cbOrder->setCurrentIndex(1); // mirrored
    // A reference, two skis, two rounds, mirrored. The first round is Эталон, Синяя, Красная, and
    // the second runs it backwards: Красная, Синяя, Эталон, giving six runs.
    QCOMPARE(dlg->ui->lPreview->text(),
             QStringLiteral("Прогонов: 6. Порядок: Эталон, Синяя, Красная, Красная, Синяя, Эталон"));
    dlg->ui->btOk->click();
    // The dialog is deleted later, so posted deferred deletes are flushed before checking that it
    // is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.window->findChild<TfmTestPlan *>());

    // The plan is read back from the session's conditions file. OK has both saved it and made the
    // window follow it: the name field shows the first run, the reference, and the plan panel
    // appears.
    const TSessionPlan saved = TSessionPlan::Load(f.window->Sessions().Store().ConditionsFile(QStringLiteral("S")));
    QCOMPARE(saved.Skis, QStringList({"Синяя", "Красная"}));
    QCOMPARE(saved.Reference, QStringLiteral("Эталон"));
    QCOMPARE(saved.Order, TPlanOrder::poMirrored);
    QCOMPARE(saved.Rounds, 2);
    QCOMPARE(Form(*f.window)->eName->text(), QStringLiteral("Эталон"));
    QVERIFY(!panel->isHidden());

    // Opened again on the plan in use and confirmed unchanged: the test
    // goes on where it stood.
    f.Finish();
    // Two finished runs put the plan at position 2 (Эталон, Синяя done, Красная next). Reopening
    // and confirming the same plan keeps that position rather than starting over.
    f.Finish();
    item->trigger();
    dlg = f.window->findChild<TfmTestPlan *>();
    QVERIFY(dlg);
    QCOMPARE(dlg->ui->eSkis->toPlainText(), QStringLiteral("Синяя\nКрасная"));
    dlg->ui->btOk->click();
    QCOMPARE(f.window->TestPlan().Plan().Position(), 2);
    QCOMPARE(Form(*f.window)->eName->text(), QStringLiteral("Красная"));

    // "Удалить план": no plan, the panel goes.
    item->trigger();
    dlg = f.window->findChild<TfmTestPlan *>();
    QVERIFY(dlg);
    // The clear button removes the plan from the window's plan controller, and the panel hides
    // again.
    dlg->ui->btClear->click();
    QVERIFY(!f.window->TestPlan().HasPlan());
    QVERIFY(panel->isHidden());
}

void TestPlanWiring::dialogRefusesAPlanItCannotFollow()
{
    TPlanWindow f;
    f.AddSession(QStringLiteral("S"));
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    f.PlanItem()->trigger();
    auto *dlg = f.window->findChild<TfmTestPlan *>();
    QVERIFY(dlg);
    dlg->ui->eSkis->setPlainText(QStringLiteral("A\nB"));
    // Order index 2 puts a reference between the skis, but no reference is named.
    dlg->ui->cbOrder->setCurrentIndex(2); // the reference between, but none named
    dlg->ui->btOk->click();
    // OK on a plan that cannot be followed keeps the dialog open and shows the reason in the
    // preview label instead of the run count. No plan is set, and Cancel leaves it that way.
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->ui->lPreview->text(), QStringLiteral("Для порядка с эталоном между лыжами нужен эталон"));
    QVERIFY(!f.window->TestPlan().HasPlan());
    dlg->ui->btCancel->click();
    QVERIFY(!f.window->TestPlan().HasPlan());
}

void TestPlanWiring::positionAndSkipButtons()
{
    TPlanWindow f;
    f.AddSession(QStringLiteral("S"));
    TSessionPlan p;
    p.Skis = QStringList{"A", "B", "C"};
    p.Rounds = 2;
    p.Position = 1;
    QVERIFY(QDir().mkpath(f.SessionFolder(QStringLiteral("S"))));
    // The plan is written into the session's session.ini before the window exists. Loading the
    // session then restores it at Position 1, shown 1-based as 2 of 6 (three skis over two
    // rounds).
    p.Save(f.SessionFolder(QStringLiteral("S")) + QStringLiteral("/session.ini"));
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    auto *label = f.window->findChild<QLabel *>(QStringLiteral("lPlan"));
    auto *back = f.window->findChild<QToolButton *>(QStringLiteral("btPlanBack"));
    auto *next = f.window->findChild<QToolButton *>(QStringLiteral("btPlanNext"));
    QVERIFY(label && back && next);
    // The session's plan stood at its second run.
    QCOMPARE(label->text(), QStringLiteral("План: 2/6 — B"));
    QCOMPARE(Form(*f.window)->eName->text(), QStringLiteral("B"));

    f.Finish();
    QCOMPARE(label->text(), QStringLiteral("План: 3/6 — C"));
    QCOMPARE(Form(*f.window)->eName->text(), QStringLiteral("C"));
    // The finished run is grouped under the ski the plan stood at when it was recorded (B), while
    // the plan itself has moved on to C.
    QCOMPARE(f.window->Results().Results().back()->Group, QStringLiteral("B"));

    // Next moves from 3 to 4. Two backs return to 2, and the name field follows.
    next->click();
    QCOMPARE(label->text(), QStringLiteral("План: 4/6 — A"));
    back->click();
    back->click();
    QCOMPARE(label->text(), QStringLiteral("План: 2/6 — B"));
    QCOMPARE(Form(*f.window)->eName->text(), QStringLiteral("B"));
    // A third back reaches the first run, where skipping back is disabled.
    back->click();
    QVERIFY(!back->isEnabled());
}

QTEST_MAIN(TestPlanWiring)
#include "tst_PlanWiring.moc"
