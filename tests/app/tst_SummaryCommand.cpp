// The program's --summary on the command line: the real executable, run on a
// session folder, prints the summary without a window; its figures are
// checked against values worked out by hand, and wrong folders and options
// end with a message and a non-zero exit code.
#include "storage/LSResult.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Result of one run of the program; ExitCode stays -1 and both texts stay empty when the process
// times out or does not end normally, so every later check on such a run fails.
struct TOutcome
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Runs the built executable with AArguments and waits up to 60 s; both streams are read only after
// it ends and decoded as UTF-8, so the Russian messages compare as text.
TOutcome RunProgram(const QStringList &AArguments)
{
    QProcess p;
    // No display at all: the summary must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // QT_QPA_PLATFORM is cleared too, so the test's own environment cannot pick a platform such as
    // offscreen for the program.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUORVEL_EXECUTABLE), AArguments);
    TOutcome o;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return o;
    o.ExitCode = p.exitCode();
    o.Out = QString::fromUtf8(p.readAllStandardOutput());
    o.Err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

// One run of one 5 m segment in ASeconds, of group AGroup, finished at
// AFinished (UTC+3).
void WriteRun(const QString &AFolder, const QString &ADescr, const QString &AGroup, double ASeconds,
              const QTime &AFinished)
{
    TLSResult r;
    r.Descr = ADescr;
    r.ReflectorCount = 2;
    r.ReflectorDistances[0] = 5;
    r.ReflectorTimesMs[0] = ASeconds * 1000.0;
    // RecalcFinalTimeMs derives the run's total from the reflector times, so it has to come after
    // they are set.
    r.RecalcFinalTimeMs();
    r.Group = AGroup;
    // A fixed +3 h offset rather than local time, so the drift test can compare the session middle
    // with the literal +03:00 text on any machine.
    r.Finished = QDateTime(QDate(2026, 12, 13), AFinished, Qt::OffsetFromUTC, 3 * 3600);
    r.SaveToFile(AFolder + QLatin1Char('/') + ADescr + QStringLiteral(".strc"));
}

// Splits the CSV text into its tables (rows of fields; no field of these
// sessions holds a comma or a quote).
QList<QList<QStringList>> Tables(const QString &AText, QChar ASeparator)
{
    // Starts with one empty table; a blank line opens a new one only if the current one has rows,
    // so repeated blank lines never make empty tables, and a trailing empty one is dropped. For
    // the lines a, b, blank, c, blank the result is two tables, [a, b] and [c].
    QList<QList<QStringList>> tables(1);
    for (const QString &line : AText.split(QLatin1Char('\n'))) {
        const QString l = QString(line).remove(QLatin1Char('\r'));
        if (l.isEmpty()) {
            if (!tables.back().isEmpty())
                tables.append(QList<QStringList>());
            continue;
        }
        tables.back().append(l.split(ASeparator));
    }
    if (tables.back().isEmpty())
        tables.removeLast();
    return tables;
}

// The row of AGroup in a table, as column name -> field.
QMap<QString, QString> Row(const QList<QStringList> &ATable, const QString &AKey)
{
    QMap<QString, QString> row;
    // Row 0 is the header; each later row whose first field equals AKey fills the map, a later
    // match overwriting an earlier one, and a short row gives empty strings for its missing
    // columns.
    for (qsizetype i = 1; i < ATable.size(); ++i)
        if (ATable[i].value(0) == AKey)
            for (qsizetype c = 0; c < ATable[0].size(); ++c)
                row.insert(ATable[0][c], ATable[i].value(c));
    return row;
}

// Parses text as a number and compares it with expected within an absolute 2e-6, enough for
// figures given to six decimals; the do-while makes the macro one statement.
#define QCOMPARE_NUM(text, expected)                                                                                   \
    do {                                                                                                               \
        bool ok_ = false;                                                                                              \
        const double v_ = (text).toDouble(&ok_);                                                                       \
        QVERIFY2(ok_, qPrintable(QStringLiteral("not a number: '%1'").arg(text)));                                     \
        QVERIFY2(qAbs(v_ - (expected)) < 2e-6, qPrintable(QStringLiteral("%1 != %2").arg(text).arg(expected, 0, 'g', 10))); \
    } while (false)

} // namespace

class TestSummaryCommand : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;
    QString FSkis;  // three skis, three runs each, one run left out
    QString FDrift; // two skis on a track that slows by 0.6 s an hour

