/*
 * Tests the measurement record type: its fresh state, the running-sum time computation, copying
 * between records, and the reading and writing of its INI-style files. Fill and FreshColor are
 * shared helpers: Fill sets only the fields and array slots it is given, and FreshColor checks the
 * alpha byte of the random colour a fresh record gets. Writing cases compare saved bytes with
 * exact text under two locales; reading cases write raw bytes with WriteAll and load them with and
 * without a byte-order mark. Further slots cover damaged and refused files, saves in place over
 * older files, folder creation, and the optional Group, Finished and Averaged keys.
 */
#include "LocaleGuard.h"

#include "base/AppError.h"
#include "storage/LSResult.h"

#include "FileHelpers.h"

#include <QtTest>

using TDoubles = QList<double>;

namespace {

// Copies ADist and ATimes into the leading array slots only; slots past their lengths keep what
// the record held, so callers may pass shorter lists than ACount needs.
void Fill(TLSResult &R, const QString &ADescr, int ACount, const TDoubles &ADist, const TDoubles &ATimes, quint32 AColor, bool AActive)
{
    R.Descr = ADescr;
    R.ReflectorCount = ACount;
    for (int i = 0; i < ADist.size(); ++i)
        R.ReflectorDistances[i] = ADist[i];
    for (int i = 0; i < ATimes.size(); ++i)
        R.ReflectorTimesMs[i] = ATimes[i];
    R.Color = AColor;
    R.Active = AActive;
}

// A fresh record's colour has its alpha byte, the top eight bits, between 0xCB and 0xFE; for
// example 0xCB417800 has alpha 0xCB and passes.
bool FreshColor(quint32 AColor)
{
    const quint32 alpha = AColor >> 24;
    return alpha >= 0xCB && alpha <= 0xFE;
}

// UTF-8 byte-order mark; every saved file starts with it.
const QByteArray kBom("\xEF\xBB\xBF");

} // namespace

class TestLSResult : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshRecord();
    void recalcFinalTime();
    void assignFrom();
    void writeBytes_data();
    void writeBytes();
    void readFile_data();
    void readFile();
    void readUnderLocale_data();
    void readUnderLocale();
    void damaged_data();
    void damaged();
    void readErrors_data();
    void readErrors();
    void missingFile();
    void saveOverLongerRecord();
    void roundTrip();
    void saveCreatesFolder();
    void saveFailsWithoutParent();
    void groupFromName_data();
    void groupFromName();
    void optionalKeysBytes();
    void optionalKeysRoundTrip_data();
    void optionalKeysRoundTrip();
    void oldFile();
    void optionalKeysUnreadable();
    void assignFromOptionalKeys();
};

void TestLSResult::freshRecord()
{
    // Repeated 200 times because the fresh colour is random, so a single sample would say little
    // about its range.
    for (int i = 0; i < 200; ++i) {
        TLSResult r;
        QVERIFY(r.Descr.isEmpty());
        QCOMPARE(r.ReflectorCount, 0);
        QVERIFY(r.Active);
        QVERIFY2(FreshColor(r.Color), qPrintable(QString::number(r.Color, 16)));
        // 0xCB417800 + 857463758 is 0xFE5D53CE, so this range lies inside the alpha span
        // FreshColor accepts.
        QVERIFY(r.Color >= 0xCB417800u && r.Color < 0xCB417800u + 857463758u);
        // Whatever the random colour, its text form is the '#' hex form.
        QVERIFY(TColorText::FormatColor(r.Color).startsWith(QLatin1Char('#')));
        QCOMPARE(r.FinalTimeMs, 0.0);
        QVERIFY(!r.ChartSer);
    }
}

void TestLSResult::recalcFinalTime()
{
    TLSResult r;
    // Count 4 means three segments, so only t0..t2 (1500, 1300, -200) are summed; the fourth
    // value, 999, is ignored.
    Fill(r, QString(), 4, {}, {1500, 1300, -200, 999}, 0, true);
    r.RecalcFinalTimeMs();
    // Running sums are 1500, 2800 and 2600; a negative time lowers the total rather than being
    // refused here.
    QCOMPARE(r.FinalTimeMs, 2600.0);
    QCOMPARE(r.ReflectorFinalTimesMs[0], 1500.0);
    QCOMPARE(r.ReflectorFinalTimesMs[1], 2800.0);
    QCOMPARE(r.ReflectorFinalTimesMs[2], 2600.0);
    QCOMPARE(r.ReflectorFinalTimesMs[3], 0.0); // beyond N-2: untouched

    // With one reflector there are no segments, so the total drops to 0.
    r.ReflectorCount = 1;
    r.RecalcFinalTimeMs();
    QCOMPARE(r.FinalTimeMs, 0.0);
}

void TestLSResult::assignFrom()
{
    TLSResult src;
    // Count 3 means two segments, so the recalculated total is 100 + 200 = 300.
    Fill(src, QStringLiteral("A"), 3, {5, 6}, {100, 200}, 0xFFFF0000u, false);
    src.RecalcFinalTimeMs();
    TLSResult dst;
    dst.AssignFrom(src);
    QCOMPARE(dst.Descr, QStringLiteral("A"));
    QCOMPARE(dst.ReflectorCount, 3);
    QCOMPARE(dst.Color, 0xFFFF0000u);
    QCOMPARE(dst.FinalTimeMs, 300.0);
    QCOMPARE(dst.ReflectorDistances[1], 6.0);
    QCOMPARE(dst.ReflectorTimesMs[1], 200.0);
    QVERIFY(dst.Active);                         // not copied
    QCOMPARE(dst.ReflectorFinalTimesMs[1], 0.0); // not copied
}

