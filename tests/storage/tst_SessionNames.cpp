/*
 * Covers the pure naming rules of SessionNames: which names may become file or folder names, and
 * case folding of A–Z only. It also covers numbered result names, the default session name built
 * from a date, a description taken from a file name, and the search for a free result name. Most
 * checks are data-driven: each `_data` slot fills a table, and its partner slot runs the same
 * comparison once per row. The free-name search is given a callback that decides which names are
 * taken, so no file system is involved.
 */
#include "storage/LSResult.h"
#include "storage/SessionNames.h"

#include <QtTest>

using namespace SessionNames;

class TestSessionNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validName_data();
    void validName();
    void asciiCase_data();
    void asciiCase();
    void asciiLower();
    void resultName_data();
    void resultName();
    void defaultSessionName();
    void descrFromFileName_data();
    void descrFromFileName();
    void resultExists();
    void freeName_data();
    void freeName();
    void freeNameAtMaximum();
    void suffixedFreeName();
};

void TestSessionNames::validName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("cyrillic, blank, point") << QStringLiteral("Трасса 1.5") << true;
    QTest::newRow("blanks and points") << QStringLiteral(" . .. ") << true;
    QTest::newRow("underscore, dash, brackets") << QStringLiteral("Изм_(1)-[2]{3}") << true;
    QTest::newRow("slash") << QStringLiteral("A/B") << false;
    QTest::newRow("backslash") << QStringLiteral("A\\B") << false;
    QTest::newRow("colon") << QStringLiteral("C:") << false;
    QTest::newRow("star") << QStringLiteral("*") << false;
    QTest::newRow("question") << QStringLiteral("a?") << false;
    QTest::newRow("less") << QStringLiteral("<a") << false;
    QTest::newRow("greater") << QStringLiteral("a>") << false;
    QTest::newRow("bar") << QStringLiteral("a|b") << false;
    QTest::newRow("double quote") << QStringLiteral("\"a\"") << false;
    QTest::newRow("single quote") << QStringLiteral("'a'") << true;
    QTest::newRow("U+0000") << QString(QChar(0)) << false;
    QTest::newRow("tab") << QStringLiteral("a\tb") << false;
    QTest::newRow("U+001F") << QString(QChar(0x1F)) << false;
    // U+007F is accepted although it is a control character, so only codes below U+0020 count as
    // control characters here.
    QTest::newRow("U+007F") << QString(QChar(0x7F)) << true;
}

void TestSessionNames::validName()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(IsValidName(name), valid);
}

void TestSessionNames::asciiCase_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("latin") << QStringLiteral("Test01") << QStringLiteral("test01") << true;
    QTest::newRow("abc ABC") << QStringLiteral("abc") << QStringLiteral("ABC") << true;
    // Cyrillic letters are never folded: "ИЗМ_01" and "Изм_01" are different names, while Latin
    // letters in a mixed name still fold.
    QTest::newRow("cyrillic case") << QStringLiteral("ИЗМ_01") << QStringLiteral("Изм_01") << false;
    QTest::newRow("cyrillic equal") << QStringLiteral("Изм_01") << QStringLiteral("Изм_01") << true;
    QTest::newRow("latin with cyrillic") << QStringLiteral("Изм_A") << QStringLiteral("Изм_a") << true;
    // Both ends of the folded range, and the characters just outside it,
    // which are no letters and stay as they are.
    QTest::newRow("Z z") << QStringLiteral("Zebra_Z") << QStringLiteral("zebra_z") << true;
    QTest::newRow("A a") << QStringLiteral("A") << QStringLiteral("a") << true;
    // '@' (0x40) and '`' (0x60) differ by 0x20, and so do '[' (0x5B) and '{' (0x7B). A fold that
    // shifted every code by 0x20 would wrongly call them equal. Only A–Z may be folded.
    QTest::newRow("@ `") << QStringLiteral("@") << QStringLiteral("`") << false;
    QTest::newRow("[ {") << QStringLiteral("[") << QStringLiteral("{") << false;
    QTest::newRow("Я я") << QStringLiteral("Я") << QStringLiteral("я") << false;
    QTest::newRow("Ё ё") << QStringLiteral("Ё") << QStringLiteral("ё") << false;
    QTest::newRow("latin-1 letters") << QStringLiteral("Ä") << QStringLiteral("ä") << false;
    QTest::newRow("different") << QStringLiteral("a1") << QStringLiteral("a2") << false;
    QTest::newRow("prefix") << QStringLiteral("a") << QStringLiteral("ab") << false;
    QTest::newRow("empty") << QString() << QString() << true;
}

