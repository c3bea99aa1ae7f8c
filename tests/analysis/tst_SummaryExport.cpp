/*
 * Checks the text TSummaryExport::Build makes from one fixed five-run session in each output
 * format, and checks TSummaryExport::ParseFormat on format names. Build takes the result list and
 * a brace-initialised options value: a reference group name, a second field and a format. The
 * second field is 1 in every test that expects drift columns and std::nullopt in the one that
 * expects none. The CSV test pins the whole text under a Russian locale, while the TSV, JSON and
 * refused-drift tests check chosen columns, keys and phrases. Each test builds its own list from
 * Session(), so no state passes between tests.
 */
#include "LocaleGuard.h"

#include "analysis/SummaryExport.h"
#include "storage/LSResult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Two skis, A marked as the reference, one run an hour from 10:00 (+03:00):
// A 10.0 s and 10.4 s at 0 h and 2 h, B 10.6 s and 11.1 s at 1 h and 3 h.
// Worked out independently (30-digit arithmetic, closed forms):
// - Welch B against A: Δ 0.65, 6.37254901960784 %, df 1.90805902383655,
//   p 0.185553272033635, 95 % CI -0.79312588160099 … 2.09312588160099;
//   SD A 0.282842712474619, SD B 0.353553390593274;
// - linear drift: 0.225 s/h, adjusted means 10.3125 and 10.7375, both with
//   SE 0.0375; Δ 0.425 with SE 0.0559016994374947, t(0.975; 1) =
//   12.7062047361747, CI -0.285298438152911 … 1.13529843815291,
//   p 0.0832588105898941; corrected times 10.3375, 10.7125, 10.2875, 10.7625.
namespace {

// Builds A_01, B_02, A_03 and B_04 with the times from the header comment, plus a fifth run, B_05,
// at 0 s, which every expected output leaves out of the statistics and lists on its own.
TResultList Session()
{
    // The fixed +03:00 offset makes the ISO times in the expected text end in "+03:00" whatever
    // zone the machine is in.
    const QDateTime start(QDate(2026, 12, 13), QTime(10, 0), Qt::OffsetFromUTC, 3 * 3600);
    const struct
    {
        const char *Descr, *Group;
        double Seconds;
    } runs[] = {{"A_01", "A", 10.0}, {"B_02", "B", 10.6}, {"A_03", "A", 10.4}, {"B_04", "B", 11.1}, {"B_05", "B", 0.0}};
    TResultList list;
    int hour = 0;
    for (const auto &s : runs) {
        auto r = std::make_unique<TLSResult>();
        r->Descr = QString::fromLatin1(s.Descr);
        r->Group = QString::fromLatin1(s.Group);
        // Two reflectors give one 25 m segment, and the expected mean of A, 10.2 = (10.0 + 10.4) /
        // 2, shows that the run's final time is that segment's time.
        r->ReflectorCount = 2;
        r->ReflectorDistances[0] = 25.0;
        r->ReflectorTimesMs[0] = s.Seconds * 1000.0;
        r->RecalcFinalTimeMs();
        // Runs are an hour apart in list order: A_01 at 0 h, B_02 at 1 h, A_03 at 2 h, B_04 at 3 h
        // and B_05 at 4 h.
        r->Finished = start.addSecs(3600 * hour++);
        list.push_back(std::move(r));
    }
    return list;
}

} // namespace

class TestSummaryExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void csvWithDrift();
    void tsvWithoutDrift();
    void json();
    void refusedDrift();
    void parseFormat_data();
    void parseFormat();
};

void TestSummaryExport::csvWithDrift()
{
    // The text does not depend on the locale.
    TLocaleGuard guard{QStringLiteral("ru_RU")};
    const QString text = TSummaryExport::Build(Session(), {QStringLiteral("A"), 1, TSummaryExport::TFormat::sfCsv});
    const QString expected = QString::fromUtf8(
        "group,reference,n,averaged_runs,mean_s,sd_s,best_s,best_run,delta_s,delta_pct,ci_low_s,ci_high_s,p,p_holm,"
        "no_p_reason,mixed_layouts,drift_mean_s,drift_mean_se_s,drift_delta_s,drift_delta_se_s,drift_ci_low_s,"
        "drift_ci_high_s,drift_p,drift_p_holm\n"
        "A,1,2,0,10.200000,0.282843,10.000000,A_01,,,,,,,,0,10.312500,0.037500,,,,,,\n"
        "B,0,2,0,10.850000,0.353553,10.600000,B_02,0.650000,6.3725,-0.793126,2.093126,0.185553,0.185553,,0,"
        "10.737500,0.037500,0.425000,0.055902,-0.285298,1.135298,0.0832588,0.0832588\n"
        "\n"
        "run,group,reason\n"
        "B_05,B,время не больше нуля\n"
        "\n"
        "run,group,finished,time_s,corrected_s\n"
        "A_01,A,2026-12-13T10:00:00+03:00,10.000000,10.337500\n"
        "B_02,B,2026-12-13T11:00:00+03:00,10.600000,10.712500\n"
        "A_03,A,2026-12-13T12:00:00+03:00,10.400000,10.287500\n"
        "B_04,B,2026-12-13T13:00:00+03:00,11.100000,10.762500\n"
        "\n"
        "note\n"
        "\"Эталон: «A», отмечен пользователем\"\n");
    // Only the start is compared whole, so that the legend after it can be checked on its own
    // below.
    QVERIFY2(text.startsWith(expected), qPrintable(text));
    // The legend follows, quoted for its decimal comma.
    QCOMPARE(text.mid(expected.size()), QStringLiteral("\"p — поправка Холма на число сравнений; выделено, где p < 0,05\"\n"));
}

