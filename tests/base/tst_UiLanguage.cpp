/*
 * Checks how UiLanguage picks the interface language from the system locale and the saved setting.
 * An empty setting gives "en" only for English locales and "ru" for every other locale, C and
 * POSIX included. A setting of exactly "en" or "ru" overrides the system locale.
 */
#include "base/UiLanguage.h"

#include <QtTest>

class TestUiLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void language_data();
    void language();
};

void TestUiLanguage::language_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("language");

    QTest::newRow("Russian desktop") << "ru_RU" << "" << "ru";
    QTest::newRow("American desktop") << "en_US" << "" << "en";
    QTest::newRow("British desktop") << "en_GB" << "" << "en";
    QTest::newRow("English, no territory") << "en" << "" << "en";
    QTest::newRow("German desktop keeps Russian") << "de_DE" << "" << "ru";
    QTest::newRow("Ukrainian desktop keeps Russian") << "uk_UA" << "" << "ru";
    QTest::newRow("C locale keeps Russian") << "C" << "" << "ru";
    QTest::newRow("POSIX locale keeps Russian") << "POSIX" << "" << "ru";
    QTest::newRow("chosen English on a Russian desktop") << "ru_RU" << "en" << "en";
    QTest::newRow("chosen Russian on an English desktop") << "en_US" << "ru" << "ru";
    QTest::newRow("chosen English in the C locale") << "C" << "en" << "en";
    // A setting that is neither "en" nor "ru" is ignored, as if it were empty, so an American
    // desktop still gets English.
    QTest::newRow("unknown choice is automatic") << "en_US" << "de" << "en";
    // The match is exact: "EN" is not recognised and falls back to the Russian desktop's "ru".
    QTest::newRow("choice is case-sensitive") << "ru_RU" << "EN" << "ru";
}

void TestUiLanguage::language()
{
    QFETCH(QString, system);
    QFETCH(QString, setting);
    QFETCH(QString, language);
    QCOMPARE(UiLanguage(QLocale(system), setting), language);
}

QTEST_GUILESS_MAIN(TestUiLanguage)
#include "tst_UiLanguage.moc"
