/*
 * Tests the text forms of numbers, integers and colours. TValueText::FormatNumber is checked to
 * write three decimals with a point and no grouping under both an English and a Russian locale,
 * which TLocaleGuard sets per row. TryReadNumber accepts a point anywhere and a comma only under a
 * comma locale, and ReadNumber throws EConvertError naming the text in quotes. TryReadInteger
 * accepts decimal and 0x or $ hex that fits in 32 bits. TColorText is checked to map ARGB values
 * to and from keywords, #-hex and Null, with every formatted row reading back as the same value,
 * and failed Try reads of numbers and integers leave the output variable as it was.
 */
#include "LocaleGuard.h"

#include "base/AppError.h"
#include "storage/ColorText.h"
#include "storage/ValueText.h"

#include <QtTest>

#include <cmath>

class TestValueText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatNumber_data();
    void formatNumber();
    void readNumber_data();
    void readNumber();
    void readInteger_data();
    void readInteger();
    void colorKeywords();
    void formatColor_data();
    void formatColor();
    void readColor_data();
    void readColor();
};

void TestValueText::formatNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // Every row is added once per locale, and the locale name is prefixed to the row name by
    // addRow's format.
    for (const char *loc : {"en_US", "ru_RU"}) {
        const QString l = QString::fromLatin1(loc);
        QTest::addRow("%s whole", loc) << l << 5.0 << "5.000";
        // Shows that no thousands separator is written even under en_US, for example 1500 rather
        // than 1,500.
        QTest::addRow("%s negative", loc) << l << -1500.25 << "-1500.250";
        // 0.0126 rounds up to 0.013 here, while 2.3334 rounds down to 2.333 in the next row.
        QTest::addRow("%s rounded up", loc) << l << 0.0126 << "0.013";
        QTest::addRow("%s rounded down", loc) << l << 2.3334 << "2.333";
        // -0.0004 rounds to zero and is written without its minus sign, as 0.000 and not -0.000.
        QTest::addRow("%s tiny negative", loc) << l << -0.0004 << "0.000";
        QTest::addRow("%s no grouping", loc) << l << 1234567.0 << "1234567.000";
        // 0.1 + 0.2 is not exactly 0.3 as a double, but at three decimals it is written as 0.300.
        QTest::addRow("%s sum", loc) << l << (0.1 + 0.2) << "0.300";
    }
}

void TestValueText::formatNumber()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    // Held for the whole row, so the formatting runs under the row's locale.
    TLocaleGuard guard(locale);
    QCOMPARE(TValueText::FormatNumber(value), text);
}

void TestValueText::readNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    QTest::newRow("point under point locale") << "en_US" << "5.000" << true << 5.0;
    // A comma is refused outright under a point locale, so 5,000 is read neither as 5000 nor as 5.
    QTest::newRow("comma under point locale") << "en_US" << "5,000" << false << 0.0;
    QTest::newRow("5,5 under point locale") << "en_US" << "5,5" << false << 0.0;
    // A point is read under the comma locale too, so text written by FormatNumber reads back in
    // any locale.
    QTest::newRow("point under comma locale") << "ru_RU" << "5.000" << true << 5.0;
    QTest::newRow("comma under comma locale") << "ru_RU" << "5,000" << true << 5.0;
    QTest::newRow("fraction under comma locale") << "ru_RU" << "12.75" << true << 12.75;
    QTest::newRow("negative") << "en_US" << "-1500.250" << true << -1500.25;
    QTest::newRow("negative under comma locale") << "ru_RU" << "-0,5" << true << -0.5;
    // Blanks around the number are trimmed before reading.
    QTest::newRow("surrounding blanks") << "en_US" << "  7.5 " << true << 7.5;
    QTest::newRow("empty") << "en_US" << "" << false << 0.0;
    QTest::newRow("letters") << "en_US" << "abc" << false << 0.0;
    // Trailing letters fail the whole read rather than yielding the leading number.
    QTest::newRow("trailing letters") << "ru_RU" << "5.0m" << false << 0.0;
    QTest::newRow("two points") << "ru_RU" << "1.2.3" << false << 0.0;
}

void TestValueText::readNumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    TLocaleGuard guard(locale);

    // Sentinel value that shows whether a failed read left v alone.
    double v = -99.0;
    QCOMPARE(TValueText::TryReadNumber(text, v), ok);
    if (ok) {
        QCOMPARE(v, value);
        // ReadNumber must agree with TryReadNumber on every readable row.
        QCOMPARE(TValueText::ReadNumber(text), value);
    } else {
        QCOMPARE(v, -99.0); // untouched
        try {
            TValueText::ReadNumber(text);
            QFAIL("no conversion error");
        } catch (const EConvertError &e) {
            // The message must quote the text, so for the row 5,5 it must contain the comma text
            // inside double quotes.
            QVERIFY2(e.Message().contains(QLatin1Char('"') + text + QLatin1Char('"')), qPrintable(e.Message()));
        }
    }
}

