/*
 * Checks TTestPlan, which turns a TSessionPlan into a sequence of run names with a cursor over it.
 * The plan holds skis, an optional reference, rounds, an order and a spacing. It also checks how
 * TSessionPlan is saved to and loaded from an INI file. The order tests trace each layout by its
 * joined sequence, and the invalid tests expect one problem text and an empty, finished plan. walk
 * moves the cursor forward, back and past both ends. The file tests check that the position
 * survives a reload, that the plan's section is appended after the conditions', and what
 * unreadable values fall back to.
 */
#include "analysis/TestPlan.h"
#include "storage/SessionConditions.h"
#include "storage/SessionPlan.h"

#include "FileHelpers.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Between defaults to 2; it is the spacing the reference-between rows below rely on.
TSessionPlan Plan(const QStringList &ASkis, const QString &AReference, int ARounds, TPlanOrder AOrder, int ABetween = 2)
{
    TSessionPlan p;
    p.Skis = ASkis;
    p.Reference = AReference;
    p.Rounds = ARounds;
    p.Order = AOrder;
    p.Between = ABetween;
    return p;
}

} // namespace

// Lets TSessionPlan pass through addColumn and QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(TSessionPlan)

class TestTestPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void orders_data();
    void orders();
    void invalid_data();
    void invalid();
    void walk();
    void restart();
    void fileKeepsOtherSections();
    void unreadableValues();
};

void TestTestPlan::orders_data()
{
    QTest::addColumn<TSessionPlan>("plan");
    QTest::addColumn<QString>("sequence");

    const QStringList abc{"A", "B", "C"};
    const QStringList abcd{"A", "B", "C", "D"};
    // In rounds order the reference, when given, opens every round.
    QTest::newRow("rounds") << Plan(abc, "", 2, TPlanOrder::poRounds) << "A B C A B C";
    QTest::newRow("rounds with a reference") << Plan(abc, "Э", 2, TPlanOrder::poRounds) << "Э A B C Э A B C";
    // Mirrored order runs odd rounds forward and even rounds backward, so three rounds of A B C
    // give A B C, C B A, A B C.
    QTest::newRow("mirrored") << Plan(abc, "", 3, TPlanOrder::poMirrored) << "A B C C B A A B C";
    // The reference opens the first round and, because the second round is reversed, closes it.
    QTest::newRow("mirrored with a reference") << Plan({"A", "B"}, "Э", 2, TPlanOrder::poMirrored) << "Э A B B A Э";
    // A spacing of 2 puts the reference first and then after every two skis, the last pair
    // included: 8 ski runs plus 5 references make 13.
    QTest::newRow("reference between two") << Plan(abcd, "Э", 2, TPlanOrder::poReferenceBetween)
                                           << "Э A B Э C D Э A B Э C D Э";
    // With an odd count the last group is the single C, and the reference still follows it.
    QTest::newRow("reference between, odd count") << Plan(abc, "Э", 1, TPlanOrder::poReferenceBetween) << "Э A B Э C Э";
    QTest::newRow("reference after each") << Plan({"A", "B"}, "Э", 2, TPlanOrder::poReferenceBetween, 1)
                                          << "Э A Э B Э A Э B Э";
    // A spacing larger than the ski count leaves the reference only at the start and at the end.
    QTest::newRow("reference after all") << Plan(abc, "Э", 1, TPlanOrder::poReferenceBetween, 5) << "Э A B C Э";
    QTest::newRow("one round") << Plan({"A"}, "", 1, TPlanOrder::poMirrored) << "A";
}

void TestTestPlan::orders()
{
    QFETCH(TSessionPlan, plan);
    QFETCH(QString, sequence);
    const TTestPlan t(plan);
    QVERIFY2(t.IsValid(), qPrintable(t.Problem()));
    QCOMPARE(t.Sequence().join(QLatin1Char(' ')), sequence);
    // The length is the number of names, which is one more than the number of spaces between them.
    QCOMPARE(t.Length(), int(sequence.count(QLatin1Char(' ')) + 1));
    QCOMPARE(t.Current(), sequence.section(QLatin1Char(' '), 0, 0));
}