void TestLSResult::writeBytes_data()
{
    QTest::addColumn<QString>("descr");
    QTest::addColumn<int>("count");
    QTest::addColumn<TDoubles>("distances");
    QTest::addColumn<TDoubles>("times");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QByteArray>("bytes");

    // The header lists Version, Descr, Active as 1 or 0, Color and ReflectorCount in that order; a
    // colour that has a name is written by name, so 0xFFFF0000 becomes Red.
    QTest::newRow("no reflectors") << "Изм_01" << 0 << TDoubles{} << TDoubles{} << 0xFFFF0000u << true
                                   << QByteArray("[Header]\r\nVersion=Korvane 2.0\r\nDescr=Изм_01\r\nActive=1\r\n"
                                                 "Color=Red\r\nReflectorCount=0\r\n\r\n");
    // One reflector has no segments, so neither data section is written even though Fill set d0
    // and t0; colour 0 is written as Null.
    QTest::newRow("one reflector") << "a" << 1 << TDoubles{7} << TDoubles{8} << 0u << false
                                   << QByteArray("[Header]\r\nVersion=Korvane 2.0\r\nDescr=a\r\nActive=0\r\n"
                                                 "Color=Null\r\nReflectorCount=1\r\n\r\n");
    // A colour with no name is written as '#' and eight hex digits.
    QTest::newRow("two reflectors") << "b" << 2 << TDoubles{5} << TDoubles{1500} << 0xCB417800u << true
                                    << QByteArray("[Header]\r\nVersion=Korvane 2.0\r\nDescr=b\r\nActive=1\r\n"
                                                  "Color=#CB417800\r\nReflectorCount=2\r\n\r\n"
                                                  "[ReflectorDistances]\r\nd0=5.000\r\n\r\n"
                                                  "[ReflectorTimes]\r\nt0=1500.000\r\n\r\n");
    // Values get exactly three decimals with rounding: 3.33333 becomes 3.333, 1200.0006 becomes
    // 1200.001 and 0.0004 becomes 0.000.
    QTest::newRow("six reflectors, negative times")
        << "Трасса 1" << 6 << TDoubles{5, 5.5, 10.125, 3.33333, 0.0004} << TDoubles{1500, -200.5, 1200.0006, 0, -0.25}
        << 0xFF00FFFFu << true
        << QByteArray("[Header]\r\nVersion=Korvane 2.0\r\nDescr=Трасса 1\r\nActive=1\r\n"
                      "Color=Aqua\r\nReflectorCount=6\r\n\r\n"
                      "[ReflectorDistances]\r\nd0=5.000\r\nd1=5.500\r\nd2=10.125\r\nd3=3.333\r\nd4=0.000\r\n\r\n"
                      "[ReflectorTimes]\r\nt0=1500.000\r\nt1=-200.500\r\nt2=1200.001\r\nt3=0.000\r\nt4=-0.250\r\n\r\n");
    {
        // Builds eleven keys per section, d0..d10 and t0..t10, so key 10 must follow key 9 and
        // index digits must not be padded.
        TDoubles d, t;
        QByteArray dist = "[ReflectorDistances]\r\n", times = "[ReflectorTimes]\r\n";
        for (int i = 0; i < 11; ++i) {
            d << i;
            t << 100 * i;
            dist += "d" + QByteArray::number(i) + "=" + QByteArray::number(i) + ".000\r\n";
            times += "t" + QByteArray::number(i) + "=" + QByteArray::number(100 * i) + ".000\r\n";
        }
        // 0x80FF0000 matches no name and is written in hex with its alpha byte.
        QTest::newRow("keys past nine") << "c" << 12 << d << t << 0x80FF0000u << true
                                        << QByteArray("[Header]\r\nVersion=Korvane 2.0\r\nDescr=c\r\nActive=1\r\n"
                                                      "Color=#80FF0000\r\nReflectorCount=12\r\n\r\n")
                + dist + "\r\n" + times + "\r\n";
    }
}

void TestLSResult::writeBytes()
{
    QFETCH(QString, descr);
    QFETCH(int, count);
    QFETCH(TDoubles, distances);
    QFETCH(TDoubles, times);
    QFETCH(quint32, color);
    QFETCH(bool, active);
    QFETCH(QByteArray, bytes);

    // The file never depends on the locale.
    for (const char *loc : {"en_US", "ru_RU"}) {
        // The locale is set only for one pass; the expected bytes are the same for both, so
        // decimals are always written with a point.
        TLocaleGuard guard{QString::fromLatin1(loc)};
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("m.strc"));
        TLSResult r;
        Fill(r, descr, count, distances, times, color, active);
        r.SaveToFile(name);
        QCOMPARE(ReadAll(name), kBom + bytes);
    }
}

