// The session report as a PDF document: a valid file, the chart painted
// into its place on the page, and long tables carried on to further pages.
#include "LocaleGuard.h"

#include "storage/LSResult.h"
#include "view/SessionReport.h"

#include <QPainter>
#include <QRegularExpression>
#include <QtTest>

namespace {

// AGroups skis with two runs each over three segments.
SessionReport::TContent Content(int AGroups)
{
    TResultList list;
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
    c.Summary = CalcSkiSummary(list);
    return c;
}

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
};

void TestSessionReport::validPdf_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("pages");
    QTest::newRow("no runs") << 0 << 1;
    QTest::newRow("three skis") << 3 << 1;
    // Forty skis do not fit on one page with the chart.
    QTest::newRow("forty skis") << 40 << 3;
}

void TestSessionReport::validPdf()
{
    QFETCH(int, groups);
    QFETCH(int, pages);
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    QList<QRectF> charts;
    QRectF device;
    const QByteArray pdf = SessionReport::Pdf(Content(groups), [&](QPainter &APainter, const QRectF &ARect) {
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

QTEST_MAIN(TestSessionReport)
#include "tst_SessionReport.moc"
