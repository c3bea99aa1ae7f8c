// The conditions file of a session: what is written, what is read back, and
// that it goes wherever its session folder goes without being taken for a
// measurement.
#include "FileHelpers.h"
#include "LocaleGuard.h"

#include "storage/LSResult.h"
#include "storage/QtFileSystem.h"
#include "storage/SessionConditions.h"
#include "storage/SessionStore.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds a record with every field set: negative and fractional temperatures, and texts holding
// commas, "=", quotes, semicolons and non-Latin letters, so the file format has to keep each of
// them intact. The same value is the expected result in roundTrip, fileBytes, lines and
// travelsWithSession.
TSessionConditions Full()
{
    TSessionConditions c;
    c.Date = QDate(2026, 1, 15);
    c.AirTemperature = -5.5;
    c.SnowTemperature = -8.25;
    c.Humidity = 80.0;
    c.SnowType = QStringLiteral("Свежий, мелкозернистый");
    c.Track = QStringLiteral("Трасса 1.5 = \"Северная\"; спуск");
    c.Note = QStringLiteral("Ветер в спину; мазь Ö-7");
    return c;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a TSessionConditions as a data column in roundTrip.
Q_DECLARE_METATYPE(TSessionConditions)

class TestSessionConditions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void fileBytes();
    void missingFile();
    void unreadableValues();
    void foreignKeysStay();
    void lines_data();
    void lines();
    void travelsWithSession();

private:
    // One temporary folder is shared by every test function. Each test names its own file in it,
    // so files from earlier rows and tests can still be there.
    QTemporaryDir FDir;
    QString File(const QString &AName) const { return FDir.filePath(AName); }
};

// Three records, each saved and loaded under a comma-decimal and a dot-decimal locale, give six
// rows.
void TestSessionConditions::roundTrip_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<TSessionConditions>("conditions");

    TSessionConditions some;
    // A zero temperature has to come back as a set value of 0.0, not as an absent one.
    some.SnowTemperature = 0.0;
    some.Note = QStringLiteral("  только примечание  ");
    for (const char *loc : {"ru_RU", "en_US"}) {
        QTest::addRow("%s full, Cyrillic", loc) << QString::fromLatin1(loc) << Full();
        QTest::addRow("%s nothing noted", loc) << QString::fromLatin1(loc) << TSessionConditions();
        TSessionConditions trimmed = some;
        // The INI reader trims values, as it does for every file.
        trimmed.Note = trimmed.Note.trimmed();
        QTest::addRow("%s some fields", loc) << QString::fromLatin1(loc) << trimmed;
    }
}

void TestSessionConditions::roundTrip()
{
    QFETCH(QString, locale);
    QFETCH(TSessionConditions, conditions);
    // The guard holds the row's locale for both the save and the load.
    TLocaleGuard guard(locale);
    const QString file = File(QStringLiteral("round.ini"));
    // Save keeps what is already in a file (see foreignKeysStay), so the previous row's file is
    // removed first to start from nothing.
    QFile::remove(file);
    conditions.Save(file);
    const TSessionConditions back = TSessionConditions::Load(file);
    // Equality covers every field. IsEmpty is compared as well, so the empty row reads back empty
    // and the others read back non-empty.
    QVERIFY(back == conditions);
    QCOMPARE(back.IsEmpty(), conditions.IsEmpty());
}

void TestSessionConditions::fileBytes()
{
    // Numbers are written with "." whatever the locale.
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    const QString file = File(QStringLiteral("bytes.ini"));
    Full().Save(file);
    // The whole file is checked byte for byte. It starts with a UTF-8 byte order mark and uses
    // CRLF line ends. The date is ISO, each number has three decimals and a ".", texts are neither
    // quoted nor escaped, and a blank line ends the section.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
                                + QStringLiteral("[Conditions]\r\n"
                                                 "Date=2026-01-15\r\n"
                                                 "AirTemperature=-5.500\r\n"
                                                 "SnowTemperature=-8.250\r\n"
                                                 "Humidity=80.000\r\n"
                                                 "SnowType=Свежий, мелкозернистый\r\n"
                                                 "Track=Трасса 1.5 = \"Северная\"; спуск\r\n"
                                                 "Note=Ветер в спину; мазь Ö-7\r\n"
                                                 "\r\n")
                                      .toUtf8();
    QCOMPARE(ReadAll(file), expected);
}