void TestLSResult::readFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("descr");
    QTest::addColumn<bool>("active");
    QTest::addColumn<quint32>("color"); // 1: the random colour of a fresh record
    QTest::addColumn<int>("count");
    QTest::addColumn<TDoubles>("distances");
    QTest::addColumn<TDoubles>("times");
    QTest::addColumn<double>("finalTime");

    // head stops after Color so each row can append its own ReflectorCount and sections.
    const QByteArray head = "[Header]\r\nVersion=Korvane 2.0\r\nDescr=x\r\nActive=1\r\nColor=Red\r\n";
    // No blank lines between sections are needed for reading; the total is 1500 + 1300.25 =
    // 2800.25.
    QTest::newRow("two segments") << head + "ReflectorCount=3\r\n[ReflectorDistances]\r\nd0=5.000\r\nd1=7.5\r\n[ReflectorTimes]\r\nt0=1500\r\nt1=1300.250\r\n"
                                  << "x" << true << 0xFFFF0000u << 3 << TDoubles{5, 7.5} << TDoubles{1500, 1300.25} << 2800.25;
    // Without ReflectorCount the count is 0 and t0 is not read; with no Color key the fresh random
    // colour stays (marker 1).
    QTest::newRow("no reflector count") << QByteArray("[Header]\r\nDescr=y\r\n[ReflectorTimes]\r\nt0=5\r\n")
                                        << "y" << true << 1u << 0 << TDoubles{} << TDoubles{} << 0.0;
    // A count that is not a number is no error here: it reads as 0.
    QTest::newRow("reflector count not an integer") << head + "ReflectorCount=six\r\n[ReflectorTimes]\r\nt0=5\r\n"
                                                    << "x" << true << 0xFFFF0000u << 0 << TDoubles{} << TDoubles{} << 0.0;
    // A '$' prefix marks a hexadecimal count; $3 gives 3, so t0 and t1 are read and sum to 3.
    QTest::newRow("hexadecimal count") << head + "ReflectorCount=$3\r\n[ReflectorTimes]\r\nt0=1\r\nt1=2\r\n"
                                       << "x" << true << 0xFFFF0000u << 3 << TDoubles{0, 0} << TDoubles{1, 2} << 3.0;
    QTest::newRow("N = 1") << head + "ReflectorCount=1\r\n[ReflectorTimes]\r\nt0=5\r\n"
                           << "x" << true << 0xFFFF0000u << 1 << TDoubles{} << TDoubles{} << 0.0;
    // Count 3 reads only t0 and t1; t2=4 and t3=8 are ignored, so the total is 1 + 2 = 3.
    QTest::newRow("keys beyond N-2 ignored") << head + "ReflectorCount=3\r\n[ReflectorTimes]\r\nt0=1\r\nt1=2\r\nt2=4\r\nt3=8\r\n"
                                             << "x" << true << 0xFFFF0000u << 3 << TDoubles{0, 0} << TDoubles{1, 2} << 3.0;
    // Keys absent from the file read as 0: distances {0, 2, 0}, times {1, 0, 4}, total 5.
    QTest::newRow("missing keys are 0") << head + "ReflectorCount=4\r\n[ReflectorDistances]\r\nd1=2\r\n[ReflectorTimes]\r\nt0=1\r\nt2=4\r\n"
                                        << "x" << true << 0xFFFF0000u << 4 << TDoubles{0, 2, 0} << TDoubles{1, 0, 4} << 5.0;
    QTest::newRow("Active 0") << QByteArray("[Header]\r\nActive=0\r\nColor=Red\r\n") << "" << false << 0xFFFF0000u << 0 << TDoubles{} << TDoubles{} << 0.0;
    QTest::newRow("Active true") << QByteArray("[Header]\r\nActive=true\r\nColor=Red\r\n") << "" << true << 0xFFFF0000u << 0 << TDoubles{} << TDoubles{} << 0.0;
    // Any Active value other than 0 reads as true, including 5 and 'true'.
    QTest::newRow("Active 5") << QByteArray("[Header]\r\nActive=5\r\nColor=Red\r\n") << "" << true << 0xFFFF0000u << 0 << TDoubles{} << TDoubles{} << 0.0;
    // Colour names match in any case.
    QTest::newRow("colour keyword") << QByteArray("[Header]\r\nColor=red\r\n") << "" << true << 0xFFFF0000u << 0 << TDoubles{} << TDoubles{} << 0.0;
    QTest::newRow("colour hex, same as Red") << QByteArray("[Header]\r\nColor=#FFFF0000\r\n") << "" << true << 0xFFFF0000u << 0 << TDoubles{} << TDoubles{} << 0.0;
    QTest::newRow("colour Null") << QByteArray("[Header]\r\nColor=Null\r\n") << "" << true << 0u << 0 << TDoubles{} << TDoubles{} << 0.0;
    // A decimal colour is taken as a signed 32-bit value: -16777216 is 0xFF000000.
    QTest::newRow("colour decimal") << QByteArray("[Header]\r\nColor=-16777216\r\n") << "" << true << 0xFF000000u << 0 << TDoubles{} << TDoubles{} << 0.0;
    // The Version value is not checked.
    QTest::newRow("any version") << QByteArray("[Header]\r\nVersion=Something 9\r\nColor=Red\r\nReflectorCount=2\r\n[ReflectorTimes]\r\nt0=10\r\n")
                                 << "" << true << 0xFFFF0000u << 2 << TDoubles{0} << TDoubles{10} << 10.0;
    QTest::newRow("no header section") << QByteArray("[ReflectorTimes]\r\nt0=10\r\n") << "" << true << 1u << 0 << TDoubles{} << TDoubles{} << 0.0;
    // Text before the first section is ignored, names and keys match in any case, the comment line
    // is skipped, and the two Header blocks and two ReflectorTimes blocks merge, giving count 3
    // and times {1, 2}.
    QTest::newRow("names in any case, blanks, comments, merged")
        << QByteArray("garbage before\r\n  [header]  \r\n DESCR = Имя \r\n; Descr=comment\r\ncolor=LimeGreen\r\n"
                      "[reflectortimes]\r\nT0=1\r\n[HEADER]\r\nreflectorcount=3\r\n[ReflectorTimes]\r\nt1=2\r\n")
        << "Имя" << true << 0xFF32CD32u << 3 << TDoubles{0, 0} << TDoubles{1, 2} << 3.0;
    QTest::newRow("descr with =") << QByteArray("[Header]\r\nDescr=a=b\r\nColor=Red\r\n") << "a=b" << true << 0xFFFF0000u << 0 << TDoubles{} << TDoubles{} << 0.0;
    // 102 is the largest count accepted; 103 is refused in readErrors.
    QTest::newRow("largest count") << head + "ReflectorCount=102\r\n" << "x" << true << 0xFFFF0000u << 102 << TDoubles{} << TDoubles{} << 0.0;
}

