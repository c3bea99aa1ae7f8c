// What the summary's tables show: texts with the locale's separator, the
// bold mark only where the Holm-adjusted p is below the threshold, ranks,
// raw and drift-corrected figures, the colour scale of the losses, every run
// of the report, and the text a copy of the selection gives.
#include "LocaleGuard.h"

#include "storage/LSResult.h"
#include "view/GroupSummaryModel.h"
#include "view/RunTableModel.h"
#include "view/SegmentLossModel.h"
#include "view/TableText.h"

#include <QFont>
#include <QStandardItemModel>
#include <QTimeZone>
#include <QtTest>

namespace {

// Builds one run over two segments, with three reflectors at 10 m and 20 m and the given segment
// times in milliseconds. The tables read its final time as the sum of those times, so 4000 and
// 6000 ms read as 10,000 s.
std::unique_ptr<TLSResult> Run(const char *AName, const char *AGroup, double AS1, double AS2)
{
    auto r = std::make_unique<TLSResult>();
    r->Descr = QString::fromUtf8(AName);
    r->Group = QString::fromUtf8(AGroup);
    r->ReflectorCount = 3;
    r->ReflectorDistances[0] = 10.0;
    r->ReflectorDistances[1] = 20.0;
    r->ReflectorTimesMs[0] = AS1;
    r->ReflectorTimesMs[1] = AS2;
    // Runs only after the segment times are set, because the final time is derived from them. The
    // run table shows the four-reflector B_1 (4300 + 6200 + 1500 ms) as 12,000 s.
    r->RecalcFinalTimeMs();
    return r;
}

// A: 10.0, 10.1, 10.2 over segments (4.0, 6.0), (4.0, 6.1), (4.0, 6.2);
// B: 10.5, 10.6, 10.7 losing 0.3 s on segment 1 and 0.2 s on segment 2;
// C: one run of 10.1 (4.2, 5.9), tied with A. By hand: SD 0.1 for A and B;
// Welch B - A: t = 0.5 / sqrt(0.02 / 3) = 6.1237 on 4 degrees of freedom,
// p = 0.0036022 (the only p, so Holm leaves it), 95 % CI 0.5 ± 2.7764 *
// 0.081650 = 0.5 ± 0.22670.
TResultList Runs()
{
    TResultList list;
    // The groups are interleaved in list order, so the summary's row order (A, C, B) can only come
    // from ranking the means, not from insertion.
    list.push_back(Run("A_1", "A", 4000, 6000));
    list.push_back(Run("B_1", "B", 4300, 6200));
    // C's single total is 4200 + 5900 = 10100 ms, exactly A's mean of 10.1 s. This is the tie that
    // the rank and reference checks rely on.
    list.push_back(Run("C_1", "C", 4200, 5900));
    list.push_back(Run("A_2", "A", 4000, 6100));
    list.push_back(Run("B_2", "B", 4300, 6300));
    list.push_back(Run("A_3", "A", 4000, 6200));
    list.push_back(Run("B_3", "B", 4300, 6400));
    return list;
}

// Collects the display text of every column of one row, so a whole row compares against one
// expected list.
QStringList Row(const QAbstractItemModel &AModel, int ARow)
{
    QStringList cells;
    for (int c = 0; c < AModel.columnCount(); ++c)
        cells << AModel.index(ARow, c).data().toString();
    return cells;
}

// A cell counts as marked only when FontRole holds a bold font. A cell with no font at all reads
// as not bold.
bool Bold(const QAbstractItemModel &AModel, int ARow, int AColumn)
{
    const QVariant font = AModel.index(ARow, AColumn).data(Qt::FontRole);
    return font.isValid() && font.value<QFont>().bold();
}

// Builds a group by hand with a fixed count, spread and best time (mean − 0.01), and names its
// best run after the group. P and PAdjusted get the same value, so the shown p is the given one
// whichever field the model reads.
TGroupStat Group(const char *AName, double AMean, std::optional<double> APAdjusted, std::optional<double> ADelta)
{
    TGroupStat g;
    g.Name = QString::fromUtf8(AName);
    g.Count = 4;
    g.Mean = AMean;
    g.Sd = 0.02;
    g.Best = AMean - 0.01;
    g.BestRun = g.Name + QStringLiteral("_1");
    g.Delta = ADelta;
    if (ADelta)
        g.DeltaPercent = 100.0 * *ADelta / 14.0;
    g.P = APAdjusted;
    g.PAdjusted = APAdjusted;
    return g;
}

} // namespace

class TestSummaryModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupTexts_data();
    void groupTexts();
    void boldOnlyBelowThreshold_data();
    void boldOnlyBelowThreshold();
    void noPSaysWhy();
    void averagedGroup();
    void driftColumns();
    void driftAndWarningTexts();
    void lossColor_data();
    void lossColor();
    void segmentTable();
    void runTable();
    void selectionText();
};

void TestSummaryModels::groupTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("a");
    QTest::addColumn<QStringList>("c");
    QTest::addColumn<QStringList>("b");

    // Columns are name, count, mean, SD, best, Δ, Δ %, CI and p. C has one run, so it has no SD,
    // CI or p, and its Δ is a plain 0.000. B's Δ % is 100 · 0.5 / 10.1 = 4.95. Its p of 0.0036022
    // reads with three significant digits.
    QTest::newRow("point") << "en_US"
                           << QStringList({"A", "3", "10.100", "0.100", "10.000", "эталон", "", "", ""})
                           << QStringList({"C", "1", "10.100", "", "10.100", "0.000", "0.00", "", ""})
                           << QStringList({"B", "3", "10.600", "0.100", "10.500", "0.500", "4.95", "0.273…0.727", "0.00360"});
    // The same figures under a comma locale: only the decimal separator changes. The reference
    // text, the empty cells and the CI dash stay the same.
    QTest::newRow("comma") << "ru_RU"
                           << QStringList({"A", "3", "10,100", "0,100", "10,000", "эталон", "", "", ""})
                           << QStringList({"C", "1", "10,100", "", "10,100", "0,000", "0,00", "", ""})
                           << QStringList({"B", "3", "10,600", "0,100", "10,500", "0,500", "4,95", "0,273…0,727", "0,00360"});
}

