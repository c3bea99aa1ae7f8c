/*
 * Checks the base helpers: half-to-even rounding to int, and its refusal of values it cannot
 * convert; the message carried by the app's error types; the finally step of the scope guard; and
 * the standard sessions and settings paths. Each slot stands alone, and the rounding slots are
 * data driven with one row per input.
 */
#include "base/AppError.h"
#include "base/Rounding.h"
#include "base/ScopeExit.h"
#include "app/StandardDataFolders.h"

#include <QtTest>

#include <limits>

class TestFoundation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundHalfEven_data();
    void roundHalfEven();
    void roundRefusesNonNumbers_data();
    void roundRefusesNonNumbers();
    void errorCarriesMessage();
    void scopeExit();
    void dataFolders();
};

// Ties go to the even neighbour. So 0.5, 2.5 and -2.5 give 0, 2 and -2, while 1.5 and 3.5 give 2
// and 4. A value just off the half rounds to the nearest integer as usual.
void TestFoundation::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");

    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("below half") << 2.4999999 << 2;
    QTest::newRow("above half") << 2.5000001 << 3;
    QTest::newRow("negative above half") << -2.5000001 << -3;
    QTest::newRow("whole") << 7.0 << 7;
    QTest::newRow("large half") << 1000000.5 << 1000000;
    // 475 / 2.0 - 817 / 2.0 = 237.5 - 408.5, which is -171 exactly. These are the same numbers the
    // window test expects for the result panel's top.
    QTest::newRow("centre of 475 - 817") << (475 / 2.0 - 817 / 2.0) << -171;
}

void TestFoundation::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

// 3.0e9 and -3.0e9 lie outside the 32-bit int range of about ±2.147e9. They must throw
// EConvertError just like NaN and infinity.
void TestFoundation::roundRefusesNonNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("too large") << 3.0e9;
    QTest::newRow("too small") << -3.0e9;
}

void TestFoundation::roundRefusesNonNumbers()
{
    QFETCH(double, value);
    QVERIFY_THROWS_EXCEPTION(EConvertError, RoundHalfEven(value));
}

// EFileError is caught as EAppError, so it derives from it. what() must give the same text as
// UTF-8, so a Cyrillic message survives the std::exception interface.
void TestFoundation::errorCarriesMessage()
{
    try {
        throw EFileError(QStringLiteral("Не удалось создать рабочую папку"));
    } catch (const EAppError &e) {
        QCOMPARE(e.Message(), QStringLiteral("Не удалось создать рабочую папку"));
        QCOMPARE(QString::fromUtf8(e.what()), e.Message());
    }
}

void TestFoundation::scopeExit()
{
    // The finally step runs on a normal exit and while an error unwinds;
    // what it throws itself is dropped rather than ending the program.
    QStringList steps;
    {
        TScopeExit done([&] { steps << QStringLiteral("normal"); });
    }
    try {
        TScopeExit done([&] {
            steps << QStringLiteral("unwinding");
            throw EAppError(QStringLiteral("second"));
        });
        throw EAppError(QStringLiteral("first"));
    } catch (const EAppError &e) {
        steps << e.Message();
    }
    // No error is active here, yet the guard's own throw still must not leave its scope. Reaching
    // the catch would add "escaped", which the expected list lacks.
    try {
        TScopeExit done([&] {
            steps << QStringLiteral("throwing");
            throw EAppError(QStringLiteral("dropped"));
        });
    } catch (...) {
        steps << QStringLiteral("escaped");
    }
    QCOMPARE(steps, QStringList({"normal", "unwinding", "first", "throwing"}));
}

void TestFoundation::dataFolders()
{
    // The test run points the XDG folders at a folder of its own.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QVERIFY(!data.isEmpty() && !config.isEmpty());
    // The default names the application folder. A name passed in replaces only the ini file's base
    // name, under the same company folder.
    const TStandardDataFolders folders;
    QCOMPARE(folders.SessionsPath(), QDir::toNativeSeparators(data + QStringLiteral("/Gorvik.Quorvel02/Sessions")));
    QCOMPARE(folders.SettingsFileName(), QDir::toNativeSeparators(config + QStringLiteral("/Gorvik/Quorvel02.ini")));
    QVERIFY(!folders.SessionsPath().endsWith(QLatin1Char('/')));
    const TStandardDataFolders other(QStringLiteral("Other"));
    QVERIFY(other.SettingsFileName().endsWith(QStringLiteral("/Gorvik/Other.ini")));
}

// Nothing here needs widgets, so a core application without GUI is enough.
QTEST_GUILESS_MAIN(TestFoundation)
#include "tst_Foundation.moc"