void TestLSResult::readFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, descr);
    QFETCH(bool, active);
    QFETCH(quint32, color);
    QFETCH(int, count);
    QFETCH(TDoubles, distances);
    QFETCH(TDoubles, times);
    QFETCH(double, finalTime);

    // Every row is read both without and with the byte-order mark.
    for (const QByteArray &prefix : {QByteArray(), kBom}) {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("m.strc"));
        WriteAll(name, prefix + bytes);
        TLSResult r;
        // FinalTimeMs starts at 777 so the check below shows that loading recomputes it rather
        // than keeping the old value.
        r.FinalTimeMs = 777;
        r.LoadFromFile(name);
        QCOMPARE(r.Descr, descr);
        QCOMPARE(r.Active, active);
        if (color == 1u)
            QVERIFY(FreshColor(r.Color));
        else
            QCOMPARE(r.Color, color);
        QCOMPARE(r.ReflectorCount, count);
        for (int i = 0; i < distances.size(); ++i)
            QCOMPARE(r.ReflectorDistances[i], distances[i]);
        for (int i = 0; i < times.size(); ++i)
            QCOMPARE(r.ReflectorTimesMs[i], times[i]);
        QCOMPARE(r.FinalTimeMs, finalTime);
        // ReflectorFinalTimesMs must hold running sums of the times read, e.g. 1500 then 2800.25
        // for the first row.
        double sum = 0;
        for (int i = 0; i < times.size(); ++i) {
            sum += times[i];
            QCOMPARE(r.ReflectorFinalTimesMs[i], sum);
        }
        // Nothing past N-2 was read.
        for (int i = std::max(0, count - 1); i < TLSResult::MaxSegments; ++i)
            QCOMPARE(r.ReflectorTimesMs[i], 0.0);
    }
}

void TestLSResult::readUnderLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("distance");

    QTest::newRow("point, point locale") << "en_US" << QByteArray("5.5") << true << 5.5;
    // A comma under a point locale raises EConvertError, while a point is read under either
    // locale.
    QTest::newRow("comma, point locale") << "en_US" << QByteArray("5,5") << false << 0.0;
    QTest::newRow("point, comma locale") << "ru_RU" << QByteArray("5.5") << true << 5.5;
    // Under a comma locale the comma form is accepted as well.
    QTest::newRow("comma, comma locale") << "ru_RU" << QByteArray("5,5") << true << 5.5;
}

void TestLSResult::readUnderLocale()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, value);
    QFETCH(bool, ok);
    QFETCH(double, distance);
    TLocaleGuard guard(locale);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("m.strc"));
    // Count 2 means only d0 is read, so the value under test is the only number in the file.
    WriteAll(name, "[Header]\r\nReflectorCount=2\r\n[ReflectorDistances]\r\nd0=" + value + "\r\n");
    TLSResult r;
    if (ok) {
        r.LoadFromFile(name);
        QCOMPARE(r.ReflectorDistances[0], distance);
    } else {
        QVERIFY_THROWS_EXCEPTION(EConvertError, r.LoadFromFile(name));
    }
}

