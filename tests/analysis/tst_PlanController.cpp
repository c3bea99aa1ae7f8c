// The test plan followed in a session: after every saved run the name field
// gets the next ski, the runs belong to the skis in the plan's order, the
// position survives a restart (a new controller on the same folder), and
// skipping forward and back moves it.
#include "ControllerFixture.h"

#include "analysis/PlanController.h"
#include "storage/SessionPlan.h"

#include <QFile>
#include <QUndoStack>
#include <QSignalSpy>

namespace {

const QString kSession = QStringLiteral("Тест");

TSessionPlan Plan(const QStringList &ASkis, const QString &AReference, int ARounds, TPlanOrder AOrder)
{
    TSessionPlan p;
    p.Skis = ASkis;
    p.Reference = AReference;
    p.Rounds = ARounds;
    p.Order = AOrder;
    return p;
}

struct TPlanFixture : TControllerFixture
{
    std::unique_ptr<TPlanController> plan;

    TPlanFixture()
    {
        settings.ReflectorCount = 2;
        AddSession(kSession);
        AddSession(QStringLiteral("Другая"));
        plan = std::make_unique<TPlanController>(*sessions, errors);
        SelectSession(kSession);
    }

    // A finished run, named and saved by the session controller.
    void Finish()
    {
        std::unique_ptr<TLSResult> r = sessions->NewResult();
        r->ReflectorDistances[0] = 5;
        r->ReflectorTimesMs[0] = 1500;
        r->RecalcFinalTimeMs();
        sessions->DoFinish(std::move(r));
    }

    // The groups of the listed runs, in the order they were made.
    QString Groups() const
    {
        QStringList g;
        for (const auto &r : model.Results())
            g << r->Group;
        return g.join(QLatin1Char(' '));
    }
};

} // namespace

class TestPlanController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsFollowThePlan_data();
    void runsFollowThePlan();
    void positionSurvivesRestart();
    void skipForwardAndBack();
    void failedSaveDoesNotAdvance();
    void planBelongsToItsSession();
    void refusedPlan();
    void changesUndone();
};

void TestPlanController::runsFollowThePlan_data()
{
    QTest::addColumn<TSessionPlan>("plan");
    QTest::addColumn<QString>("groups");
    QTest::newRow("rounds") << Plan({"A", "B", "C"}, "", 2, TPlanOrder::poRounds) << "A B C A B C";
    QTest::newRow("mirrored") << Plan({"A", "B", "C"}, "", 2, TPlanOrder::poMirrored) << "A B C C B A";
    QTest::newRow("reference between")
        << Plan({"A", "B", "C", "D"}, "Э", 1, TPlanOrder::poReferenceBetween) << "Э A B Э C D Э";
}

void TestPlanController::runsFollowThePlan()
{
    QFETCH(TSessionPlan, plan);
    QFETCH(QString, groups);
    TPlanFixture f;
    QSignalSpy chosen(f.plan.get(), &TPlanController::NameChosen);
    f.plan->SetPlan(plan);
    QCOMPARE(f.sessions->BaseName(), groups.section(QLatin1Char(' '), 0, 0));
    QCOMPARE(chosen.size(), 1);
    const int runs = int(groups.count(QLatin1Char(' '))) + 1;
    for (int i = 0; i < runs; ++i)
        f.Finish();
    QVERIFY(f.dialogs.Dialogs.isEmpty());
    QCOMPARE(f.Groups(), groups);
    // Done: the name stays the last ski's, the position shows the end.
    QCOMPARE(f.plan->StatusText(), QStringLiteral("План выполнен: %1/%1").arg(runs));
    QCOMPARE(f.sessions->BaseName(), groups.section(QLatin1Char(' '), -1));
    QCOMPARE(chosen.size(), runs);
    // One more run is no part of the plan and moves nothing.
    f.Finish();
    QCOMPARE(f.plan->Plan().Position(), runs);
}

void TestPlanController::positionSurvivesRestart()
{
    TSessionPlan p = Plan({"Лыжа A", "Лыжа B", "Лыжа C"}, "Эталон", 3, TPlanOrder::poRounds);
    TPlanFixture f;
    f.plan->SetPlan(p);
    f.Finish();
    f.Finish();
    QCOMPARE(f.plan->StatusText(), QStringLiteral("План: 3/12 — Лыжа B"));
    // The file holds the plan and where it stands.
    p.Position = 2;
    QCOMPARE(TSessionPlan::Load(f.store.ConditionsFile(kSession)), p);

    // A restart: the sessions listed again, a new plan controller, the
    // name field back at the settings' name; selecting the session goes on
    // where the test stood.
    f.plan.reset();
    f.sessions->ListSessions();
    f.sessions->SetBaseName(QStringLiteral("Изм_"));
    f.plan = std::make_unique<TPlanController>(*f.sessions, f.errors);
    QVERIFY(!f.plan->HasPlan());
    f.SelectSession(kSession);
    QCOMPARE(f.plan->StatusText(), QStringLiteral("План: 3/12 — Лыжа B"));
    QCOMPARE(f.sessions->BaseName(), QStringLiteral("Лыжа B"));
    f.Finish();
    QCOMPARE(f.model.Count(), 3);
    QCOMPARE(f.model.Results().back()->Group, QStringLiteral("Лыжа B"));
    QCOMPARE(f.sessions->BaseName(), QStringLiteral("Лыжа C"));
}