void TestSummaryModels::groupTexts()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, a);
    QFETCH(QStringList, c);
    QFETCH(QStringList, b);
    // The locale from the data row stays in force while the model formats its numbers, so the
    // expected texts carry that row's separator.
    TLocaleGuard guard(locale);
    const TResultList runs = Runs();
    TGroupSummaryModel m;
    m.SetStatistics(TGroupStatistics::Calc(runs));
    QCOMPARE(m.rowCount(), 3);
    // With no drift model the columns stop before colDriftMean. The drift columns make up the tail
    // of the column set and are left out.
    QCOMPARE(m.columnCount(), int(TGroupSummaryModel::colDriftMean));
    // A and C tie on the mean; A has a spread, so it is the reference.
    QCOMPARE(Row(m, 0), a);
    QCOMPARE(Row(m, 1), c);
    QCOMPARE(Row(m, 2), b);
    QStringList headers;
    for (int i = 0; i < m.columnCount(); ++i)
        headers << m.headerData(i, Qt::Horizontal).toString();
    QCOMPARE(headers, QStringList({"Лыжи", "Прогонов", "Среднее, с", "СКО, с", "Лучшее, с", "Δ, с", "Δ, %",
                                   "ДИ Δ, с", "p (Холм)"}));
    // Rows are numbered by rank: A and C share the first place.
    QCOMPARE(m.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    QCOMPARE(m.headerData(1, Qt::Vertical).toString(), QStringLiteral("1"));
    QCOMPARE(m.headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    // The best cell's tooltip names the run with that time. B's best of 10.5 s belongs to B_1.
    QCOMPARE(m.index(2, TGroupSummaryModel::colBest).data(Qt::ToolTipRole).toString(), QStringLiteral("Прогон B_1"));
    // The legend states the threshold, 0.05, in the current locale's notation, so the row with a
    // comma expects 0,05.
    QVERIFY(m.Legend().contains(QLocale().toString(0.05, 'f', 2)));
    QVERIFY(m.Legend().contains(QStringLiteral("Холма")));
    // Only B's difference is marked, and the reference's name.
    for (int row = 0; row < m.rowCount(); ++row)
        for (int col = 0; col < m.columnCount(); ++col) {
            // B's p of 0.0036 is below 0.05, so every column from Δ through p is bold. C has no p,
            // so none of its cells are marked.
            const bool marked = (row == 0 && col == TGroupSummaryModel::colName)
                                || (row == 2 && col >= TGroupSummaryModel::colDelta && col <= TGroupSummaryModel::colP);
            QCOMPARE(Bold(m, row, col), marked);
        }
}

void TestSummaryModels::boldOnlyBelowThreshold_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("delta");
    QTest::addColumn<QString>("pText");
    QTest::addColumn<QString>("deltaText");
    QTest::addColumn<bool>("bold");
    // 0,049999 must read 0,0499 and not round up to 0,0500. The text beside a bold mark therefore
    // never reads the threshold itself.
    QTest::newRow("just below: never 0,050") << 0.0499 << 0.05 << "0,0499" << "0,050" << true;
    QTest::newRow("a hair below") << 0.049999 << 0.05 << "0,0499" << "0,050" << true;
    // Exactly 0.05 is not marked: only p strictly below the threshold counts.
    QTest::newRow("at the threshold") << 0.05 << 0.05 << "0,0500" << "0,050" << false;
    // Very small p values read as "< 0,001", yet they are still marked.
    QTest::newRow("tiny") << 0.0000446 << 0.2 << "< 0,001" << "0,200" << true;
    // A Holm-adjusted p capped at 1 reads with three decimals and no mark.
    QTest::newRow("adjusted to one") << 1.0 << 0.01 << "1,000" << "0,010" << false;
    // −0.0004 rounds to zero at three decimals and must show without a minus sign.
    QTest::newRow("a tie never reads -0,000") << 0.9 << -0.0004 << "0,900" << "0,000" << false;
}

void TestSummaryModels::boldOnlyBelowThreshold()
{
    QFETCH(double, p);
    QFETCH(double, delta);
    QFETCH(QString, pText);
    QFETCH(QString, deltaText);
    QFETCH(bool, bold);
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TGroupStatistics stats;
    // The reference carries neither p nor Δ. Only row 1 is checked.
    stats.Groups.push_back(Group("R", 14.0, std::nullopt, std::nullopt));
    stats.Groups.back().IsReference = true;
    stats.Groups.push_back(Group("S", 14.0 + delta, p, delta));
    TGroupSummaryModel m;
    m.SetStatistics(stats);
    QCOMPARE(m.index(1, TGroupSummaryModel::colP).data().toString(), pText);
    QCOMPARE(m.index(1, TGroupSummaryModel::colDelta).data().toString(), deltaText);
    // p, Δ and Δ % are marked together or not at all.
    QCOMPARE(Bold(m, 1, TGroupSummaryModel::colP), bold);
    QCOMPARE(Bold(m, 1, TGroupSummaryModel::colDelta), bold);
    QCOMPARE(Bold(m, 1, TGroupSummaryModel::colDeltaPercent), bold);
}