void TestLSResult::damaged_data()
{
    QTest::addColumn<QByteArray>("segments"); // the two sections of a 3-reflector run
    QTest::addColumn<QString>("reason");      // a part of the reason; empty: not damaged

    // With count 3 a complete file has d0, d1, t0 and t1; each row drops or corrupts one of them.
    const QByteArray d = "[ReflectorDistances]\r\nd0=5\r\nd1=7.5\r\n";
    const QByteArray t = "[ReflectorTimes]\r\nt0=1500\r\nt1=1300\r\n";
    QTest::newRow("complete") << d + t << QString();
    // Boundary values that still count as sound: a time of 6000000 and a distance of 0.001.
    QTest::newRow("longest allowed") << QByteArray("[ReflectorDistances]\r\nd0=1000\r\nd1=0.001\r\n"
                                                   "[ReflectorTimes]\r\nt0=6000000\r\nt1=0.001\r\n")
                                     << QString();
    QTest::newRow("cut after t0") << d + "[ReflectorTimes]\r\nt0=1500\r\n" << QStringLiteral("нет значения t1");
    QTest::newRow("no distances") << t << QStringLiteral("нет значения d0");
    // The reason quotes the offending pair as 'key = value'; a time of 0 counts as damage.
    QTest::newRow("zero time") << d + "[ReflectorTimes]\r\nt0=0\r\nt1=1300\r\n" << QStringLiteral("t0 = 0");
    QTest::newRow("negative time") << d + "[ReflectorTimes]\r\nt0=1500\r\nt1=-3\r\n" << QStringLiteral("t1 = -3");
    // Half a unit above the bound already makes the file damaged, so the bound itself is
    // inclusive.
    QTest::newRow("time beyond the longest run") << d + "[ReflectorTimes]\r\nt0=6000000.5\r\nt1=1300\r\n"
                                                 << QStringLiteral("t0 = 6000000.5");
    QTest::newRow("zero distance") << "[ReflectorDistances]\r\nd0=0\r\nd1=7.5\r\n" + t << QStringLiteral("d0 = 0");
    // A distance of 1e300 is refused as damage, as is 0 above.
    QTest::newRow("absurd distance") << "[ReflectorDistances]\r\nd0=5\r\nd1=1e300\r\n" + t << QStringLiteral("d1 = 1e300");
}

// A file that lacks a value its reflector count needs, or holds one no run
// can have, still loads, as damaged with the reason; the values it has are
// kept as read.
void TestLSResult::damaged()
{
    QFETCH(QByteArray, segments);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // Upper-case extension and Cyrillic name; FileName must keep the bare name exactly as given.
    const QString name = dir.filePath(QStringLiteral("Изм_07.STRC"));
    WriteAll(name, "[Header]\r\nDescr=x\r\nReflectorCount=3\r\n" + segments);
    TLSResult r;
    r.LoadFromFile(name);
    QCOMPARE(r.FileName, QStringLiteral("Изм_07.STRC"));
    QCOMPARE(r.ReflectorCount, 3);
    // A damaged file loads without throwing; it sets Damaged and the reason while the count stays
    // 3.
    QCOMPARE(r.Damaged, !reason.isEmpty());
    if (reason.isEmpty()) {
        QVERIFY(r.DamageReason.isEmpty());
        return;
    }
    // Every reason starts with the fixed prefix, followed by the row's specific part.
    QVERIFY2(r.DamageReason.startsWith(QStringLiteral("Файл измерения повреждён: ")), qPrintable(r.DamageReason));
    QVERIFY2(r.DamageReason.contains(reason), qPrintable(r.DamageReason));
    // A fresh load of a sound file clears the mark.
    WriteAll(name, "[Header]\r\nReflectorCount=2\r\n[ReflectorDistances]\r\nd0=5\r\n[ReflectorTimes]\r\nt0=1\r\n");
    // Loading into the same record again must reset the damage fields rather than keep them from
    // the earlier load.
    r.LoadFromFile(name);
    QVERIFY(!r.Damaged);
    QVERIFY(r.DamageReason.isEmpty());
}

void TestLSResult::readErrors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("conversion"); // else a refused file

    // A number that cannot be parsed raises EConvertError.
    QTest::newRow("bad distance") << QByteArray("[Header]\r\nDescr=kept\r\nReflectorCount=3\r\n[ReflectorDistances]\r\nd0=1\r\nd1=abc\r\n") << true;
    QTest::newRow("bad time") << QByteArray("[Header]\r\nDescr=kept\r\nReflectorCount=2\r\n[ReflectorTimes]\r\nt0=1.2.3\r\n") << true;
    QTest::newRow("bad colour") << QByteArray("[Header]\r\nDescr=kept\r\nColor=Reddish\r\n") << true;
    // A count outside 0..102 refuses the whole file with EFileError instead.
    QTest::newRow("count above 102") << QByteArray("[Header]\r\nDescr=kept\r\nReflectorCount=103\r\n") << false;
    QTest::newRow("negative count") << QByteArray("[Header]\r\nDescr=kept\r\nReflectorCount=-1\r\n") << false;
    // The hexadecimal form of the count is range-checked too.
    QTest::newRow("huge count") << QByteArray("[Header]\r\nDescr=kept\r\nReflectorCount=$7FFFFFFF\r\n") << false;
}

void TestLSResult::readErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, conversion);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Изм_07.strc"));
    WriteAll(name, bytes);
    TLSResult r;
    try {
        r.LoadFromFile(name);
        QFAIL("no error");
    } catch (const EConvertError &e) {
        QVERIFY(conversion);
        // Both error kinds must name the file with native separators.
        QVERIFY2(e.Message().contains(QDir::toNativeSeparators(name)), qPrintable(e.Message()));
    } catch (const EFileError &e) {
        QVERIFY(!conversion);
        QVERIFY2(e.Message().contains(QDir::toNativeSeparators(name)), qPrintable(e.Message()));
    }
    // What was read before the failing key stays; the arrays stay in bounds.
    QCOMPARE(r.Descr, QStringLiteral("kept"));
    QVERIFY(r.ReflectorCount >= 0 && r.ReflectorCount <= TLSResult::MaxReflectors);
}