void TestPlanController::skipForwardAndBack()
{
    TPlanFixture f;
    f.plan->SetPlan(Plan({"A", "B"}, "Э", 2, TPlanOrder::poReferenceBetween)); // Э A B Э A B Э
    QSignalSpy changed(f.plan.get(), &TPlanController::PlanChanged);
    f.plan->SkipForward();
    f.plan->SkipForward();
    QCOMPARE(f.plan->StatusText(), QStringLiteral("План: 3/7 — B"));
    QCOMPARE(f.sessions->BaseName(), QStringLiteral("B"));
    f.plan->SkipBack();
    QCOMPARE(f.plan->StatusText(), QStringLiteral("План: 2/7 — A"));
    QCOMPARE(f.sessions->BaseName(), QStringLiteral("A"));
    QCOMPARE(changed.size(), 3);
    // Kept in the file at once.
    QCOMPARE(TSessionPlan::Load(f.store.ConditionsFile(kSession)).Position, 1);

    // Not before the start, not past the end.
    f.plan->SkipBack();
    f.plan->SkipBack();
    QCOMPARE(f.plan->Plan().Position(), 0);
    for (int i = 0; i < 10; ++i)
        f.plan->SkipForward();
    QCOMPARE(f.plan->Plan().Position(), 7);
    QCOMPARE(f.plan->StatusText(), QStringLiteral("План выполнен: 7/7"));
    f.plan->SkipBack();
    QCOMPARE(f.sessions->BaseName(), QStringLiteral("Э"));
}

void TestPlanController::failedSaveDoesNotAdvance()
{
    TPlanFixture f;
    f.plan->SetPlan(Plan({"A", "B"}, "", 1, TPlanOrder::poRounds));
    // The session's folder is gone: the run is not saved, the plan waits.
    QVERIFY(QDir(f.SessionFolder(kSession)).removeRecursively());
    QVERIFY_THROWS_EXCEPTION(EAppError, f.Finish());
    QCOMPARE(f.plan->Plan().Position(), 0);
    QCOMPARE(f.sessions->BaseName(), QStringLiteral("A"));
}

void TestPlanController::planBelongsToItsSession()
{
    TPlanFixture f;
    f.plan->SetPlan(Plan({"A", "B"}, "", 1, TPlanOrder::poRounds));
    f.SelectSession(QStringLiteral("Другая"));
    QVERIFY(!f.plan->HasPlan());
    QCOMPARE(f.plan->StatusText(), QString());
    f.Finish();
    f.SelectSession(kSession);
    QVERIFY(f.plan->HasPlan());
    QCOMPARE(f.plan->Plan().Position(), 0);

    f.plan->ClearPlan();
    QVERIFY(!f.plan->HasPlan());
    QVERIFY(TSessionPlan::Load(f.store.ConditionsFile(kSession)).IsEmpty());
}

void TestPlanController::refusedPlan()
{
    TPlanFixture f;
    f.plan->SetPlan(Plan({"A", "B"}, "", 1, TPlanOrder::poRounds));
    // The reference order without a reference cannot be followed: refused,
    // the plan in use stays.
    QVERIFY_THROWS_EXCEPTION(EAppError, f.plan->SetPlan(Plan({"C"}, "", 1, TPlanOrder::poReferenceBetween)));
    QCOMPARE(f.plan->Plan().Plan().Skis, QStringList({"A", "B"}));
    // Without a session there is nothing to plan.
    f.sessions->ListSessions();
    QVERIFY(!f.plan->HasPlan());
    QVERIFY_THROWS_EXCEPTION(EAppError, f.plan->SetPlan(Plan({"A"}, "", 1, TPlanOrder::poRounds)));
}

// A new plan, a skip and the plan's removal are each undone and redone,
// in the file too; the step that follows a saved run is no entry of its
// own, so undoing the skip before it goes back over both.
void TestPlanController::changesUndone()
{
    TPlanFixture f;
    const QString file = f.store.ConditionsFile(kSession);
    QUndoStack &history = f.sessions->History();
    const TSessionPlan p = Plan({"A", "B", "C"}, "", 2, TPlanOrder::poRounds);
    f.plan->SetPlan(p);
    f.plan->SkipForward();
    QCOMPARE(f.sessions->BaseName(), QStringLiteral("B"));
    f.Finish();
    QCOMPARE(f.plan->Plan().Position(), 2);
    QCOMPARE(history.count(), 2);

    history.undo(); // the skip: back to the first ski
    QCOMPARE(f.plan->Plan().Position(), 0);
    QCOMPARE(f.sessions->BaseName(), QStringLiteral("A"));
    QCOMPARE(TSessionPlan::Load(file).Position, 0);
    history.undo(); // the plan itself
    QVERIFY(!f.plan->HasPlan());
    QVERIFY(TSessionPlan::Load(file).IsEmpty());
    history.redo();
    QVERIFY(f.plan->HasPlan());
    QCOMPARE(TSessionPlan::Load(file), p);

    f.plan->ClearPlan();
    QVERIFY(!f.plan->HasPlan());
    history.undo();
    QCOMPARE(TSessionPlan::Load(file), p);
    QCOMPARE(f.plan->StatusText(), QStringLiteral("План: 1/6 — A"));
    QVERIFY(f.dialogs.Dialogs.isEmpty());
}

QTEST_MAIN(TestPlanController)
#include "tst_PlanController.moc"