void TestSessionConditions::missingFile()
{
    // The folder does not exist. The result is an empty record that reports nothing as unreadable.
    const TSessionConditions c = TSessionConditions::Load(File(QStringLiteral("no-such/session.ini")));
    QVERIFY(c.IsEmpty());
    QVERIFY(c.Unreadable.isEmpty());
}

void TestSessionConditions::unreadableValues()
{
    // Written by hand: the unreadable values are reported and left empty,
    // and loading leaves the file alone; the comma reads under "," only.
    TLocaleGuard guard(QStringLiteral("en_US"));
    const QString file = File(QStringLiteral("hand.ini"));
    // Hand-written text: lower-case section and keys, a day.month.year date, a number spelled in
    // words, a comma decimal, a value padded with blanks, and no byte order mark.
    const QByteArray text("[conditions]\r\ndate=15.01.2026\r\nairtemperature=minus five\r\nSnowTemperature=-3,5\r\n"
                          "Humidity= 75.5 \r\nTrack=Б\r\n");
    WriteAll(file, text);
    const TSessionConditions c = TSessionConditions::Load(file);
    // The lower-case keys are still recognised: their values are reported below as unreadable
    // rather than ignored, and Track is read from the lower-case section.
    QVERIFY(!c.Date.isValid());
    QVERIFY(!c.AirTemperature);
    QVERIFY(!c.SnowTemperature);
    // The blanks around 75.5 are trimmed before it is parsed.
    QCOMPARE(c.Humidity, std::optional<double>(75.5));
    QCOMPARE(c.Track, QStringLiteral("Б"));
    // Each unreadable entry is reported as "Key=value", with the key spelled as Save writes it, in
    // the order of the file.
    QCOMPARE(c.Unreadable, QStringList({"Date=15.01.2026", "AirTemperature=minus five", "SnowTemperature=-3,5"}));
    // Loading leaves the hand-written bytes untouched.
    QCOMPARE(ReadAll(file), text);

    TLocaleGuard comma(QStringLiteral("ru_RU"));
    // Under ru_RU "-3,5" reads as -3.5. Reading follows the current locale's decimal sign, and
    // roundTrip shows that "." is still read under ru_RU.
    QCOMPARE(TSessionConditions::Load(file).SnowTemperature, std::optional<double>(-3.5));
}

void TestSessionConditions::foreignKeysStay()
{
    const QString file = File(QStringLiteral("foreign.ini"));
    // An existing file with another section, and with a Conditions key that Save does not know.
    WriteAll(file, "[Other]\r\nKey=1\r\n\r\n[Conditions]\r\nTrack=old\r\nExtra=keep\r\n");
    TSessionConditions c;
    c.Track = QStringLiteral("new");
    c.Save(file);
    const QString text = QString::fromUtf8(ReadAll(file));
    // The other section survives Save unchanged.
    QVERIFY2(text.contains(QStringLiteral("[Other]\r\nKey=1\r\n")), qPrintable(text));
    // Track is replaced in place, and the unknown key Extra is kept after it.
    QVERIFY2(text.contains(QStringLiteral("Track=new\r\nExtra=keep\r\n")), qPrintable(text));
    QCOMPARE(TSessionConditions::Load(file).Track, QStringLiteral("new"));
}