void TestLSResult::missingFile()
{
    QTemporaryDir dir;
    TLSResult r;
    // Values set before the load show that a missing file resets the record to its fresh state,
    // without raising an error.
    r.Descr = QStringLiteral("old");
    r.ReflectorCount = 5;
    r.LoadFromFile(dir.filePath(QStringLiteral("none.strc")));
    QVERIFY(r.Descr.isEmpty());
    QCOMPARE(r.ReflectorCount, 0);
    QVERIFY(r.Active);
    QVERIFY(FreshColor(r.Color));
    QCOMPARE(r.FinalTimeMs, 0.0);
}

void TestLSResult::saveOverLongerRecord()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("m.strc"));
    // Old file with an unknown Comment key, an Extra section between the data sections, and keys
    // for six reflectors.
    WriteAll(name, "[Header]\r\nVersion=Korvane 1.0\r\nDescr=Old\r\nActive=0\r\nColor=Blue\r\nReflectorCount=6\r\nComment=kept\r\n\r\n"
                   "[ReflectorDistances]\r\nd0=1.000\r\nd1=2.000\r\nd2=3.000\r\nd3=4.000\r\nd4=5.000\r\n\r\n"
                   "[Extra]\r\nKey=Value\r\n\r\n"
                   "[ReflectorTimes]\r\nt0=100.000\r\nt1=200.000\r\nt2=300.000\r\nt3=400.000\r\nt4=500.000\r\n\r\n");
    TLSResult r;
    // Four reflectors need only d0..d2 and t0..t2.
    Fill(r, QStringLiteral("New"), 4, {10, 20, 30}, {1, 2, 3}, 0xFFFF0000u, true);
    r.SaveToFile(name);
    // The save edits the file in place: Version and the first three values of each section change,
    // while Comment, the Extra section and d3, d4, t3, t4 stay as they were.
    QCOMPARE(ReadAll(name),
             kBom + "[Header]\r\nVersion=Korvane 2.0\r\nDescr=New\r\nActive=1\r\nColor=Red\r\nReflectorCount=4\r\nComment=kept\r\n\r\n"
                    "[ReflectorDistances]\r\nd0=10.000\r\nd1=20.000\r\nd2=30.000\r\nd3=4.000\r\nd4=5.000\r\n\r\n"
                    "[Extra]\r\nKey=Value\r\n\r\n"
                    "[ReflectorTimes]\r\nt0=1.000\r\nt1=2.000\r\nt2=3.000\r\nt3=400.000\r\nt4=500.000\r\n\r\n");

    TLSResult back;
    back.LoadFromFile(name);
    QCOMPARE(back.ReflectorCount, 4);
    QCOMPARE(back.FinalTimeMs, 6.0);
    // Reading back with count 4 ignores the stale t3 and t4, so the total is 1 + 2 + 3 = 6.
    QCOMPARE(back.ReflectorTimesMs[3], 0.0);
}

void TestLSResult::roundTrip()
{
    for (const char *loc : {"en_US", "ru_RU"}) {
        TLocaleGuard guard{QString::fromLatin1(loc)};
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("Трасса.strc"));
        TLSResult r;
        TDoubles d, t;
        // Steps of 0.125 and 17.25 keep every value exact in binary and within three decimals, so
        // the text form loses nothing.
        for (int i = 0; i < TLSResult::MaxSegments; ++i) {
            d << 5.0 + i * 0.125;
            t << 1000.5 - i * 17.25;
        }
        // The description holds a comma and quotes, and the colour has alpha 0x7F, outside the
        // fresh range and matching no name.
        Fill(r, QStringLiteral("Трасса «1,5» Изм_01"), TLSResult::MaxReflectors, d, t, 0x7F00FF00u, false);
        r.SaveToFile(name);
        TLSResult back;
        back.LoadFromFile(name);
        QCOMPARE(back.Descr, r.Descr);
        QCOMPARE(back.ReflectorCount, r.ReflectorCount);
        QCOMPARE(back.Color, r.Color);
        QCOMPARE(back.Active, false);
        for (int i = 0; i < TLSResult::MaxSegments; ++i) {
            QCOMPARE(back.ReflectorDistances[i], d[i]);
            QCOMPARE(back.ReflectorTimesMs[i], t[i]);
        }
        r.RecalcFinalTimeMs();
        QCOMPARE(back.FinalTimeMs, r.FinalTimeMs);
    }
}

void TestLSResult::saveCreatesFolder()
{
    QTemporaryDir dir;
    // The file's folder does not exist yet; the save must create it.
    const QString name = dir.filePath(QStringLiteral("Сессия/m.strc"));
    TLSResult r;
    r.SaveToFile(name);
    QVERIFY(QFileInfo::exists(name));
}