void TestTestPlan::invalid_data()
{
    QTest::addColumn<TSessionPlan>("plan");
    QTest::addColumn<QString>("problem");

    QTest::newRow("no skis") << Plan({}, "Э", 2, TPlanOrder::poRounds) << "В плане нет лыж";
    QTest::newRow("no rounds") << Plan({"A"}, "", 0, TPlanOrder::poRounds) << "Число кругов должно быть не меньше 1";
    QTest::newRow("between without reference") << Plan({"A", "B"}, "", 1, TPlanOrder::poReferenceBetween)
                                               << "Для порядка с эталоном между лыжами нужен эталон";
    QTest::newRow("reference among skis") << Plan({"A", "Э"}, "Э", 1, TPlanOrder::poRounds)
                                          << "Эталон «Э» указан и среди лыж";
    QTest::newRow("a ski twice") << Plan({"A", "B", "A"}, "", 1, TPlanOrder::poRounds) << "Лыжа «A» указана дважды";
}

void TestTestPlan::invalid()
{
    QFETCH(TSessionPlan, plan);
    QFETCH(QString, problem);
    TTestPlan t(plan);
    QCOMPARE(t.Problem(), problem);
    // An invalid plan has an empty sequence and counts as done from the start, and moving forward
    // leaves its position at 0.
    QVERIFY(t.Sequence().isEmpty());
    QVERIFY(t.Current().isEmpty());
    QVERIFY(t.Done());
    t.SkipForward();
    QCOMPARE(t.Position(), 0);
}

void TestTestPlan::walk()
{
    // Nine runs at positions 0 to 8.
    TTestPlan t(Plan({"A", "B"}, "Э", 2, TPlanOrder::poReferenceBetween, 1)); // Э A Э B Э A Э B Э
    QCOMPARE(t.Current(), QStringLiteral("Э"));
    QCOMPARE(t.Following(), QStringLiteral("A"));
    QCOMPARE(t.Round(), 1);
    t.Advance();
    t.Advance();
    t.Advance();
    QCOMPARE(t.Position(), 3);
    QCOMPARE(t.Current(), QStringLiteral("B"));
    // The text counts from one, so position 3 reads as run 4 of 9.
    QCOMPARE(t.PositionText(), QStringLiteral("Прогон 4 из 9, круг 1 из 2: «B»"));
    // From position 3, two skips land on A at position 5, the first run of round 2; one SkipBack
    // then reaches a reference still counted in round 1.
    t.SkipForward();
    t.SkipForward();
    QCOMPARE(t.Current(), QStringLiteral("A"));
    QCOMPARE(t.Round(), 2);
    t.SkipBack();
    QCOMPARE(t.Current(), QStringLiteral("Э"));
    QCOMPARE(t.Round(), 1);
    t.SetPosition(8);
    QCOMPARE(t.Current(), QStringLiteral("Э"));
    QVERIFY(t.Following().isEmpty());
    // Advancing from the last position finishes the plan: position 9, no current name and round 0.
    t.Advance();
    QVERIFY(t.Done());
    QVERIFY(t.Current().isEmpty());
    QCOMPARE(t.Round(), 0);
    QCOMPARE(t.PositionText(), QStringLiteral("План выполнен: 9 прогонов"));
    t.Advance(); // not past the end
    QCOMPARE(t.Position(), 9);
    // Positions below 0 are clamped to 0, and SkipBack at 0 stays there.
    t.SetPosition(-3);
    QCOMPARE(t.Position(), 0);
    t.SkipBack();
    QCOMPARE(t.Position(), 0);
}