// A group with a reason instead of a p: the cell stays empty and its tooltip gives the reason
// behind a fixed prefix.
void TestSummaryModels::noPSaysWhy()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TGroupStatistics stats;
    stats.Groups.push_back(Group("R", 14.0, std::nullopt, std::nullopt));
    stats.Groups.back().IsReference = true;
    stats.Groups.push_back(Group("S", 14.1, std::nullopt, 0.1));
    stats.Groups.back().NoPReason = QStringLiteral("нет разброса ни в одной из двух групп");
    TGroupSummaryModel m;
    m.SetStatistics(stats);
    QCOMPARE(m.index(1, TGroupSummaryModel::colP).data().toString(), QString());
    QCOMPARE(m.index(1, TGroupSummaryModel::colP).data(Qt::ToolTipRole).toString(),
             QStringLiteral("p нет: нет разброса ни в одной из двух групп"));
    // With no p there is no mark, even with a nonzero Δ.
    QVERIFY(!Bold(m, 1, TGroupSummaryModel::colDelta));
    // The reference has no p and says nothing about it.
    QVERIFY(!m.index(0, TGroupSummaryModel::colP).data(Qt::ToolTipRole).isValid());
}

void TestSummaryModels::averagedGroup()
{
    // A group made only of averages: its count is the runs they stand for.
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TResultList runs = Runs();
    // D is a single averaged run standing for 8, with a total of 4100 + 6000 = 10.1 s.
    auto avg = Run("D_avg", "D", 4100, 6000);
    avg->Averaged = 8;
    runs.push_back(std::move(avg));
    TGroupSummaryModel m;
    m.SetStatistics(TGroupStatistics::Calc(runs));
    // The row is found by name because ranking, not list order, decides where D lands.
    int row = -1;
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.index(r, TGroupSummaryModel::colName).data().toString() == QStringLiteral("D"))
            row = r;
    QVERIFY(row >= 0);
    QCOMPARE(m.index(row, TGroupSummaryModel::colCount).data().toString(), QStringLiteral("8 (усредн.)"));
    // An average has no spread of its own to show, and no p is computed for it.
    QCOMPARE(m.index(row, TGroupSummaryModel::colSd).data().toString(), QString());
    QCOMPARE(m.index(row, TGroupSummaryModel::colP).data().toString(), QString());
    QVERIFY(m.index(row, TGroupSummaryModel::colCount).data(Qt::ToolTipRole).toString().contains(QStringLiteral("8")));
}

// Four drift columns are added only when the model is fitted and of a positive degree: corrected
// mean, corrected Δ, its CI, and corrected p.
void TestSummaryModels::driftColumns()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TGroupStatistics stats;
    stats.Groups.push_back(Group("R", 14.3, std::nullopt, std::nullopt));
    stats.Groups.back().IsReference = true;
    stats.Groups.push_back(Group("S", 14.3, 1.0, 0.0));
    TDriftModel drift;
    drift.Ok = true;
    drift.Degree = 1;
    drift.Coefficients = {0.6};
    TDriftSki r;
    r.Name = QStringLiteral("R");
    r.IsReference = true;
    r.AdjustedMean = 14.321;
    r.MeanSe = 0.0021;
    TDriftSki s;
    s.Name = QStringLiteral("S");
    s.AdjustedMean = 14.359685;
    s.Delta = 0.038685;
    s.CiLow = 0.031649;
    s.CiHigh = 0.045721;
    s.P = 4.9e-8;
    s.PAdjusted = 4.9e-8;
    drift.Skis = {r, s};
    TGroupSummaryModel m;
    m.SetStatistics(stats, &drift);
    QVERIFY(m.HasDrift());
    QCOMPARE(m.columnCount(), int(TGroupSummaryModel::ColumnCount));
    // 14.359685 reads 14,360, Δ 0.038685 reads 0,039, the CI bounds read 0,032 and 0,046, and
    // 4.9e-8 reads "< 0,001".
    QCOMPARE(Row(m, 1).mid(TGroupSummaryModel::colDriftMean),
             QStringList({"14,360", "0,039", "0,032…0,046", "< 0,001"}));
    // The reference row shows its corrected mean and the reference word in the corrected Δ column.
    QCOMPARE(Row(m, 0).mid(TGroupSummaryModel::colDriftMean), QStringList({"14,321", "эталон", "", ""}));
    // Marks follow each p separately: the raw p of 1 is plain while the corrected p below 0.05 is
    // bold.
    QVERIFY(!Bold(m, 1, TGroupSummaryModel::colP));
    QVERIFY(Bold(m, 1, TGroupSummaryModel::colDriftDelta));
    QVERIFY(Bold(m, 1, TGroupSummaryModel::colDriftP));
    QCOMPARE(m.headerData(TGroupSummaryModel::colDriftP, Qt::Horizontal).toString(), QStringLiteral("p испр."));
    QVERIFY(m.Legend().contains(QStringLiteral("степени 1")));

    // No drift (degree 0) or a refused model: the raw figures only.
    drift.Degree = 0;
    // The same statistics set again with degree 0 drop the drift columns. The model can be reused
    // without being rebuilt.
    m.SetStatistics(stats, &drift);
    QCOMPARE(m.columnCount(), int(TGroupSummaryModel::colDriftMean));
    drift.Degree = 1;
    drift.Ok = false;
    m.SetStatistics(stats, &drift);
    QVERIFY(!m.HasDrift());
    QCOMPARE(m.columnCount(), int(TGroupSummaryModel::colDriftMean));
}