void TestLSResult::saveFailsWithoutParent()
{
    QTemporaryDir dir;
    // Only the file's own folder is created, not its parents.
    const QString name = dir.filePath(QStringLiteral("a/b/m.strc"));
    TLSResult r;
    try {
        r.SaveToFile(name);
        QFAIL("no error");
    } catch (const EFileError &e) {
        // The error names the missing folder a/b rather than the file.
        QVERIFY2(e.Message().contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("a/b")))), qPrintable(e.Message()));
    }
    // A failed save creates no folders at all.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a"))));
}

void TestLSResult::groupFromName_data()
{
    QTest::addColumn<QString>("descr");
    QTest::addColumn<QString>("group");

    // The number the program appends has at least two digits and is never 0.
    QTest::newRow("base and run") << "Изм_01" << "Изм_";
    // The cases show the run number as the shortest trailing digit group of two or more digits
    // that is not all zeros: in 101 that is 01, leaving 1 in the group.
    QTest::newRow("ski numbered in the base") << "Лыжа101" << "Лыжа1";
    QTest::newRow("another ski of that kind") << "Лыжа203" << "Лыжа2";
    QTest::newRow("Ski + 12, not Ski1 + 2") << "Ski12" << "Ski";
    QTest::newRow("Ski1 + 12") << "Ski112" << "Ski1";
    // 00 is all zeros, so the run number grows to 100 and the group is the text before it.
    QTest::newRow("run 100") << "Изм_100" << "Изм_";
    QTest::newRow("run 1000") << "Изм_1000" << "Изм_";
    // In 0100 the shortest group that is not all zeros is 100, so the leading 0 stays in the
    // group.
    QTest::newRow("run 100 after a zero") << "Изм_0100" << "Изм_0";
    // With no trailing group that qualifies, the name is its own group.
    QTest::newRow("only zeros: no run number") << "A000" << "A000";
    QTest::newRow("00 alone is no run") << "A00" << "A00";
    QTest::newRow("one digit is no run number") << "Ski1" << "Ski1";
    QTest::newRow("no digits") << "Эталон" << "Эталон";
    // A name of digits only keeps itself, so the group is never empty for a name that is not.
    QTest::newRow("digits only keep the name") << "101" << "101";
    QTest::newRow("two digits only") << "01" << "01";
    // A name that does not end in a digit is its own group.
    QTest::newRow("average of a run") << "Лыжа101M" << "Лыжа101M";
    QTest::newRow("empty") << "" << "";
}

void TestLSResult::groupFromName()
{
    QFETCH(QString, descr);
    QFETCH(QString, group);
    QCOMPARE(TLSResult::GroupFromName(descr), group);
}

void TestLSResult::optionalKeysBytes()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("m.strc"));
    TLSResult r;
    // Group, Finished and Averaged are set explicitly below, so all three must be written after
    // ReflectorCount.
    Fill(r, QStringLiteral("Лыжа101"), 2, {5}, {1500}, 0xFFFF0000u, true);
    r.Group = QStringLiteral("Лыжа1");
    // Finished carries an offset of three hours, which the text must keep as +03:00.
    r.Finished = QDateTime(QDate(2026, 12, 13), QTime(10, 15, 30), Qt::OffsetFromUTC, 3 * 3600);
    r.Averaged = 3;
    r.SaveToFile(name);
    // The original keys keep their order and text; the new ones follow.
    QCOMPARE(ReadAll(name), kBom + QByteArray("[Header]\r\nVersion=Korvane 2.0\r\nDescr=Лыжа101\r\nActive=1\r\n"
                                              "Color=Red\r\nReflectorCount=2\r\nGroup=Лыжа1\r\n"
                                              "Finished=2026-12-13T10:15:30+03:00\r\nAveraged=3\r\n\r\n"
                                              "[ReflectorDistances]\r\nd0=5.000\r\n\r\n"
                                              "[ReflectorTimes]\r\nt0=1500.000\r\n\r\n"));
}

void TestLSResult::optionalKeysRoundTrip_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QDateTime>("finished");
    QTest::addColumn<int>("averaged");
    QTest::addColumn<QString>("finishedText");

    // Half-hour, negative and zero offsets are covered; UTC is written as +00:00.
    QTest::newRow("east of UTC") << "Лыжа1" << QDateTime(QDate(2026, 1, 31), QTime(9, 0, 5), Qt::OffsetFromUTC, 5 * 3600 + 1800) << 0
                                 << "2026-01-31T09:00:05+05:30";
    QTest::newRow("west of UTC") << "Ski A" << QDateTime(QDate(2026, 2, 1), QTime(23, 59, 59), Qt::OffsetFromUTC, -7 * 3600) << 2
                                 << "2026-02-01T23:59:59-07:00";
    QTest::newRow("UTC") << "x" << QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC) << 10 << "2026-03-01T00:00:00+00:00";
}