private Q_SLOTS:
    void initTestCase();
    void groupsAgainstBestMean();
    void markedReference();
    void tabSeparated();
    void driftCorrected();
    void errors_data();
    void errors();
    void unreadableFolder();
};

void TestSummaryCommand::initTestCase()
{
    QVERIFY(FDir.isValid());
    FSkis = FDir.filePath(QStringLiteral("Тест лыж"));
    FDrift = FDir.filePath(QStringLiteral("Дрейф"));
    QVERIFY(QDir().mkpath(FSkis));
    QVERIFY(QDir().mkpath(FDrift));
    // A: 10, 11, 12 s; B: 12, 13, 14 s; C: 11.5, 12.5, 13.5 s; every SD 1.
    const QList<std::tuple<QString, QString, double>> runs{
        {"A01", "A", 10.0}, {"B01", "B", 12.0}, {"C01", "C", 11.5}, {"A02", "A", 11.0}, {"B02", "B", 13.0},
        {"C02", "C", 12.5}, {"A03", "A", 12.0}, {"B03", "B", 14.0}, {"C03", "C", 13.5}, {"A04", "A", 0.0}};
    // Runs finish 5 minutes apart from 10:00 in the listed order, so A04, the tenth, finishes at
    // 10:45.
    QTime t(10, 0);
    for (const auto &[descr, group, s] : runs) {
        WriteRun(FSkis, descr, group, s, t);
        t = t.addSecs(300);
    }
    // Four runs half an hour apart, alternating A and B, each group 0.6 s slower an hour later.
    WriteRun(FDrift, QStringLiteral("A01"), QStringLiteral("A"), 10.0, QTime(10, 0));
    WriteRun(FDrift, QStringLiteral("B01"), QStringLiteral("B"), 11.3, QTime(10, 30));
    WriteRun(FDrift, QStringLiteral("A02"), QStringLiteral("A"), 10.6, QTime(11, 0));
    WriteRun(FDrift, QStringLiteral("B02"), QStringLiteral("B"), 11.9, QTime(11, 30));
}

void TestSummaryCommand::groupsAgainstBestMean()
{
    const TOutcome o = RunProgram({QStringLiteral("--summary"), FSkis});
    QCOMPARE(o.ExitCode, 0);
    QCOMPARE(o.Err, QString());
    const auto tables = Tables(o.Out, QLatin1Char(','));
    QCOMPARE(tables.size(), 3); // groups, left out, notes
    const QList<QStringList> &groups = tables[0];
    QCOMPARE(groups.size(), 4);
    // The best mean is the reference and comes first.
    QCOMPARE(groups[1].value(0), QStringLiteral("A"));

    // A is the reference, so its delta and p fields are empty; its SD is the sample SD, (1 + 0 +
    // 1) / (3 - 1) = 1 for 10, 11 and 12 s.
    const auto a = Row(groups, QStringLiteral("A"));
    QCOMPARE(a.value("n"), QStringLiteral("3"));
    QCOMPARE_NUM(a.value("mean_s"), 11.0);
    QCOMPARE_NUM(a.value("sd_s"), 1.0);
    QCOMPARE(a.value("delta_s"), QString());
    QCOMPARE(a.value("p"), QString());

    // Welch with equal spreads: se = sqrt(1/3 + 1/3), 4 degrees of freedom,
    // two-sided p = 1 - x (3 - x²) / 2 with x = t / sqrt(t² + 4); interval
    // Δ ± 2.776445 se. Holm over two: 2 · 0.070484 for the smaller p, and
    // the larger one raised to it.
    const auto b = Row(groups, QStringLiteral("B"));
    QCOMPARE(b.value("n"), QStringLiteral("3"));
    QCOMPARE_NUM(b.value("mean_s"), 13.0);
    QCOMPARE_NUM(b.value("delta_s"), 2.0);
    QCOMPARE(b.value("delta_pct"), QStringLiteral("18.1818")); // 2 / 11
    // With se = sqrt(2/3) ≈ 0.816497, 2.776445 · se ≈ 2.266958, giving 2 - 2.266958 and 2 +
    // 2.266958.
    QCOMPARE_NUM(b.value("ci_low_s"), -0.266958);
    QCOMPARE_NUM(b.value("ci_high_s"), 4.266958);
    // t = 2 / 0.816497 ≈ 2.449490, so x = 2.449490 / sqrt(10) ≈ 0.774597 and p = 1 - 0.774597 ·
    // 2.4 / 2 ≈ 0.070484.
    QCOMPARE_NUM(b.value("p"), 0.070484);
    QCOMPARE_NUM(b.value("p_holm"), 0.140968);

    const auto c = Row(groups, QStringLiteral("C"));
    QCOMPARE_NUM(c.value("mean_s"), 12.5);
    QCOMPARE_NUM(c.value("delta_s"), 1.5);
    QCOMPARE_NUM(c.value("ci_low_s"), -0.766958);
    QCOMPARE_NUM(c.value("ci_high_s"), 3.766958);
    // t = 1.5 / 0.816497 ≈ 1.837117, t² = 3.375, x ≈ 0.676481, so p = 1 - 0.676481 · 2.542373 / 2
    // ≈ 0.140066.
    QCOMPARE_NUM(c.value("p"), 0.140066);
    // Holm alone would give C 1 · 0.140066, which is below B's adjusted 0.140968.
    QCOMPARE_NUM(c.value("p_holm"), 0.140968);

    // The run without a time is listed as left out.
    const QList<QStringList> &left = tables[1];
    QCOMPARE(left[0], QStringList({"run", "group", "reason"}));
    QCOMPARE(left.size(), 2);
    QCOMPARE(left[1].value(0), QStringLiteral("A04"));
    QCOMPARE(left[1].value(1), QStringLiteral("A"));
    QVERIFY(!left[1].value(2).isEmpty());
}