void TestSummaryModels::driftAndWarningTexts()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TDriftModel refused;
    refused.Refusal = QStringLiteral("У лыжи «C» нет прогонов");
    // With correction asked for, a refusal is quoted after a fixed prefix and a full stop is
    // appended.
    QCOMPARE(TGroupSummaryModel::DriftText(1, refused), QStringLiteral("Поправка на дрейф невозможна: У лыжи «C» нет прогонов."));
    // With degree 0 the text says the correction is off, whatever the model holds.
    QVERIFY(TGroupSummaryModel::DriftText(0, refused).startsWith(QStringLiteral("Поправка на дрейф выключена")));
    TDriftModel fitted;
    fitted.Ok = true;
    fitted.Degree = 2;
    fitted.Coefficients = {0.599025, -0.0504};
    fitted.ResidualSd = 0.0048007;
    fitted.DegreesOfFreedom = 11;
    fitted.Middle = QDateTime(QDate(2026, 2, 3), QTime(10, 32), QTimeZone::systemTimeZone());
    const QString text = TGroupSummaryModel::DriftText(2, fitted);
    // Coefficients read with three decimals in s/h and s/h². The residual SD 0.0048007 reads
    // 0,005.
    QVERIFY2(text.startsWith(QStringLiteral("Дрейф трассы (степень 2): 0,599 с/ч, -0,050 с/ч²; остаточное СКО 0,005 с, "
                                            "степеней свободы 11")),
             qPrintable(text));
    // The middle time of the fit appears as hours and minutes.
    QVERIFY(text.contains(QStringLiteral("10:32")));

    TGroupStatistics stats;
    stats.Warnings << QStringLiteral("Группа «A» смешивает разные разметки трассы");
    stats.LeftOut.push_back({QStringLiteral("A_3"), QStringLiteral("A"), QStringLiteral("другая разметка трассы (4 отрезков)")});
    stats.LeftOut.push_back({QStringLiteral("B_1"), QStringLiteral("B"), QStringLiteral("время не больше нуля")});
    stats.LeftOut.push_back({QStringLiteral("B_2"), QStringLiteral("B"), QStringLiteral("скрыт")});
    // Warnings come first, each on its own line. The second argument caps how many left-out runs
    // are named: three are given, two are named, and "и ещё 1" counts the rest.
    QCOMPARE(TGroupSummaryModel::WarningText(stats, 2),
             QStringLiteral("Группа «A» смешивает разные разметки трассы\n"
                            "Не сравниваются: A_3 (A): другая разметка трассы (4 отрезков); "
                            "B_1 (B): время не больше нуля; и ещё 1"));
    // With no warnings and nothing left out, the text is empty.
    QCOMPARE(TGroupSummaryModel::WarningText(TGroupStatistics()), QString());
}