void TestSessionNames::asciiCase()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(SameIgnoringAsciiCase(a, b), same);
    // The comparison is checked in both argument orders, so it must be symmetric.
    QCOMPARE(SameIgnoringAsciiCase(b, a), same);
}

void TestSessionNames::asciiLower()
{
    // Only A–Z change. The neighbours @ [ ` {, lower-case letters, blanks, Cyrillic and Latin-1
    // letters are copied as they are.
    QCOMPARE(AsciiLower(QStringLiteral("AZ@[`{az ЯЁÄ")), QStringLiteral("az@[`{az ЯЁÄ"));
}

void TestSessionNames::resultName_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    // The number is padded to at least two digits (1 gives "01"). Wider numbers are written in
    // full (100 gives "100"), never cut.
    QTest::newRow("1") << QStringLiteral("Изм_") << 1 << QStringLiteral("Изм_01");
    QTest::newRow("9") << QStringLiteral("Изм_") << 9 << QStringLiteral("Изм_09");
    QTest::newRow("10") << QStringLiteral("Изм_") << 10 << QStringLiteral("Изм_10");
    QTest::newRow("100") << QStringLiteral("Изм_") << 100 << QStringLiteral("Изм_100");
    // The expected name shows MaxResultNumber written in full after the base.
    QTest::newRow("maximum") << QStringLiteral("R") << MaxResultNumber << QStringLiteral("R100000000");
    QTest::newRow("empty base") << QString() << 1 << QStringLiteral("01");
}

void TestSessionNames::resultName()
{
    QFETCH(QString, base);
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(ResultName(base, number), name);
}

void TestSessionNames::defaultSessionName()
{
    // Year, month and day are joined with underscores, and month and day are padded to two digits.
    QCOMPARE(DefaultSessionName(QDate(2024, 3, 7)), QStringLiteral("2024_03_07"));
    QCOMPARE(DefaultSessionName(QDate(1999, 12, 31)), QStringLiteral("1999_12_31"));
}

void TestSessionNames::descrFromFileName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("descr");
    QTest::newRow("plain") << QStringLiteral("Изм_01.strc") << QStringLiteral("Изм_01");
    // Only the last extension is dropped, so points inside the name stay.
    QTest::newRow("point inside") << QStringLiteral("Трасса 1.5.strc") << QStringLiteral("Трасса 1.5");
    // A file named only ".strc" gives an empty description.
    QTest::newRow("only the extension") << QStringLiteral(".strc") << QString();
    QTest::newRow("no point") << QStringLiteral("abc") << QStringLiteral("abc");
}

void TestSessionNames::descrFromFileName()
{
    QFETCH(QString, file);
    QFETCH(QString, descr);
    QCOMPARE(DescrFromFileName(file), descr);
}

// Lookup compares each Descr ignoring A–Z case only. "Изм_01" matches itself but not "ИЗМ_01", and
// an empty list matches nothing, even an empty name.
void TestSessionNames::resultExists()
{
    TResultList list;
    for (const char *name : {"Test01", "Изм_01", "Zone"}) {
        list.push_back(std::make_unique<TLSResult>());
        list.back()->Descr = QString::fromUtf8(name);
    }
    QVERIFY(ResultExists(list, QStringLiteral("test01")));
    QVERIFY(ResultExists(list, QStringLiteral("TEST01")));
    QVERIFY(ResultExists(list, QStringLiteral("zONE")));
    QVERIFY(ResultExists(list, QStringLiteral("Изм_01")));
    QVERIFY(!ResultExists(list, QStringLiteral("ИЗМ_01")));
    QVERIFY(!ResultExists(list, QStringLiteral("Изм_02")));
    QVERIFY(!ResultExists(TResultList(), QString()));
}