void TestSummaryCommand::markedReference()
{
    // Uses the --summary=folder form; with B marked it comes first although its mean is not the
    // best, and deltas change sign: A is 11 - 13 = -2 s.
    const TOutcome o = RunProgram({QStringLiteral("--summary=") + FSkis, QStringLiteral("--reference"),
                                   QStringLiteral("B")});
    QCOMPARE(o.ExitCode, 0);
    const auto groups = Tables(o.Out, QLatin1Char(','))[0];
    QCOMPARE(groups[1].value(0), QStringLiteral("B"));
    const auto a = Row(groups, QStringLiteral("A"));
    QCOMPARE_NUM(a.value("delta_s"), -2.0);
    // The same p as B against A, since the Welch test is symmetric in its two groups.
    QCOMPARE_NUM(a.value("p"), 0.070484);
}

void TestSummaryCommand::tabSeparated()
{
    // The format is given in upper case and must still be accepted; the output is then split on
    // tabs.
    const TOutcome o = RunProgram({QStringLiteral("--summary"), FSkis, QStringLiteral("--format"), QStringLiteral("TSV")});
    QCOMPARE(o.ExitCode, 0);
    const auto groups = Tables(o.Out, QLatin1Char('\t'))[0];
    QCOMPARE(groups[0].value(0), QStringLiteral("group"));
    QCOMPARE_NUM(Row(groups, QStringLiteral("C")).value("mean_s"), 12.5);
}

