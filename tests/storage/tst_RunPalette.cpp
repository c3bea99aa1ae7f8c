// The runs' colours: the palette new records take, and how a stored colour
// too pale for the white chart is drawn.
#include "storage/RunPalette.h"

#include <QColor>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using TColors = QList<TAlphaColor>;

namespace {

// Contrast against white by the plain formula: sRGB channels to linear
// light, relative luminance L, ratio (1 + 0.05) / (L + 0.05). The colour is
// first laid over white by its alpha.
double Contrast(TAlphaColor AColor)
{
    const double a = ((AColor >> 24) & 0xFF) / 255.0;
    double linear[3];
    for (int k = 0; k < 3; ++k) {
        const int channel = int((AColor >> (16 - 8 * k)) & 0xFF);
        const double c = std::round(a * channel + (1 - a) * 255) / 255;
        linear[k] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    const double l = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    return 1.05 / (l + 0.05);
}

double HueDistance(double A, double B)
{
    const double d = std::fabs(A - B);
    return std::min(d, 360 - d);
}

} // namespace

class TestRunPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paletteSeenAndDistinct();
    void newRunColor_data();
    void newRunColor();
    void drawnColor_data();
    void drawnColor();
    void oldRandomColorsAllSeen();
};

void TestRunPalette::paletteSeenAndDistinct()
{
    const std::vector<TAlphaColor> &palette = TRunPalette::Colors();
    QVERIFY(palette.size() >= 8);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const QColor c = QColor::fromRgba(palette[i]);
        QCOMPARE(c.alpha(), 255);
        QVERIFY2(Contrast(palette[i]) >= 3.0, qPrintable(c.name()));
        // Stored as they are: the palette's own colours draw unchanged.
        QCOMPARE(TRunPalette::DrawnColor(palette[i]), palette[i]);
        for (std::size_t j = 0; j < i; ++j)
            QVERIFY2(HueDistance(c.hsvHueF() * 360, QColor::fromRgba(palette[j]).hsvHueF() * 360) >= 20,
                     qPrintable(c.name() + QLatin1Char(' ') + QColor::fromRgba(palette[j]).name()));
    }
}

void TestRunPalette::newRunColor_data()
{
    const std::vector<TAlphaColor> &p = TRunPalette::Colors();
    QTest::addColumn<TColors>("used");
    QTest::addColumn<TAlphaColor>("expected");

    QTest::newRow("empty session") << TColors{} << p[0];
    QTest::newRow("first taken") << TColors{p[0]} << p[1];
    QTest::newRow("a gap is filled first") << TColors{p[0], p[2], p[1] & 0x00FFFFFFu} << p[3];
    // The old rule's random colours take no palette colour.
    QTest::newRow("other colours") << TColors{0xCB417800u, 0xFFFF0000u} << p[0];
    TColors all(p.begin(), p.end());
    QTest::newRow("every colour once") << all << p[0];
    TColors twice = all + all;
    twice.removeOne(p[4]);
    QTest::newRow("one taken least") << twice << p[4];
}

void TestRunPalette::newRunColor()
{
    QFETCH(TColors, used);
    QFETCH(TAlphaColor, expected);
    QCOMPARE(TRunPalette::NewRunColor(std::vector<TAlphaColor>(used.begin(), used.end())), expected);
}

void TestRunPalette::drawnColor_data()
{
    QTest::addColumn<TAlphaColor>("stored");
    QTest::addColumn<bool>("darkened");

    QTest::newRow("black") << TAlphaColor(0xFF000000u) << false;
    QTest::newRow("navy") << TAlphaColor(0xFF000080u) << false;
    QTest::newRow("yellow") << TAlphaColor(0xFFFFFF00u) << true;
    QTest::newRow("light blue") << TAlphaColor(0xFFADD8E6u) << true;
    QTest::newRow("orange") << TAlphaColor(0xFFFFA500u) << true;
    QTest::newRow("lime") << TAlphaColor(0xFF00FF00u) << true;
    // A fresh colour of the old rule: alpha CB, pale over white.
    QTest::newRow("half-transparent pink") << TAlphaColor(0xCBFF8080u) << true;
    QTest::newRow("transparent dark red") << TAlphaColor(0x40800000u) << true;
    QTest::newRow("white") << TAlphaColor(0xFFFFFFFFu) << true;
    QTest::newRow("Null") << TAlphaColor(0x00000000u) << true;
}

// Seen over white at 3:1 or more, opaque, its hue kept; darkened only as
// far as needed.
void TestRunPalette::drawnColor()
{
    QFETCH(TAlphaColor, stored);
    QFETCH(bool, darkened);
    const TAlphaColor drawn = TRunPalette::DrawnColor(stored);
    const QColor c = QColor::fromRgba(drawn);
    QCOMPARE(c.alpha(), 255);
    QVERIFY2(Contrast(drawn) >= 3.0, qPrintable(c.name()));
    QVERIFY(std::fabs(TRunPalette::ContrastOnWhite(drawn) - Contrast(drawn)) < 1e-9);
    QVERIFY(std::fabs(TRunPalette::ContrastOnWhite(stored) - Contrast(stored)) < 1e-9);
    QCOMPARE(Contrast(stored) < 3.0, darkened);
    if (!darkened) {
        QCOMPARE(drawn, stored);
        return;
    }
    QVERIFY2(Contrast(drawn) < 3.1, qPrintable(QString::number(Contrast(drawn))));
    const QColor original = QColor::fromRgba(stored);
    if (original.alpha() > 0 && original.hsvSaturationF() > 0.2)
        QVERIFY2(HueDistance(c.hsvHueF() * 360, original.hsvHueF() * 360) < 3, qPrintable(c.name()));
}

// Every colour the old rule gave a new record (alpha CB to FE, any RGB)
// draws at 3:1 or more.
void TestRunPalette::oldRandomColorsAllSeen()
{
    QRandomGenerator random(20);
    for (int i = 0; i < 2000; ++i) {
        const TAlphaColor stored = TAlphaColor(0xCB417800u + random.bounded(857463758u));
        const TAlphaColor drawn = TRunPalette::DrawnColor(stored);
        QVERIFY2(Contrast(drawn) >= 3.0, qPrintable(QString::number(stored, 16)));
    }
}

QTEST_GUILESS_MAIN(TestRunPalette)
#include "tst_RunPalette.moc"
