// The session's bests behind the chart's relative views, on the chart
// presenter and the controllers: they follow finished runs, deletions and
// a loaded session.
#include "ChartPresenterFixture.h"
#include "ReflectorStatCheck.h"

using TDoubles = QList<double>;

namespace {

const QString kSession = QStringLiteral("S");

// A session that holds no run yet, selected, on a connected idle link, with
// the six-reflector layout of a slope.
struct TBestsFixture : TChartPresenterFixture
{
    void Setup()
    {
        AddSession(kSession);
        SelectSession(kSession);
        ConnectAndSettle();
    }

    QString Bests(const TDoubles &ASegment, const TDoubles &AFinal) const
    {
        return CheckReflectorStat(presenter.ReflectorStat(), ASegment, AFinal);
    }

    void Delete(int ARow)
    {
        list->SelectRow(ARow);
        list->DoDeleteAction();
        dialogs.CloseLast(mrOk);
    }
};

} // namespace

class TestSessionBests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followFinishedRuns();
    void followDeletion();
    void loadedSession();
};

// A session loaded empty has no bests; each finished run brings them up to
// date before the chart is drawn.
void TestSessionBests::followFinishedRuns()
{
    TBestsFixture f;
    f.Setup();
    QVERIFY(f.presenter.ReflectorStat().empty());

    // Segments 1.5, 1.3, 1.2, 1.1, 0.9 s.
    f.Run({1000, 2500, 3800, 5000, 6100, 7000});
    QCOMPARE(f.model.Results().size(), std::size_t(1));
    QCOMPARE(f.Bests({1.5, 1.3, 1.2, 1.1, 0.9}, {1.5, 2.8, 4.0, 5.1, 6.0}), QString());

    // Segments 1.4, 1.4, 1.1, 1.2, 1.0 s: new bests at the first and third.
    f.Run({20000, 21400, 22800, 23900, 25100, 26100});
    QCOMPARE(f.model.Results().size(), std::size_t(2));
    QCOMPARE(f.Bests({1.4, 1.3, 1.1, 1.1, 0.9}, {1.4, 2.8, 3.9, 5.1, 6.0}), QString());
}

void TestSessionBests::followDeletion()
{
    TBestsFixture f;
    f.Setup();
    f.Run({1000, 2500, 3800, 5000, 6100, 7000});
    f.Run({20000, 21400, 22800, 23900, 25100, 26100});
    f.Delete(1);
    QCOMPARE(f.model.Results().size(), std::size_t(1));
    QCOMPARE(f.Bests({1.5, 1.3, 1.2, 1.1, 0.9}, {1.5, 2.8, 4.0, 5.1, 6.0}), QString());

    f.Delete(0);
    QVERIFY(f.model.Results().empty());
    QVERIFY(f.presenter.ReflectorStat().empty());
}

// Loading a session computes its bests, from the files: a new list, chart
// and presenter on the same store, as after a restart.
void TestSessionBests::loadedSession()
{
    TBestsFixture f;
    f.Setup();
    f.Run({1000, 2500, 3800, 5000, 6100, 7000});

    // Declared before the model: the runs' lines go before their chart.
    TChartView chart;
    TResultListModel model;
    TChartPresenter presenter(model, chart, f.errors);
    TSessionController sessions(f.store, model, f.settings, f.dialogs, f.inputs, f.feedback, f.errors);
    QVERIFY(presenter.ReflectorStat().empty());
    sessions.ListSessions();
    QVERIFY(presenter.ReflectorStat().empty());
    sessions.SelectSession(int(sessions.Sessions().indexOf(kSession)));
    QCOMPARE(CheckReflectorStat(presenter.ReflectorStat(), {1.5, 1.3, 1.2, 1.1, 0.9}, {1.5, 2.8, 4.0, 5.1, 6.0}),
             QString());
}

QTEST_MAIN(TestSessionBests)
#include "tst_SessionBests.moc"
