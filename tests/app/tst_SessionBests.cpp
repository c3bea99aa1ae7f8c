#include "WindowFixture.h"
#include "ReflectorStatCheck.h"

#include <QAction>
#include <QTreeWidget>

#include <cmath>

using TDoubles = QList<double>;

namespace {

// A window on a session that holds no run yet, connected and idle, with
// the six-reflector layout of a slope.
struct TBestsWindow : TWindowFixture
{
    void Setup()
    {
        WriteSettings("[Main]\r\nFix01=1\r\n[Reflectors]\r\nReflectorCount=6\r\n");
        AddSession(QStringLiteral("S"));
        Create();
        SelectSession(QStringLiteral("S"));
        ConnectAndSettle();
    }

    // A whole run through the device: "Старт", a pass at each reflector at
    // the given device times (ms), and the stop that finishes it.
    void Run(const QList<int> &APassesMs)
    {
        window->Runs().btStartClick();
        QCOMPARE(window->Runs().Mode(), TLSMode::lsmMeasure);
        for (int t : APassesMs)
            link->Notify(QByteArray::number(t) + ",1,2\r\n");
        QVERIFY(window->Runs().Run().FMeasureSuccesful);
        window->Runs().Timer1Timer();
        QCOMPARE(window->Runs().Mode(), TLSMode::lsmIdle);
    }

    QString Bests(const TDoubles &ASegment, const TDoubles &AFinal) const
    {
        return CheckReflectorStat(window->Chart().ReflectorStat(), ASegment, AFinal);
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
    TBestsWindow f;
    f.Setup();
    QVERIFY(f.window->Chart().ReflectorStat().empty());

    // Segments 1.5, 1.3, 1.2, 1.1, 0.9 s.
    f.Run({1000, 2500, 3800, 5000, 6100, 7000});
    QCOMPARE(f.window->Results().Results().size(), std::size_t(1));
    QCOMPARE(f.Bests({1.5, 1.3, 1.2, 1.1, 0.9}, {1.5, 2.8, 4.0, 5.1, 6.0}), QString());

    // Segments 1.4, 1.4, 1.1, 1.2, 1.0 s: new bests at the first and third.
    f.Run({20000, 21400, 22800, 23900, 25100, 26100});
    QCOMPARE(f.window->Results().Results().size(), std::size_t(2));
    QCOMPARE(f.Bests({1.4, 1.3, 1.1, 1.1, 0.9}, {1.4, 2.8, 3.9, 5.1, 6.0}), QString());
}

void TestSessionBests::followDeletion()
{
    TBestsWindow f;
    f.Setup();
    f.Run({1000, 2500, 3800, 5000, 6100, 7000});
    f.Run({20000, 21400, 22800, 23900, 25100, 26100});
    Form(*f.window)->tw1->setCurrentItem(Form(*f.window)->tw1->topLevelItem(1));
    Form(*f.window)->mListDel->trigger();
    f.dialogs.CloseLast(mrOk);
    QCOMPARE(f.window->Results().Results().size(), std::size_t(1));
    QCOMPARE(f.Bests({1.5, 1.3, 1.2, 1.1, 0.9}, {1.5, 2.8, 4.0, 5.1, 6.0}), QString());

    Form(*f.window)->tw1->setCurrentItem(Form(*f.window)->tw1->topLevelItem(0));
    Form(*f.window)->mListDel->trigger();
    f.dialogs.CloseLast(mrOk);
    QVERIFY(f.window->Results().Results().empty());
    QVERIFY(f.window->Chart().ReflectorStat().empty());
}

// Loading a session computes its bests once, from the files.
void TestSessionBests::loadedSession()
{
    TBestsWindow f;
    f.Setup();
    f.Run({1000, 2500, 3800, 5000, 6100, 7000});
    f.window.reset();
    f.Create();
    QVERIFY(f.window->Chart().ReflectorStat().empty());
    f.SelectSession(QStringLiteral("S"));
    QCOMPARE(f.Bests({1.5, 1.3, 1.2, 1.1, 0.9}, {1.5, 2.8, 4.0, 5.1, 6.0}), QString());
}

QTEST_MAIN(TestSessionBests)
#include "tst_SessionBests.moc"
