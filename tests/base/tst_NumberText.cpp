/*
 * Table-driven checks of LocaleNumberText. Each row gives a locale, a value, a number of decimals
 * and a trim flag, and names the exact text expected. text_data builds the rows, and text formats
 * each row's value while a guard built from that row's locale is held.
 */
#include "LocaleGuard.h"

#include "base/NumberText.h"

#include <QtTest>

#include <limits>

class TestNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void text_data();
    void text();
};

void TestNumberText::text_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<QString>("text");

    QTest::newRow("point") << "en_US" << 10.1 << 3 << false << "10.100";
    QTest::newRow("comma") << "ru_RU" << 10.1 << 3 << false << "10,100";
    QTest::newRow("no grouping, comma") << "ru_RU" << -1234.5 << 1 << false << "-1234,5";
    QTest::newRow("no grouping, point") << "en_US" << 1234567.0 << 0 << false << "1234567";
    QTest::newRow("rounds") << "en_US" << 0.1056 << 3 << false << "0.106";
    // -0.0004 rounds to zero at three decimals, and the expected text has no minus sign. The two
    // sv_SE rows below check the same thing with that locale's own minus sign, U+2212.
    QTest::newRow("negative zero") << "ru_RU" << -0.0004 << 3 << false << "0,000";
    QTest::newRow("locale minus sign") << "sv_SE" << -2.5 << 1 << false << QStringLiteral("\u22122,5");
    QTest::newRow("negative zero, own minus") << "sv_SE" << -0.01 << 1 << false << "0,0";
    // Trimming drops trailing decimal zeros and then the separator. -5.5 at three decimals would
    // read -5,500 and becomes -5,5, while 100.0 keeps the zeros of its whole part.
    QTest::newRow("trim zeros") << "ru_RU" << -5.5 << 3 << true << "-5,5";
    QTest::newRow("trim all decimals") << "en_US" << 80.0 << 3 << true << "80";
    QTest::newRow("trim keeps whole zeros") << "en_US" << 100.0 << 3 << true << "100";
    QTest::newRow("no decimals to trim") << "en_US" << 100.0 << 0 << true << "100";
    // Infinity and NaN give no text at all, whatever the locale.
    QTest::newRow("infinity") << "en_US" << std::numeric_limits<double>::infinity() << 3 << false << "";
    QTest::newRow("not a number") << "ru_RU" << std::numeric_limits<double>::quiet_NaN() << 3 << false << "";
}

void TestNumberText::text()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(bool, trim);
    QFETCH(QString, text);
    TLocaleGuard guard(locale);
    QCOMPARE(LocaleNumberText(value, decimals, trim), text);
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_NumberText.moc"
