// What the summary's tables show for a summary: texts with the locale's
// separator, the bold mark, ranks, the colour scale of the losses, and the
// text a copy of the selection gives.
#include "LocaleGuard.h"

#include "storage/LSResult.h"
#include "view/SegmentLossModel.h"
#include "view/SummaryTableModel.h"
#include "view/TableText.h"

#include <QFont>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// A: 10.0, 10.1, 10.2 over segments (4.0, 6.0), (4.0, 6.1), (4.0, 6.2);
// B: 10.5, 10.6, 10.7 losing 0.3 s on segment 1 and 0.2 s on segment 2
// (p = 0.0036, significant); C: one run of 10.1 (4.2, 5.9), tied with A.
TSkiSummary Summary()
{
    const struct
    {
        const char *name;
        double s1, s2;
    } runs[] = {{"A_1", 4000, 6000}, {"B_1", 4300, 6200}, {"C_1", 4200, 5900}, {"A_2", 4000, 6100},
                {"B_2", 4300, 6300}, {"A_3", 4000, 6200}, {"B_3", 4300, 6400}};
    TResultList list;
    for (const auto &run : runs) {
        auto r = std::make_unique<TLSResult>();
        r->Descr = QString::fromUtf8(run.name);
        r->ReflectorCount = 3;
        r->ReflectorTimesMs[0] = run.s1;
        r->ReflectorTimesMs[1] = run.s2;
        r->RecalcFinalTimeMs();
        list.push_back(std::move(r));
    }
    return CalcSkiSummary(list);
}

QStringList Row(const QAbstractItemModel &AModel, int ARow)
{
    QStringList cells;
    for (int c = 0; c < AModel.columnCount(); ++c)
        cells << AModel.index(ARow, c).data().toString();
    return cells;
}

} // namespace

class TestSummaryModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summaryTexts_data();
    void summaryTexts();
    void boldMark();
    void pText_data();
    void pText();
    void lossColor_data();
    void lossColor();
    void segmentTable();
    void selectionText();
};

void TestSummaryModels::summaryTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("a");
    QTest::addColumn<QStringList>("c");
    QTest::addColumn<QStringList>("b");

    QTest::newRow("point") << "en_US" << QStringList({"A_", "3", "10.100", "0.100", "10.000", "0.000", "0.00", ""})
                           << QStringList({"C_", "1", "10.100", "", "10.100", "0.000", "0.00", ""})
                           << QStringList({"B_", "3", "10.600", "0.100", "10.500", "0.500", "4.95", "0.004"});
    QTest::newRow("comma") << "ru_RU" << QStringList({"A_", "3", "10,100", "0,100", "10,000", "0,000", "0,00", ""})
                           << QStringList({"C_", "1", "10,100", "", "10,100", "0,000", "0,00", ""})
                           << QStringList({"B_", "3", "10,600", "0,100", "10,500", "0,500", "4,95", "0,004"});
}

void TestSummaryModels::summaryTexts()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, a);
    QFETCH(QStringList, c);
    QFETCH(QStringList, b);
    TLocaleGuard guard(locale);
    TSummaryTableModel m;
    m.SetSummary(Summary());
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.columnCount(), 8);
    QCOMPARE(Row(m, 0), a);
    QCOMPARE(Row(m, 1), c);
    QCOMPARE(Row(m, 2), b);
    QStringList headers;
    for (int i = 0; i < m.columnCount(); ++i)
        headers << m.headerData(i, Qt::Horizontal).toString();
    QCOMPARE(headers, QStringList({"Лыжи", "Заездов", "Среднее, с", "СКО, с", "Лучший, с", "Отставание, с",
                                   "Отставание, %", "p"}));
    // Rows are numbered by rank: A and C share the first place.
    QCOMPARE(m.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    QCOMPARE(m.headerData(1, Qt::Vertical).toString(), QStringLiteral("1"));
    QCOMPARE(m.headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    QCOMPARE(m.index(2, TSummaryTableModel::colBest).data(Qt::ToolTipRole).toString(), QStringLiteral("Заезд B_1"));
    QVERIFY(TSummaryTableModel::Legend().contains(QLocale().toString(0.05, 'f', 2)));
}

void TestSummaryModels::boldMark()
{
    TSummaryTableModel m;
    m.SetSummary(Summary());
    for (int row = 0; row < m.rowCount(); ++row) {
        for (int col = 0; col < m.columnCount(); ++col) {
            const QVariant font = m.index(row, col).data(Qt::FontRole);
            // Only B's difference and its p are marked.
            const bool marked = row == 2
                                && (col == TSummaryTableModel::colBehind || col == TSummaryTableModel::colBehindPercent
                                    || col == TSummaryTableModel::colP);
            QCOMPARE(font.isValid() && font.value<QFont>().bold(), marked);
        }
    }
}

void TestSummaryModels::pText_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("text");
    QTest::newRow("ordinary") << 0.1679 << "0.168";
    QTest::newRow("just below the level") << 0.0496 << "0.050";
    QTest::newRow("smallest shown") << 0.001 << "0.001";
    QTest::newRow("below a thousandth") << 0.0000446 << "< 0.001";
    QTest::newRow("one") << 1.0 << "1.000";
}

void TestSummaryModels::pText()
{
    QFETCH(double, p);
    QFETCH(QString, text);
    TLocaleGuard guard(QStringLiteral("en_US"));
    QCOMPARE(TSummaryTableModel::PText(p), text);
}

void TestSummaryModels::lossColor_data()
{
    QTest::addColumn<double>("loss");
    QTest::addColumn<double>("max");
    QTest::addColumn<QColor>("color");
    const QColor white(Qt::white);
    const QColor full = QColor::fromRgba(TSegmentLossModel::MaxLossColor);
    QTest::newRow("no loss") << 0.0 << 0.3 << white;
    QTest::newRow("gain") << -0.1 << 0.3 << white;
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
    TSegmentLossModel m;
    m.SetSummary(Summary());
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.columnCount(), 3);
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Лыжи"));
    QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Участок 2"));
    QCOMPARE(Row(m, 0), QStringList({"A_", "0,000", "0,000"}));
    QCOMPARE(Row(m, 1), QStringList({"C_", "0,200", "-0,200"}));
    QCOMPARE(Row(m, 2), QStringList({"B_", "0,300", "0,200"}));
    QVERIFY(std::fabs(m.MaxLoss() - 0.3) < 1e-9);
    QCOMPARE(m.index(2, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor::fromRgba(TSegmentLossModel::MaxLossColor));
    QCOMPARE(m.index(1, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    QCOMPARE(m.index(2, 2).data(Qt::ToolTipRole).toString(), QStringLiteral("Среднее 6,300 с, у лучших 6,100 с"));

    m.SetSummary(TSkiSummary());
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(m.columnCount(), 0);
}

void TestSummaryModels::selectionText()
{
    QStandardItemModel m(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.setItem(r, c, new QStandardItem(QStringLiteral("%1%2").arg(QChar(u'a' + r)).arg(c)));
    m.item(2, 2)->setText(QStringLiteral("x\ty\nz"));
    // Selected out of order, with a gap at (1, 2) and row 1 column 0 left out.
    const QModelIndexList sel = {m.index(2, 2), m.index(0, 1), m.index(0, 2), m.index(2, 1), m.index(1, 1)};
    QCOMPARE(TableSelectionText(m, sel), QStringLiteral("a1\ta2\nb1\t\nc1\tx y z\n"));
    QCOMPARE(TableSelectionText(m, {}), QString());
}

QTEST_MAIN(TestSummaryModels)
#include "tst_SummaryModels.moc"