void TestSessionNames::freeName_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("found");
    const int free = int(TNameCheck::ncFree);
    // The search starts at the given number and counts up, taking the first name the callback does
    // not report as taken.
    QTest::newRow("empty session") << QStringLiteral("Изм_") << 1 << QStringList() << free << QStringLiteral("Изм_01") << 1;
    QTest::newRow("01 and 02 taken") << QStringLiteral("Изм_") << 1
                                     << QStringList{QStringLiteral("Изм_01"), QStringLiteral("Изм_02")} << free
                                     << QStringLiteral("Изм_03") << 3;
    // A gap is filled: with 01 and 03 taken, starting at 1 gives 02, not 04.
    QTest::newRow("a gap is used") << QStringLiteral("Изм_") << 1
                                   << QStringList{QStringLiteral("Изм_01"), QStringLiteral("Изм_03")} << free
                                   << QStringLiteral("Изм_02") << 2;
    QTest::newRow("100") << QStringLiteral("Изм_") << 100 << QStringList() << free << QStringLiteral("Изм_100") << 100;
    QTest::newRow("empty base") << QString() << 1 << QStringList{QStringLiteral("01")} << free << QStringLiteral("02") << 2;
    // A start of 0 is raised to 1, so the first name tried is "R01".
    QTest::newRow("below the range") << QStringLiteral("R") << 0 << QStringList() << free << QStringLiteral("R01") << 1;
    // An invalid base still fills Name and Number with the first choice, but reports ncInvalid
    // instead of ncFree.
    QTest::newRow("invalid base") << QStringLiteral("A/B") << 1 << QStringList() << int(TNameCheck::ncInvalid)
                                  << QStringLiteral("A/B01") << 1;
}

void TestSessionNames::freeName()
{
    QFETCH(QString, base);
    QFETCH(int, number);
    QFETCH(QStringList, taken);
    QFETCH(int, status);
    QFETCH(QString, name);
    QFETCH(int, found);
    const TResultNameSearch s = FindFreeResultName(base, number, [&](const QString &n) { return taken.contains(n); });
    QCOMPARE(int(s.Status), status);
    QCOMPARE(s.Name, name);
    QCOMPARE(s.Number, found);
    // FirstChoice is always the name at max(number, 1), whatever was found. Renumbered() is true
    // exactly when the found name differs from it.
    QCOMPARE(s.FirstChoice, ResultName(base, std::max(number, 1)));
    QCOMPARE(s.Renumbered(), s.Name != s.FirstChoice);
}

// At the maximum the search asks once and stops. It returns ncTaken with the last name instead of
// wrapping around or going past the range.
void TestSessionNames::freeNameAtMaximum()
{
    // Only the name at the maximum is taken: no number is left to try.
    int asked = 0;
    const QString last = ResultName(QStringLiteral("R"), MaxResultNumber);
    TResultNameSearch s = FindFreeResultName(QStringLiteral("R"), MaxResultNumber, [&](const QString &n) {
        ++asked;
        return n == last;
    });
    QCOMPARE(s.Status, TNameCheck::ncTaken);
    QCOMPARE(s.Name, last);
    QCOMPARE(s.Number, MaxResultNumber);
    QCOMPARE(asked, 1);

    // Just below the maximum the last number is still free.
    s = FindFreeResultName(QStringLiteral("R"), MaxResultNumber - 1,
                           [&](const QString &n) { return n == ResultName(QStringLiteral("R"), MaxResultNumber - 1); });
    QCOMPARE(s.Status, TNameCheck::ncFree);
    QCOMPARE(s.Number, MaxResultNumber);

    // A number above the range starts at the maximum.
    s = FindFreeResultName(QStringLiteral("R"), MaxResultNumber + 5, [](const QString &) { return false; });
    QCOMPARE(s.Number, MaxResultNumber);
}

void TestSessionNames::suffixedFreeName()
{
    // The taken check ignores A–Z case, so "r100000000_2" blocks suffix _2, and "R100000000" with
    // _1 and _2 taken gets _3.
    const QStringList taken{QStringLiteral("R100000000"), QStringLiteral("R100000000_1"), QStringLiteral("r100000000_2")};
    const auto isTaken = [&taken](const QString &AName) {
        return std::any_of(taken.begin(), taken.end(), [&AName](const QString &T) { return SameIgnoringAsciiCase(T, AName); });
    };
    QCOMPARE(SuffixedFreeName(QStringLiteral("R100000000"), isTaken), QStringLiteral("R100000000_3"));
    // "Изм" itself is not taken, yet the result is "Изм_1". A suffix is added even when the bare
    // name is free.
    QCOMPARE(SuffixedFreeName(QStringLiteral("Изм"), isTaken), QStringLiteral("Изм_1"));
}

QTEST_GUILESS_MAIN(TestSessionNames)
#include "tst_SessionNames.moc"