void TestSummaryModels::lossColor_data()
{
    QTest::addColumn<double>("loss");
    QTest::addColumn<double>("max");
    QTest::addColumn<QColor>("color");
    const QColor white(Qt::white);
    const QColor full = QColor::fromRgba(TSegmentLossModel::MaxLossColor);
    // Zero loss, gains, a maximum of zero and NaN all give white. Only a positive loss against a
    // positive maximum is coloured.
    QTest::newRow("no loss") << 0.0 << 0.3 << white;
    QTest::newRow("gain") << -0.1 << 0.3 << white;
    // A loss equal to the maximum takes the full colour of the scale.
    QTest::newRow("largest loss") << 0.3 << 0.3 << full;
    QTest::newRow("half") << 0.15 << 0.3 << QColor(248, 178, 168);
    QTest::newRow("nobody loses") << 0.0 << 0.0 << white;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.3 << white;
}

void TestSummaryModels::lossColor()
{
    QFETCH(double, loss);
    QFETCH(double, max);
    QFETCH(QColor, color);
    QCOMPARE(TSegmentLossModel::LossColor(loss, max), color);
}

void TestSummaryModels::segmentTable()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    const TResultList runs = Runs();
    TSegmentLossModel m;
    m.SetStatistics(TGroupStatistics::Calc(runs));
    // One column holds the name and one column is added per segment. Cells are the group's mean
    // segment time minus the reference's.
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.columnCount(), 3);
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Лыжи"));
    QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Участок 2"));
    QCOMPARE(Row(m, 0), QStringList({"A", "0,000", "0,000"}));
    // C: 4.2 − 4.0 = 0.200 on segment 1, and 5.9 − 6.1 (A's mean) = −0.200 on segment 2, a gain.
    QCOMPARE(Row(m, 1), QStringList({"C", "0,200", "-0,200"}));
    // B: 4.3 − 4.0 = 0.300 and 6.3 − 6.1 = 0.200. The 0.300 is the largest loss and sets MaxLoss.
    QCOMPARE(Row(m, 2), QStringList({"B", "0,300", "0,200"}));
    QVERIFY(std::fabs(m.MaxLoss() - 0.3) < 1e-9);
    QCOMPARE(m.index(2, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor::fromRgba(TSegmentLossModel::MaxLossColor));
    QCOMPARE(m.index(1, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    QCOMPARE(m.index(2, 2).data(Qt::ToolTipRole).toString(), QStringLiteral("Среднее 6,300 с, у эталона 6,100 с"));

    // Empty statistics clear the table to no rows and no columns.
    m.SetStatistics(TGroupStatistics());
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(m.columnCount(), 0);
}

void TestSummaryModels::runTable()
{
    // Every run in list order; a run over another layout and one without a
    // time are listed with the reason, the corrected time only where the
    // drift model holds the run.
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TResultList runs;
    runs.push_back(Run("A_1", "A", 4000, 6000));
    // The finish time reads as hours, minutes and seconds. A time marked as derived gets "≈ " in
    // front.
    runs.back()->Finished = QDateTime(QDate(2026, 2, 3), QTime(10, 15, 30), QTimeZone::systemTimeZone());
    runs.push_back(Run("A_2", "A", 4000, 6100));
    runs.back()->Finished = QDateTime(QDate(2026, 2, 3), QTime(10, 20, 0), QTimeZone::systemTimeZone());
    runs.back()->FinishedDerived = true;
    runs.push_back(Run("B_1", "B", 4300, 6200));
    // A fourth reflector gives B_1 a third segment, which is a layout that differs from the
    // others. It is listed but not compared, and it adds a "Уч. 3" column to the table.
    runs.back()->ReflectorCount = 4;
    runs.back()->ReflectorDistances[2] = 5.0;
    runs.back()->ReflectorTimesMs[2] = 1500;
    runs.back()->RecalcFinalTimeMs();
    // Zero times make the total 0, so the run is left out with its reason.
    runs.push_back(Run("B_2", "B", 0, 0));
    runs.push_back(Run("Ski1_05", "", 4100, 6000));
    runs.back()->Group.clear();
    runs.back()->GroupDerived = true;
    // With its group cleared and marked derived, the run is expected to show the group "Ski1_*".
    runs.back()->RefreshDerivedGroup();
    const TGroupStatistics stats = TGroupStatistics::Calc(runs);
    TDriftModel drift;
    drift.Ok = true;
    drift.Degree = 1;
    // One corrected time per compared run, in the order of stats.Compared: A_1, A_2 and Ski1_05
    // get 10.000, 10.001 and 10.002. Runs left out get an empty cell.
    for (std::size_t k = 0; k < stats.Compared.size(); ++k)
        drift.Corrected.push_back(10.0 + 0.001 * double(k));
    TRunTableModel m;
    m.SetRuns(runs, stats, &drift);
    QCOMPARE(m.rowCount(), 5);
    QStringList headers;
    for (int i = 0; i < m.columnCount(); ++i)
        headers << m.headerData(i, Qt::Horizontal).toString();
    QCOMPARE(headers, QStringList({"Прогон", "Группа", "Финиш", "Итог, с", "Испр., с", "Уч. 1", "Уч. 2",
                                   "Уч. 3", "Примечание"}));
    QCOMPARE(Row(m, 0), QStringList({"A_1", "A", "10:15:30", "10,000", "10,000", "4,000", "6,000", "", ""}));
    QCOMPARE(Row(m, 1), QStringList({"A_2", "A", "≈ 10:20:00", "10,100", "10,001", "4,000", "6,100", "", ""}));
    QCOMPARE(Row(m, 2), QStringList({"B_1", "B", "", "12,000", "", "4,300", "6,200", "1,500",
                                     "не сравнивается: другая разметка трассы (3 отрезков)"}));
    QCOMPARE(Row(m, 3), QStringList({"B_2", "B", "", "0,000", "", "0,000", "0,000", "",
                                     "не сравнивается: время не больше нуля"}));
    QCOMPARE(Row(m, 4), QStringList({"Ski1_05", "Ski1_*", "", "10,100", "10,002", "4,100", "6,000", "", ""}));
    // Numbers are right-aligned; the note column is not.
    QCOMPARE(m.index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    QCOMPARE(m.index(0, 8).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);

    QVERIFY(m.HasDerivedGroups());
    // Without a drift model there is no corrected column.
    m.SetRuns(runs, stats, nullptr);
    QCOMPARE(m.columnCount(), 8);
    // Without runs left out there are no notes.
    runs.erase(runs.begin() + 2, runs.begin() + 4);
    const TGroupStatistics kept = TGroupStatistics::Calc(runs);
    m.SetRuns(runs, kept, nullptr);
    QCOMPARE(m.columnCount(), 6);
    QCOMPARE(Row(m, 2), QStringList({"Ski1_05", "Ski1_*", "", "10,100", "4,100", "6,000"}));
}

void TestSummaryModels::selectionText()
{
    QStandardItemModel m(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.setItem(r, c, new QStandardItem(QStringLiteral("%1%2").arg(QChar(u'a' + r)).arg(c)));
    // A cell with a tab and a newline checks that cell text cannot break the copied grid.
    m.item(2, 2)->setText(QStringLiteral("x\ty\nz"));
    // Selected out of order, with a gap at (1, 2) and row 1 column 0 left out.
    const QModelIndexList sel = {m.index(2, 2), m.index(0, 1), m.index(0, 2), m.index(2, 1), m.index(1, 1)};
    // The copy covers the bounding rows 0–2 and columns 1–2 in model order. The unselected (1, 2)
    // is empty. Tab and newline in a cell become spaces, and every row ends with a newline.
    QCOMPARE(TableSelectionText(m, sel), QStringLiteral("a1\ta2\nb1\t\nc1\tx y z\n"));
    // An empty selection gives an empty string.
    QCOMPARE(TableSelectionText(m, {}), QString());
}

QTEST_MAIN(TestSummaryModels)
#include "tst_SummaryModels.moc"