void TestSessionConditions::lines_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("iso");
    QTest::addColumn<QStringList>("texts");

    // With iso false the date uses the locale's short form, and numbers use its decimal comma.
    // Numbers drop trailing zeros: 80 has no decimals and -8.25 keeps two. Captions stay in
    // Russian whatever the locale.
    QTest::newRow("ru") << "ru_RU" << false
                        << QStringList({"Дата", "15.01.2026", "Температура воздуха, °C", "-5,5",
                                        "Температура снега, °C", "-8,25", "Влажность, %", "80", "Снег",
                                        "Свежий, мелкозернистый", "Трасса", "Трасса 1.5 = \"Северная\"; спуск",
                                        "Примечание", "Ветер в спину; мазь Ö-7"});
    // With iso true the date is written as yyyy-MM-dd, while the numbers still follow the locale,
    // here with ".".
    QTest::newRow("en iso date") << "en_US" << true
                                 << QStringList({"Дата", "2026-01-15", "Температура воздуха, °C", "-5.5",
                                                 "Температура снега, °C", "-8.25", "Влажность, %", "80", "Снег",
                                                 "Свежий, мелкозернистый", "Трасса",
                                                 "Трасса 1.5 = \"Северная\"; спуск", "Примечание",
                                                 "Ветер в спину; мазь Ö-7"});
}

void TestSessionConditions::lines()
{
    QFETCH(QString, locale);
    QFETCH(bool, iso);
    QFETCH(QStringList, texts);
    TLocaleGuard guard(locale);
    QStringList actual;
    // Lines yields caption/text pairs, flattened here into one list in order.
    for (const auto &[caption, text] : Full().Lines(iso))
        actual << caption << text;
    QCOMPARE(actual, texts);
    // An empty record, with Lines' default argument, gives no lines at all.
    QVERIFY(TSessionConditions().Lines().isEmpty());
}

void TestSessionConditions::travelsWithSession()
{
    // The store gets its own data folder, apart from FDir.
    QTemporaryDir data;
    TQtFileSystem fs;
    TSessionStore store(data.path(), fs);
    store.CreateSession(QStringLiteral("Трасса 1.5"));
    TLSResult r;
    r.Descr = QStringLiteral("Ski1_01");
    r.ReflectorCount = 2;
    r.ReflectorDistances[0] = 10.0;
    r.ReflectorTimesMs[0] = 2500.0;
    store.SaveResult(QStringLiteral("Трасса 1.5"), r);
    // The conditions are saved at the path the store gives for this session, beside the
    // measurement.
    Full().Save(store.ConditionsFile(QStringLiteral("Трасса 1.5")));
    const QByteArray bytes = ReadAll(store.ConditionsFile(QStringLiteral("Трасса 1.5")));

    // Only the measurement is loaded; the conditions file is no skipped file either.
    const auto newResult = [] { return std::make_unique<TLSResult>(); };
    TSessionLoad load = store.LoadSession(QStringLiteral("Трасса 1.5"), newResult);
    QCOMPARE(load.Results.size(), std::size_t(1));
    QVERIFY(load.SkippedFiles.isEmpty());

    // The copy has the same bytes, and the source keeps its own.
    store.CopySession(QStringLiteral("Трасса 1.5"), QStringLiteral("Копия"));
    QCOMPARE(ReadAll(store.ConditionsFile(QStringLiteral("Копия"))), bytes);
    QCOMPARE(ReadAll(store.ConditionsFile(QStringLiteral("Трасса 1.5"))), bytes);

    // Renaming moves the conditions file: it is found under the new name and gone from the old
    // one.
    store.RenameSession(QStringLiteral("Копия"), QStringLiteral("Новая"));
    QCOMPARE(ReadAll(store.ConditionsFile(QStringLiteral("Новая"))), bytes);
    QVERIFY(!QFileInfo::exists(store.ConditionsFile(QStringLiteral("Копия"))));
    load = store.LoadSession(QStringLiteral("Новая"), newResult);
    QCOMPARE(load.Results.size(), std::size_t(1));
    QVERIFY(load.SkippedFiles.isEmpty());
    // After the rename the conditions still load equal to what was saved.
    QVERIFY(TSessionConditions::Load(store.ConditionsFile(QStringLiteral("Новая"))) == Full());
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSessionConditions)
#include "tst_SessionConditions.moc"
