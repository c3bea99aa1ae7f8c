// The session report as a PDF document: a valid file, the chart painted
// into its place on the page, and long tables carried on to further pages.
#include "LocaleGuard.h"

#include "storage/LSResult.h"
#include "view/SessionReport.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtTest>

namespace {

// AGroups skis with two runs each over three segments, into AList, which
// the content refers to.
SessionReport::TContent Content(int AGroups, TResultList &list)
{
    list.clear();
    for (int g = 0; g < AGroups; ++g) {
        for (int run = 0; run < 2; ++run) {
            auto r = std::make_unique<TLSResult>();
            r->Descr = QStringLiteral("Лыжа%1_%2").arg(g + 1).arg(run + 1, 2, 10, QLatin1Char('0'));
            r->ReflectorCount = 4;
            for (int j = 0; j < 3; ++j) {
                r->ReflectorDistances[std::size_t(j)] = 15.0;
                r->ReflectorTimesMs[std::size_t(j)] = 3000.0 + 10.0 * g + 7.0 * run + j;
            }
            r->RecalcFinalTimeMs();
            list.push_back(std::move(r));
        }
    }
    SessionReport::TContent c;
    c.Session = QStringLiteral("Трасса 1.5");
    c.Conditions.Track = QStringLiteral("Северная");
    c.Conditions.AirTemperature = -7.0;
    c.Statistics = TGroupStatistics::Calc(list);
    c.Runs = &list;
    return c;
}

// A page that records where the report paints: the rectangles (the cells
// and their borders) and the extent of each text.
class TRecordingEngine final : public QPaintEngine
{
public:
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawRects(const QRectF *ARects, int ACount) override
    {
        for (int i = 0; i < ACount; ++i)
            Rects.append(painter()->transform().mapRect(ARects[i]));
    }
    void drawTextItem(const QPointF &APos, const QTextItem &AItem) override
    {
        const QFontMetricsF fm(AItem.font(), painter()->device());
        Texts.append({AItem.text(), painter()->transform().mapRect(
                                        QRectF(APos.x(), APos.y() - fm.ascent(), fm.horizontalAdvance(AItem.text()), fm.height()))});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<QRectF> Rects;
    QList<std::pair<QString, QRectF>> Texts;
};

class TRecordingPage final : public QPaintDevice
{
public:
    explicit TRecordingPage(const QPdfWriter &AWriter) : FWidth(AWriter.width()), FHeight(AWriter.height()) {}
    QPaintEngine *paintEngine() const override { return &FEngine; }
    TRecordingEngine &Engine() { return FEngine; }

protected:
    int metric(PaintDeviceMetric AMetric) const override
    {
        switch (AMetric) {
        case PdmWidth: return FWidth;
        case PdmHeight: return FHeight;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(AMetric);
        }
    }

private:
    int FWidth;
    int FHeight;
    mutable TRecordingEngine FEngine;
};

int Pages(const QByteArray &APdf)
{
    // Page objects are written uncompressed: "/Type /Page" not followed by "s".
    return int(QString::fromLatin1(APdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

} // namespace

class TestSessionReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validPdf_data();
    void validPdf();
    void longNamesStayOnThePage();
    void wideTableStaysOneTable();
    void planLines();
};

void TestSessionReport::validPdf_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("pages");
    QTest::newRow("no runs") << 0 << 1;
    // The summary and the chart fill the first page; the runs follow.
    QTest::newRow("three skis") << 3 << 2;
    // Forty skis: the summary on one page and a half, the segments, the
    // chart and eighty runs on the next.
    QTest::newRow("forty skis") << 40 << 5;
}

void TestSessionReport::validPdf()
{
    QFETCH(int, groups);
    QFETCH(int, pages);
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    QList<QRectF> charts;
    QRectF device;
    TResultList list;
    const QByteArray pdf = SessionReport::Pdf(Content(groups, list), [&](QPainter &APainter, const QRectF &ARect) {
        charts.append(ARect);
        device = QRectF(0, 0, APainter.device()->width(), APainter.device()->height());
        APainter.setPen(Qt::blue);
        APainter.drawLine(ARect.topLeft(), ARect.bottomRight());
    });
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(Pages(pdf), pages);
    QCOMPARE(charts.size(), 1);
    QVERIFY(!charts.first().isEmpty());
    QVERIFY(device.contains(charts.first()));
    // The chart takes the page's width and a good part of its height.
    QCOMPARE(charts.first().width(), device.width());
    QVERIFY(charts.first().height() > device.height() / 3);
}

// A run name of 200 characters must neither push the other columns of the
// tables off the page nor run off it itself.
void TestSessionReport::longNamesStayOnThePage()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TResultList unused;
    SessionReport::TContent c = Content(2, unused);
    TResultList list;
    for (const QString &name : {QString(200, QChar(0x0416)) + QStringLiteral("_01"), QStringLiteral("Лыжа_01")}) {
        auto r = std::make_unique<TLSResult>();
        r->Descr = name;
        r->ReflectorCount = 4;
        for (int j = 0; j < 3; ++j) {
            r->ReflectorDistances[std::size_t(j)] = 15.0;
            r->ReflectorTimesMs[std::size_t(j)] = 3000.0 + j;
        }
        r->RecalcFinalTimeMs();
        list.push_back(std::move(r));
    }
    c.Statistics = TGroupStatistics::Calc(list);
    c.Runs = &list;

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SessionReport::SetUpWriter(writer, c.Session);
    TRecordingPage page(writer);
    {
        QPainter painter(&page);
        SessionReport::Paint(painter, writer, c, {});
    }
    const QRectF area(0, 0, writer.width(), writer.height());
    const double slack = 1.0;
    QVERIFY(!page.Engine().Rects.isEmpty());
    for (const QRectF &r : page.Engine().Rects)
        QVERIFY2(r.right() <= area.right() + slack && r.left() >= area.left() - slack,
                 qPrintable(QStringLiteral("a cell from x %1 to %2 on a page %3 wide").arg(r.left()).arg(r.right()).arg(area.width())));
    bool nameShown = false;
    for (const auto &[text, r] : page.Engine().Texts) {
        QVERIFY2(r.right() <= area.right() + slack,
                 qPrintable(QStringLiteral("text \"%1\" ends at x %2 on a page %3 wide").arg(text.left(20)).arg(r.right()).arg(area.width())));
        nameShown = nameShown || text.startsWith(QString(10, QChar(0x0416)));
    }
    // The name is there, cut short.
    QVERIFY(nameShown);
}

// Runs over 20 segments: the table of every run is set in smaller type,
// one table with its header once, every cell on the page.
void TestSessionReport::wideTableStaysOneTable()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TResultList list;
    for (int i = 0; i < 3; ++i) {
        auto r = std::make_unique<TLSResult>();
        r->Descr = QStringLiteral("Лыжа%1_01").arg(i + 1);
        r->ReflectorCount = 21;
        for (int j = 0; j < 20; ++j) {
            r->ReflectorDistances[std::size_t(j)] = 5.0;
            r->ReflectorTimesMs[std::size_t(j)] = 1234.0 + j + i;
        }
        r->RecalcFinalTimeMs();
        list.push_back(std::move(r));
    }
    SessionReport::TContent c;
    c.Session = QStringLiteral("Широкая");
    c.Statistics = TGroupStatistics::Calc(list);
    c.Runs = &list;

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SessionReport::SetUpWriter(writer, c.Session);
    TRecordingPage page(writer);
    {
        QPainter painter(&page);
        SessionReport::Paint(painter, writer, c, {});
    }
    const QRectF area(0, 0, writer.width(), writer.height());
    int runHeaders = 0;
    bool lastSegment = false;
    for (const auto &[text, r] : page.Engine().Texts) {
        QVERIFY2(r.right() <= area.right() + 1.0, qPrintable(text));
        runHeaders += text == QStringLiteral("Прогон") ? 1 : 0;
        lastSegment = lastSegment || text == QStringLiteral("Уч. 20");
    }
    QCOMPARE(runHeaders, 1);
    QVERIFY(lastSegment);
}

void TestSessionReport::planLines()
{
    TSessionPlan plan;
    QVERIFY(SessionReport::PlanLines(plan).isEmpty());
    plan.Skis = QStringList({"A", "B"});
    plan.Reference = QStringLiteral("Э");
    plan.Rounds = 2;
    plan.Order = TPlanOrder::poRounds;
    plan.Position = 1;
    const QStringList lines = SessionReport::PlanLines(plan);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("Порядок: круги (A B C, A B C …); кругов: 2; лыжи: A, B"));
    QCOMPARE(lines[1], QStringLiteral("Эталон плана: Э"));
    // The reference first in each round; the next run in brackets.
    QCOMPARE(lines[2], QStringLiteral("Прогоны по порядку (в скобках — следующий): Э [A] B Э A B"));
}

QTEST_MAIN(TestSessionReport)
#include "tst_SessionReport.moc"