void TestTestPlan::restart()
{
    // The plan stands at the fourth run; after a restart it goes on there.
    QTemporaryDir dir;
    const QString file = dir.filePath(TSessionConditions::FileName);
    // Mirrored with the reference, the plan runs Э С К З in round 1 and З К С Э in round 2, so
    // five Advance calls stand at position 5, "Красная".
    TTestPlan t(Plan({"Синяя", "Красная", "Зелёная"}, "Эталон", 2, TPlanOrder::poMirrored));
    for (int i = 0; i < 5; ++i)
        t.Advance();
    t.Plan().Save(file);

    const TSessionPlan loaded = TSessionPlan::Load(file);
    QCOMPARE(loaded, t.Plan());
    // Reaching position 5 after the reload shows that t.Plan() carries the cursor as well.
    const TTestPlan again(loaded);
    QCOMPARE(again.Position(), 5);
    QCOMPARE(again.Current(), QStringLiteral("Красная")); // Э С К З | З К С Э
    QCOMPARE(again.Sequence(), t.Sequence());

    // A shorter plan saved over it leaves no stale ski behind.
    TSessionPlan shorter = loaded;
    // A one-ski plan at position 0 saved over the three-ski plan must load back equal, with no
    // Ski1 or Ski2 left from the earlier save.
    shorter.Skis = QStringList{"Одна"};
    shorter.Position = 0;
    shorter.Save(file);
    QCOMPARE(TSessionPlan::Load(file), shorter);

    // No file, no section: an empty plan.
    QVERIFY(TSessionPlan::Load(dir.filePath(QStringLiteral("none.ini"))).IsEmpty());
}

void TestTestPlan::fileKeepsOtherSections()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(TSessionConditions::FileName);
    TSessionConditions c;
    c.Track = QStringLiteral("Северная");
    c.AirTemperature = -5.5;
    c.Save(file);
    const QByteArray before = ReadAll(file);

    TSessionPlan p = Plan({"A", "B"}, "Э", 3, TPlanOrder::poReferenceBetween, 1);
    p.Position = 4;
    // The plan's save must leave the conditions' bytes untouched and append [TestPlan] with CRLF
    // endings and keys in the shown order, writing poReferenceBetween as "reference" and each ski
    // under its index.
    p.Save(file);
    const QByteArray after = ReadAll(file);
    // The conditions' section stands as it was, the plan's follows it.
    QVERIFY(after.startsWith(before));
    QCOMPARE(after.mid(before.size()),
             QByteArray("[TestPlan]\r\nOrder=reference\r\nRounds=3\r\nBetween=1\r\nReference=Э\r\nSkiCount=2\r\n"
                        "Ski0=A\r\nSki1=B\r\nPosition=4\r\n\r\n"));
    // Both sections load back equal to what was saved.
    QCOMPARE(TSessionConditions::Load(file), c);
    QCOMPARE(TSessionPlan::Load(file), p);
}

void TestTestPlan::unreadableValues()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("session.ini"));
    // Every value is unreadable or inconsistent: an unknown order, negative rounds, a non-number
    // spacing, a ski count of 3 with Ski1 missing, and a word as the position.
    WriteAll(file, QByteArray("[TestPlan]\r\nOrder=zigzag\r\nRounds=-2\r\nBetween=x\r\nSkiCount=3\r\n"
                              "Ski0=A\r\nSki2=C\r\nPosition=many\r\n"));
    const TSessionPlan p = TSessionPlan::Load(file);
    // They fall back to rounds order, 1 round, a spacing of 2 and position 0, and the skis keep
    // only the keys present, A and C.
    QCOMPARE(p.Order, TPlanOrder::poRounds);
    QCOMPARE(p.Rounds, 1);
    QCOMPARE(p.Between, 2);
    QCOMPARE(p.Skis, (QStringList{"A", "C"}));
    QCOMPARE(p.Position, 0);
}

QTEST_GUILESS_MAIN(TestTestPlan)
#include "tst_TestPlan.moc"