void TestValueText::readInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    QTest::newRow("decimal") << "30000" << true << 30000;
    QTest::newRow("negative") << "-7" << true << -7;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("blanks") << " 42 " << true << 42;
    // 0x1F is 31, and the prefix and digits may be of either case.
    QTest::newRow("0x") << "0x1F" << true << 31;
    QTest::newRow("0X upper") << "0XfF" << true << 255;
    QTest::newRow("dollar") << "$FF" << true << 255;
    // Eight hex digits of all ones fill 32 bits and read as the int -1, while decimal 2147483648
    // fails as out of range.
    QTest::newRow("dollar full width") << "$FFFFFFFF" << true << -1;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("too large") << "2147483648" << false << 0;
    // Nine hex digits need more than 32 bits and are refused.
    QTest::newRow("too many hex digits") << "$123456789" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("dollar alone") << "$" << false << 0;
    QTest::newRow("word") << "true" << false << 0;
    QTest::newRow("fraction") << "1.5" << false << 0;
    QTest::newRow("trailing letter") << "12a" << false << 0;
    // Without a 0x or $ prefix, a hex letter makes the text unreadable.
    QTest::newRow("hex digit in decimal") << "1F" << false << 0;
}

void TestValueText::readInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    int v = 12345;
    QCOMPARE(TValueText::TryReadInteger(text, v), ok);
    // On failure v must still hold the sentinel 12345.
    QCOMPARE(v, ok ? value : 12345);
}

void TestValueText::colorKeywords()
{
    const QStringList names = TColorText::KeywordNames();
    // Requires exactly 147 keyword names, without transparent.
    QCOMPARE(names.size(), 147);
    QVERIFY(!names.contains(QStringLiteral("transparent")));
    QStringList sorted = names;
    sorted.sort();
    // The names must already be in QStringList::sort order, which is case-sensitive.
    QCOMPARE(names, sorted);
}

void TestValueText::formatColor_data()
{
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("text");

    QTest::newRow("red") << 0xFFFF0000u << "Red";
    // Where two keywords share a value, these rows fix which one is written: aqua over cyan,
    // fuchsia over magenta, and the gray spellings over grey.
    QTest::newRow("aqua, not cyan") << 0xFF00FFFFu << "Aqua";
    QTest::newRow("fuchsia, not magenta") << 0xFFFF00FFu << "Fuchsia";
    QTest::newRow("darkgray, not darkgrey") << 0xFFA9A9A9u << "Darkgray";
    QTest::newRow("gray, not grey") << 0xFF808080u << "Gray";
    // Keywords are written with only their first letter upper case, so lime green becomes
    // Limegreen.
    QTest::newRow("two words") << 0xFF32CD32u << "Limegreen";
    QTest::newRow("white") << 0xFFFFFFFFu << "White";
    // The all-zero value is written as Null, not as a keyword.
    QTest::newRow("transparent") << 0x00000000u << "Null";
    // Values without a keyword are written as # and eight upper-case hex digits, alpha first, with
    // leading zeros kept.
    QTest::newRow("half transparent red") << 0x80FF0000u << "#80FF0000";
    QTest::newRow("opaque non-keyword") << 0xFF123456u << "#FF123456";
    QTest::newRow("fresh record colour") << 0xCB417800u << "#CB417800";
    QTest::newRow("leading zeros") << 0x000000ABu << "#000000AB";
}

void TestValueText::formatColor()
{
    QFETCH(quint32, color);
    QFETCH(QString, text);
    QCOMPARE(TColorText::FormatColor(color), text);
    // Every written colour reads back as itself.
    QCOMPARE(TColorText::ReadColor(text), color);
}

void TestValueText::readColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("color");

    QTest::newRow("keyword") << "Red" << true << 0xFFFF0000u;
    QTest::newRow("keyword lower") << "red" << true << 0xFFFF0000u;
    QTest::newRow("keyword upper") << "LIMEGREEN" << true << 0xFF32CD32u;
    // Synonyms such as cyan are read even though they are never written.
    QTest::newRow("synonym cyan") << "cyan" << true << 0xFF00FFFFu;
    QTest::newRow("synonym grey") << "Grey" << true << 0xFF808080u;
    QTest::newRow("hash") << "#FFFF0000" << true << 0xFFFF0000u;
    QTest::newRow("hash lower digits") << "#80ff0000" << true << 0x80FF0000u;
    QTest::newRow("x prefix") << "xFF00FF00" << true << 0xFF00FF00u;
    // A short hex form fills only the low bits, so #FF is blue with zero alpha.
    QTest::newRow("short hex") << "#FF" << true << 0x000000FFu;
    QTest::newRow("Null") << "Null" << true << 0u;
    QTest::newRow("null lower") << "null" << true << 0u;
    // 16711680 is 0x00FF0000: decimal is read as the raw 32-bit value, alpha included.
    QTest::newRow("decimal") << "16711680" << true << 0x00FF0000u;
    // -16777216 is taken as its 32-bit two's complement, 0xFF000000.
    QTest::newRow("negative decimal") << "-16777216" << true << 0xFF000000u;
    // 4294901760 is 0xFFFF0000, above the signed int range but still accepted.
    QTest::newRow("decimal above signed range") << "4294901760" << true << 0xFFFF0000u;
    QTest::newRow("unknown word") << "Reddish" << false << 0u;
    QTest::newRow("hash alone") << "#" << false << 0u;
    QTest::newRow("nine hex digits") << "#123456789" << false << 0u;
    QTest::newRow("bad hex digit") << "#FFGG0000" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
}

void TestValueText::readColor()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint32, color);
    // Unlike the number tests, c is not checked after a failed read; a failure is checked through
    // ReadColor throwing.
    TAlphaColor c = 0x12345678u;
    QCOMPARE(TColorText::TryReadColor(text, c), ok);
    if (ok)
        QCOMPARE(c, color);
    else
        QVERIFY_THROWS_EXCEPTION(EConvertError, TColorText::ReadColor(text));
}

QTEST_GUILESS_MAIN(TestValueText)
#include "tst_ValueText.moc"