void TestSummaryCommand::driftCorrected()
{
    // A: 10.0 s at 10:00 and 10.6 s at 11:00; B: 11.3 s at 10:30 and 11.9 s
    // at 11:30. Exactly a ski each (10 and 11 s at 10:00) and 0.6 s an hour:
    // at the session's middle (10:45) A takes 10.45 s, B 11.45 s.
    const TOutcome o = RunProgram({QStringLiteral("--summary"), FDrift, QStringLiteral("--reference"),
                                   QStringLiteral("A"), QStringLiteral("--drift"), QStringLiteral("1"),
                                   QStringLiteral("--format"), QStringLiteral("json")});
    QCOMPARE(o.ExitCode, 0);
    QCOMPARE(o.Err, QString());
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(o.Out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(root.value("reference").toString(), QStringLiteral("A"));
    QVERIFY(root.value("reference_marked").toBool());

    const QJsonArray groups = root.value("groups").toArray();
    QCOMPARE(groups.size(), 2);
    const QJsonObject a = groups[0].toObject();
    const QJsonObject b = groups[1].toObject();
    QCOMPARE(a.value("group").toString(), QStringLiteral("A"));
    // Raw: 10.3 against 11.6 s.
    QCOMPARE_NUM(QString::number(a.value("mean_s").toDouble(), 'g', 12), 10.3);
    // B's raw mean is (11.3 + 11.9) / 2 = 11.6, so its delta to A's 10.3 is 1.3.
    QCOMPARE_NUM(QString::number(b.value("delta_s").toDouble(), 'g', 12), 1.3);
    // Corrected for the drift.
    QCOMPARE_NUM(QString::number(a.value("drift_mean_s").toDouble(), 'g', 12), 10.45);
    QCOMPARE_NUM(QString::number(b.value("drift_mean_s").toDouble(), 'g', 12), 11.45);
    QCOMPARE_NUM(QString::number(b.value("drift_delta_s").toDouble(), 'g', 12), 1.0);

    const QJsonObject drift = root.value("drift").toObject();
    QVERIFY(drift.value("ok").toBool());
    QCOMPARE(drift.value("degree").toInt(), 1);
    // 10:45 is both the midpoint of 10:00 and 11:30 and the mean of the four finish times, kept in
    // the runs' +03:00 offset.
    QCOMPARE(drift.value("middle").toString(), QStringLiteral("2026-12-13T10:45:00+03:00"));
    QCOMPARE_NUM(QString::number(drift.value("coefficients").toArray()[0].toDouble(), 'g', 12), 0.6);
    const QJsonArray runs = drift.value("runs").toArray();
    QCOMPARE(runs.size(), 4);
    for (const QJsonValue &v : runs) {
        const QJsonObject r = v.toObject();
        const double expected = r.value("group").toString() == QLatin1String("A") ? 10.45 : 11.45;
        QCOMPARE_NUM(QString::number(r.value("corrected_s").toDouble(), 'g', 12), expected);
    }
}

void TestSummaryCommand::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Exit code 1 marks a folder that cannot be used, 2 a wrong command line.
    const QString missing = QStringLiteral("/nonexistent-quorvel/Сессия");
    QTest::newRow("missing folder") << QStringList{"--summary", missing} << 1 << "не найдена";
    // @file and @skis are placeholders that errors() replaces with the A01 run file and the skis
    // folder.
    QTest::newRow("a file, not a folder") << QStringList{"--summary", "@file"} << 1 << "не папка";
    QTest::newRow("no folder") << QStringList{"--summary"} << 2 << "--summary";
    QTest::newRow("empty folder") << QStringList{"--summary="} << 2 << "папка сессии";
    QTest::newRow("drift 3") << QStringList{"--summary", "@skis", "--drift", "3"} << 2 << "0, 1 или 2";
    QTest::newRow("drift word") << QStringList{"--summary", "@skis", "--drift=linear"} << 2 << "0, 1 или 2";
    QTest::newRow("format xml") << QStringList{"--summary", "@skis", "--format", "xml"} << 2 << "csv, tsv или json";
    QTest::newRow("unknown option") << QStringList{"--summary", "@skis", "--verbose"} << 2 << "--verbose";
    QTest::newRow("option twice") << QStringList{"--summary", "@skis", "--drift", "1", "--drift", "2"} << 2
                                  << "дважды";
    QTest::newRow("unknown reference") << QStringList{"--summary", "@skis", "--reference", "Z"} << 2 << "«Z»";
}

void TestSummaryCommand::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    for (QString &a : arguments) {
        a.replace(QStringLiteral("@skis"), FSkis);
        a.replace(QStringLiteral("@file"), FSkis + QStringLiteral("/A01.strc"));
    }
    const TOutcome o = RunProgram(arguments);
    QCOMPARE(o.ExitCode, exitCode);
    // Errors go only to standard error; standard output must stay empty and the message is matched
    // as a substring.
    QCOMPARE(o.Out, QString());
    QVERIFY2(o.Err.contains(message), qPrintable(o.Err));
}

void TestSummaryCommand::unreadableFolder()
{
    if (geteuid() == 0)
        QSKIP("root reads every folder");
    const QString locked = FDir.filePath(QStringLiteral("Закрыта"));
    QVERIFY(QDir().mkpath(locked));
    WriteRun(locked, QStringLiteral("A01"), QStringLiteral("A"), 10.0, QTime(10, 0));
    // Clearing every permission bit stops the program from listing the folder while the run file
    // inside stays in place.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    const TOutcome o = RunProgram({QStringLiteral("--summary"), locked});
    // Owner rights are put back before any comparison, since a failed QCOMPARE returns at once and
    // would leave the folder locked, which the temporary directory could then not remove.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(o.ExitCode, 1);
    QCOMPARE(o.Out, QString());
    QVERIFY2(o.Err.contains(QStringLiteral("Не удалось прочитать")), qPrintable(o.Err));
}

QTEST_GUILESS_MAIN(TestSummaryCommand)
#include "tst_SummaryCommand.moc"