void TestLSResult::optionalKeysRoundTrip()
{
    QFETCH(QString, group);
    QFETCH(QDateTime, finished);
    QFETCH(int, averaged);
    QFETCH(QString, finishedText);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("m.strc"));
    TLSResult r;
    Fill(r, QStringLiteral("Прогон_07"), 3, {5, 6}, {1500, 1600}, 0xFFFF0000u, true);
    r.Group = group;
    r.Finished = finished;
    r.Averaged = averaged;
    r.SaveToFile(name);
    QVERIFY(ReadAll(name).contains(("Finished=" + finishedText + "\r\n").toUtf8()));

    TLSResult back;
    back.LoadFromFile(name);
    QCOMPARE(back.Group, group);
    // A Group read from the file counts as assigned, not derived.
    QVERIFY(!back.GroupDerived);
    QCOMPARE(back.Finished, finished);
    // QDateTime equality compares instants, so the offset is checked separately.
    QCOMPARE(back.Finished.offsetFromUtc(), finished.offsetFromUtc());
    QCOMPARE(back.Averaged, averaged);
    // Three reflectors give two segments: 1500 + 1600 = 3100.
    QCOMPARE(back.FinalTimeMs, 3100.0);
}

void TestLSResult::oldFile()
{
    // A measurement file as the program has always written it.
    const QByteArray old = kBom + QByteArray("[Header]\r\nVersion=Korvane 2.0\r\nDescr=Лыжа203\r\nActive=1\r\n"
                                             "Color=#CB5A1234\r\nReflectorCount=3\r\n\r\n"
                                             "[ReflectorDistances]\r\nd0=10.000\r\nd1=15.000\r\n\r\n"
                                             "[ReflectorTimes]\r\nt0=2400.000\r\nt1=3150.500\r\n\r\n");
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Лыжа203.strc"));
    WriteAll(name, old);
    TLSResult r;
    r.LoadFromFile(name);
    QCOMPARE(r.Descr, QStringLiteral("Лыжа203"));
    QCOMPARE(r.Color, 0xCB5A1234u);
    QCOMPARE(r.ReflectorCount, 3);
    // Two segments: 2400 + 3150.5 = 5550.5.
    QCOMPARE(r.FinalTimeMs, 5550.5);
    // With no Group key the group is derived from Descr as in groupFromName, and marked derived.
    QCOMPARE(r.Group, QStringLiteral("Лыжа2"));
    QVERIFY(r.GroupDerived);
    QVERIFY(!r.Finished.isValid());
    QCOMPARE(r.Averaged, 0);

    // Saved again, the file stays byte for byte what it was: a derived
    // group is not written.
    r.SaveToFile(name);
    // The derived group and the absent Finished and Averaged are not written, so the bytes match
    // exactly.
    QCOMPARE(ReadAll(name), old);

    // A rename carries a derived group along, an assigned one stays.
    r.Descr = QStringLiteral("Лыжа305");
    // RefreshDerivedGroup recomputes the group while it is marked derived: Лыжа305 gives Лыжа3.
    r.RefreshDerivedGroup();
    QCOMPARE(r.Group, QStringLiteral("Лыжа3"));
    r.Group = QStringLiteral("Синяя");
    r.GroupDerived = false;
    r.Descr = QStringLiteral("Лыжа401");
    // The group is now assigned, so the rename leaves it alone.
    r.RefreshDerivedGroup();
    QCOMPARE(r.Group, QStringLiteral("Синяя"));
}

void TestLSResult::optionalKeysUnreadable()
{
    // Unknown keys are ignored; optional values that cannot be read count
    // as missing and never make the file unreadable.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("m.strc"));
    WriteAll(name, QByteArray("[Header]\r\nDescr=Ski07\r\nColor=Red\r\nReflectorCount=2\r\nWind=3 m/s\r\n"
                              "Group=\r\nFinished=yesterday\r\nAveraged=many\r\nFuture=1\r\n"
                              "[Extra]\r\nz=1\r\n[ReflectorTimes]\r\nt0=1000\r\n"));
    TLSResult r;
    r.LoadFromFile(name);
    QCOMPARE(r.Descr, QStringLiteral("Ski07"));
    QCOMPARE(r.FinalTimeMs, 1000.0);
    // Group is empty, so it counts as missing and is derived from Ski07 as Ski.
    QCOMPARE(r.Group, QStringLiteral("Ski"));
    QVERIFY(r.GroupDerived);
    // Unreadable Finished and Averaged fall back to invalid and 0; the unknown keys Wind and
    // Future and the Extra section are ignored.
    QVERIFY(!r.Finished.isValid());
    QCOMPARE(r.Averaged, 0);

    WriteAll(name, QByteArray("[Header]\r\nDescr=Ski07\r\nReflectorCount=2\r\nAveraged=-4\r\n"));
    r.LoadFromFile(name);
    // A negative Averaged also reads as 0.
    QCOMPARE(r.Averaged, 0);
}

void TestLSResult::assignFromOptionalKeys()
{
    TLSResult src;
    src.Group = QStringLiteral("G");
    // The flags are set on the source to show that AssignFrom copies the derived marks along with
    // the values.
    src.GroupDerived = true;
    src.Finished = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    src.FinishedDerived = true;
    src.Averaged = 4;
    TLSResult dst;
    dst.AssignFrom(src);
    QCOMPARE(dst.Group, QStringLiteral("G"));
    QVERIFY(dst.GroupDerived);
    QCOMPARE(dst.Finished, src.Finished);
    QVERIFY(dst.FinishedDerived);
    QCOMPARE(dst.Averaged, 4);
}

QTEST_GUILESS_MAIN(TestLSResult)
#include "tst_LSResult.moc"