void TestSummaryExport::tsvWithoutDrift()
{
    // With no reference named, A is still flagged as the reference, being the group with the lower
    // mean (10.2 against 10.85), and the note says it was picked for that.
    const QString text = TSummaryExport::Build(Session(), {QString(), std::nullopt, TSummaryExport::TFormat::sfTsv});
    const QStringList lines = text.split(QLatin1Char('\n'));
    // 15 tabs make 16 columns: the CSV header up to mixed_layouts, without its eight drift_
    // columns.
    QCOMPARE(lines[0].count(QLatin1Char('\t')), 15); // no drift columns
    QVERIFY(lines[1].startsWith(QStringLiteral("A\t1\t2\t0\t10.200000\t")));
    QVERIFY(lines[2].startsWith(QStringLiteral("B\t0\t2\t0\t10.850000\t")));
    QVERIFY(!text.contains(QStringLiteral("corrected_s")));
    QVERIFY(text.contains(QStringLiteral("Эталон: «A», лучшее среднее")));
}

void TestSummaryExport::json()
{
    const QString text = TSummaryExport::Build(Session(), {QStringLiteral("A"), 1, TSummaryExport::TFormat::sfJson});
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(text.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(root.value(QStringLiteral("reference")).toString(), QStringLiteral("A"));
    QVERIFY(root.value(QStringLiteral("reference_marked")).toBool());
    const QJsonArray groups = root.value(QStringLiteral("groups")).toArray();
    QCOMPARE(groups.size(), 2);
    const QJsonObject a = groups[0].toObject();
    QVERIFY(a.value(QStringLiteral("delta_s")).isNull());
    const QJsonObject b = groups[1].toObject();
    // The 1e-9 tolerance shows the JSON keeps more digits than the CSV, which rounds p to
    // 0.185553.
    QVERIFY(std::abs(b.value(QStringLiteral("p")).toDouble() - 0.185553272033635) < 1e-9);
    QVERIFY(std::abs(b.value(QStringLiteral("drift_delta_s")).toDouble() - 0.425) < 1e-7);
    const QJsonObject drift = root.value(QStringLiteral("drift")).toObject();
    QVERIFY(drift.value(QStringLiteral("ok")).toBool());
    QCOMPARE(drift.value(QStringLiteral("dof")).toInt(), 1);
    // 11:30 lies halfway between the first and last timed runs, 10:00 and 13:00; B_05 at 14:00
    // takes no part, which is why four drift runs are expected below.
    QCOMPARE(drift.value(QStringLiteral("middle")).toString(), QStringLiteral("2026-12-13T11:30:00+03:00"));
    QVERIFY(std::abs(drift.value(QStringLiteral("coefficients")).toArray()[0].toDouble() - 0.225) < 1e-7);
    QCOMPARE(drift.value(QStringLiteral("runs")).toArray().size(), 4);
    QCOMPARE(root.value(QStringLiteral("left_out")).toArray()[0].toObject().value(QStringLiteral("run")).toString(),
             QStringLiteral("B_05"));
}

// Giving every run the same finish time leaves no time span to fit a drift on, so the drift
// columns go, corrected_s stays empty and the note gives the reason.
void TestSummaryExport::refusedDrift()
{
    TResultList list = Session();
    for (auto &r : list)
        r->Finished = QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC);
    const QString text = TSummaryExport::Build(list, {QStringLiteral("A"), 1, TSummaryExport::TFormat::sfCsv});
    QVERIFY(!text.contains(QStringLiteral("drift_mean_s")));
    QVERIFY(text.contains(QStringLiteral("A_01,A,2026-12-13T10:00:00+00:00,10.000000,\n")));
    QVERIFY(text.contains(QStringLiteral("Все прогоны сделаны в одно время: дрейф не определить")));
}

void TestSummaryExport::parseFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("format");
    QTest::newRow("csv") << "csv" << true << int(TSummaryExport::TFormat::sfCsv);
    QTest::newRow("TSV") << "TSV" << true << int(TSummaryExport::TFormat::sfTsv);
    QTest::newRow("json") << "json" << true << int(TSummaryExport::TFormat::sfJson);
    QTest::newRow("xml") << "xml" << false << 0;
}

void TestSummaryExport::parseFormat()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, format);
    TSummaryExport::TFormat f = TSummaryExport::TFormat::sfCsv;
    // Names match regardless of case, as the "TSV" row shows; f is compared only on success, so
    // whatever ParseFormat leaves in it on failure goes unchecked.
    QCOMPARE(TSummaryExport::ParseFormat(text, f), ok);
    if (ok)
        QCOMPARE(int(f), format);
}

QTEST_GUILESS_MAIN(TestSummaryExport)
#include "tst_SummaryExport.moc"
