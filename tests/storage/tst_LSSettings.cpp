/*
 * Exercises TLSSettings, an INI-backed settings object, across its construction defaults, Load,
 * Save and AssignFrom. Each test writes raw file bytes into a QTemporaryDir with WriteAll and
 * constructs TLSSettings on that path. Most tests then call StartupDefaults before Load to copy
 * the main window's pre-load state, and check either the fields or the bytes read back with
 * ReadAll. Tests that depend on the decimal separator run under TLocaleGuard. Error cases catch
 * EConvertError or EFileError and check that the message names the file and each bad key.
 */
#include "LocaleGuard.h"

#include "base/AppError.h"
#include "storage/LSUtils.h"

#include "FileHelpers.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the main window sets before the first load.
void StartupDefaults(TLSSettings &S)
{
    // Six differs from the constructor's five, so a test can tell whether Load kept the start-up
    // count or the one-time correction reset it to 5.
    S.ReflectorCount = 6;
    for (int i = 0; i < 6; ++i)
        S.ReflectorDistances[i] = 5.0;
    S.MinSamplesPerReflectorGap = 300;
    S.MinSamplesPerReflector = 1;
}

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows for the slot of the
// same name.
class TestLSSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void firstStartWithoutFile();
    void load_data();
    void load();
    void badDistance_data();
    void badDistance();
    void badDistanceWithoutCorrection();
    void saveBytes();
    void saveKeepsForeignKeys();
    void saveFolderFailure();
    void roundTrip();
    void foreignEncoding_data();
    void foreignEncoding();
    void valuesBroughtWithinLimits();
    void savedOverChangedFile();
    void assignFrom();
};

// Checks the constructor's values with no Load; the path is stored exactly as given.
void TestLSSettings::defaults()
{
    TLSSettings s(QStringLiteral("/x/Quorvel02.ini"));
    QCOMPARE(s.IniFileName, QStringLiteral("/x/Quorvel02.ini"));
    QCOMPARE(s.ReflectorCount, 5);
    for (double d : s.ReflectorDistances)
        QCOMPARE(d, 5.0);
    QCOMPARE(double(s.SamplesPerSec), 1000.0);
    QCOMPARE(s.MinSamplesPerReflector, 1);
    QCOMPARE(s.MaxWaitTimeMs, 30000);
    QCOMPARE(s.MinSamplesPerReflectorGap, 300);
    QCOMPARE(s.MaxSensorValue, 50);
    QCOMPARE(s.MinSensorValue, 1);
    QCOMPARE(s.MaxFluxValue, 9000);
    QCOMPARE(s.MinFluxValue, 1100);
    QCOMPARE(s.IpHost, QStringLiteral("192.168.0.180"));
    QCOMPARE(s.IpPort, 9750);
    QCOMPARE(s.UseVibro, false);
    QCOMPARE(s.UseSound, true);
    QVERIFY(s.SavePath.isEmpty());
    QCOMPARE(s.Autosave, false);
    QCOMPARE(s.BaseTestName, QStringLiteral("Изм_"));
    QCOMPARE(s.Fix01, false);
}

// No file exists and so no Fix01 flag is read, yet Load still applies the correction: the count
// goes from 6 to 5, MaxSensorValue from 70 to 50, and Fix01 ends true.
void TestLSSettings::firstStartWithoutFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Gorvik/Quorvel02.ini"));
    TLSSettings s(name);
    StartupDefaults(s);
    s.MaxSensorValue = 70;
    s.Load();
    QCOMPARE(s.ReflectorCount, 5); // the one-time correction
    QCOMPARE(s.ReflectorDistances[0], 5.0);
    QCOMPARE(s.MaxSensorValue, 50);
    QCOMPARE(s.MinSensorValue, 1);
    QCOMPARE(s.MinFluxValue, 1100);
    QCOMPARE(s.MaxFluxValue, 9000);
    QCOMPARE(s.IpHost, QStringLiteral("192.168.0.180"));
    QCOMPARE(s.IpPort, 9750);
    QCOMPARE(s.BaseTestName, QStringLiteral("Изм_"));
    QVERIFY(s.Fix01);
    QVERIFY(!QFileInfo::exists(name)); // loading writes nothing
}

using TDoubles = QList<double>;

// Each row holds file bytes with CRLF line ends and the fields expected after StartupDefaults and
// Load; only as many distances as a row lists are compared.
void TestLSSettings::load_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<TDoubles>("distances");
    QTest::addColumn<QList<int>>("limits"); // min sensor, max sensor, min flux, max flux
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("useSound");

    const QList<int> fixedLimits{1, 50, 1100, 9000};
    // With Fix01=1 the file's count of 8 and its limits stay; distances d0..d6 are read, and the
    // absent ones keep 5.0.
    QTest::newRow("Fix01 set keeps count and limits")
        << QByteArray("[Main]\r\nFix01=1\r\nMinSensorValue=3\r\nMaxSensorValue=40\r\nMinFluxValue=1000\r\nMaxFluxValue=8000\r\n"
                      "[Reflectors]\r\nReflectorCount=8\r\nd0=1\r\nd6=7.5\r\n")
        << 8 << TDoubles{1, 5, 5, 5, 5, 5, 7.5} << QList<int>{3, 40, 1000, 8000} << "192.168.0.180" << 9750 << true;
    // Without the flag the count and limits are corrected, yet d6=7.5 still arrives, so distances
    // are read with the file's count of 8 before the count becomes 5.
    QTest::newRow("without Fix01 corrected once")
        << QByteArray("[Main]\r\nMinSensorValue=3\r\nMaxSensorValue=40\r\nMinFluxValue=1000\r\nMaxFluxValue=8000\r\n"
                      "[Reflectors]\r\nReflectorCount=8\r\nd0=1\r\nd6=7.5\r\n")
        << 5 << TDoubles{1, 5, 5, 5, 5, 5, 7.5} << fixedLimits << "192.168.0.180" << 9750 << true;
    // Fix01=0 is treated like a missing flag.
    QTest::newRow("Fix01 0 corrected")
        << QByteArray("[Main]\r\nFix01=0\r\nMaxSensorValue=40\r\n[Reflectors]\r\nReflectorCount=5\r\n")
        << 5 << TDoubles{5, 5, 5, 5} << fixedLimits << "192.168.0.180" << 9750 << true;
    // Section and key names match in any case; "$10" is read as the port 16, and usesound=0 gives
    // false.
    QTest::newRow("names in any case")
        << QByteArray("[MAIN]\r\niphost=10.0.0.7\r\nIPPORT=$10\r\nusesound=0\r\nfix01=1\r\n[reflectors]\r\nREFLECTORCOUNT=3\r\nD0=2.5\r\nD1=3\r\n")
        << 3 << TDoubles{2.5, 3} << fixedLimits << "10.0.0.7" << 16 << false;
    // Unparseable integer and boolean texts leave the held value (count 6, port 9750, UseSound
    // true) and, unlike a bad distance, raise nothing, since load() catches no exception.
    QTest::newRow("invalid integer keeps value")
        << QByteArray("[Main]\r\nIpPort=abc\r\nUseSound=yes\r\nFix01=1\r\n[Reflectors]\r\nReflectorCount=many\r\n")
        << 6 << TDoubles{5, 5, 5, 5, 5} << fixedLimits << "192.168.0.180" << 9750 << true;
    // A count of 3 reads only d0 and d1, the first N-1 distances; d2, d3 and d9 are ignored.
    QTest::newRow("count 3 reads d0 and d1 only")
        << QByteArray("[Main]\r\nFix01=1\r\n[Reflectors]\r\nReflectorCount=3\r\nd0=1\r\nd1=2\r\nd2=3\r\nd3=4\r\nd9=10\r\n")
        << 3 << TDoubles{1, 2, 5, 5} << fixedLimits << "192.168.0.180" << 9750 << true;
    // With no reflector section and Fix01 set, StartupDefaults' count of 6 survives.
    QTest::newRow("no reflector section keeps start-up layout")
        << QByteArray("[Main]\r\nFix01=1\r\n")
        << 6 << TDoubles{5, 5, 5, 5, 5} << fixedLimits << "192.168.0.180" << 9750 << true;
    // 500 is clamped to 100; the empty distance list means only the count is checked here.
    QTest::newRow("count above the window's range clamped")
        << QByteArray("[Main]\r\nFix01=1\r\n[Reflectors]\r\nReflectorCount=500\r\nd99=9\r\nd100=8\r\n")
        << 100 << TDoubles{} << fixedLimits << "192.168.0.180" << 9750 << true;
    // The clamp to 2 leaves one distance, so d0=4 is still read.
    QTest::newRow("count 1 clamped to 2")
        << QByteArray("[Main]\r\nFix01=1\r\n[Reflectors]\r\nReflectorCount=1\r\nd0=4\r\n")
        << 2 << TDoubles{4} << fixedLimits << "192.168.0.180" << 9750 << true;
    QTest::newRow("negative count clamped to 2")
        << QByteArray("[Main]\r\nFix01=1\r\n[Reflectors]\r\nReflectorCount=-7\r\n")
        << 2 << TDoubles{5} << fixedLimits << "192.168.0.180" << 9750 << true;
    // The leading UTF-8 byte-order mark is skipped, so "[Main]" is still recognised.
    QTest::newRow("with byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Main]\r\nFix01=1\r\nIpHost=h\r\n[Reflectors]\r\nReflectorCount=4\r\n")
        << 4 << TDoubles{5, 5, 5} << fixedLimits << "h" << 9750 << true;
}

// Every row expects Fix01 true afterwards, whether it was read from the file or set by the
// correction.
void TestLSSettings::load()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(TDoubles, distances);
    QFETCH(QList<int>, limits);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, useSound);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Quorvel02.ini"));
    WriteAll(name, bytes);
    TLSSettings s(name);
    StartupDefaults(s);
    s.Load();
    QCOMPARE(s.ReflectorCount, count);
    for (int i = 0; i < distances.size(); ++i)
        QCOMPARE(s.ReflectorDistances[i], distances[i]);
    QCOMPARE(s.MinSensorValue, limits[0]);
    QCOMPARE(s.MaxSensorValue, limits[1]);
    QCOMPARE(s.MinFluxValue, limits[2]);
    QCOMPARE(s.MaxFluxValue, limits[3]);
    QCOMPARE(s.IpHost, host);
    QCOMPARE(s.IpPort, port);
    QCOMPARE(s.UseSound, useSound);
    QVERIFY(s.Fix01);
}

// "5,5" parses only under the comma locale, so d0 fails only under en_US; d2=x fails under both.
void TestLSSettings::badDistance_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("fails");

    QTest::newRow("point locale") << "en_US" << true;
    QTest::newRow("comma locale") << "ru_RU" << false;
}

void TestLSSettings::badDistance()
{
    // One unreadable value does not stop the load: every other key is read,
    // the one-time correction is judged by the file's own flag, and the
    // error is raised once, at the end, naming each bad key.
    QFETCH(QString, locale);
    QFETCH(bool, fails);
    // The guard is held for the whole test, so Load and both Saves run under the chosen locale.
    TLocaleGuard guard(locale);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Quorvel02.ini"));
    WriteAll(name, "[Main]\r\nIpHost=read.before\r\nMaxSensorValue=70\r\nBaseTestName=Лыжа_\r\nFix01=1\r\n"
                   "[Reflectors]\r\nReflectorCount=4\r\nd0=5,5\r\nd1=7.25\r\nd2=x\r\n");
    TLSSettings s(name);
    StartupDefaults(s);
    // Comma locale: Load still throws for d2, but d0 reads as 5.5 and is absent from the message.
    if (!fails) {
        try {
            s.Load();
            QFAIL("no error for d2");
        } catch (const EConvertError &e) {
            QVERIFY2(!e.Message().contains(QStringLiteral("d0")), qPrintable(e.Message()));
        }
        QCOMPARE(s.ReflectorDistances[0], 5.5);
        return;
    }
    // Point locale: the message carries the native-separator path and both bad keys.
    try {
        s.Load();
        QFAIL("no error");
    } catch (const EConvertError &e) {
        QVERIFY2(e.Message().contains(QDir::toNativeSeparators(name)), qPrintable(e.Message()));
        QVERIFY2(e.Message().contains(QStringLiteral("d0")) && e.Message().contains(QStringLiteral("d2")),
                 qPrintable(e.Message()));
    }
    QCOMPARE(s.IpHost, QStringLiteral("read.before"));
    QCOMPARE(s.ReflectorCount, 4);
    // The failed d0 keeps the 5.0 from StartupDefaults rather than being zeroed.
    QCOMPARE(s.ReflectorDistances[0], 5.0); // the value held before
    QCOMPARE(s.ReflectorDistances[1], 7.25);
    QCOMPARE(s.ReflectorDistances[2], 5.0);
    QCOMPARE(s.BaseTestName, QStringLiteral("Лыжа_"));
    QVERIFY(s.Fix01);
    // The file's Fix01=1 suppresses the correction, so 70 is not reset to 50.
    QCOMPARE(s.MaxSensorValue, 70); // no correction: the file had made it

    // Saving keeps the texts that could not be read until they get a value.
    s.Save();
    // d1 is rewritten with three decimals, while d0 and d2 keep their raw unreadable texts.
    QByteArray text = ReadAll(name);
    QVERIFY2(text.contains("d0=5,5\r\n") && text.contains("d2=x\r\n") && text.contains("d1=7.250\r\n"),
             text.constData());
    QVERIFY2(text.contains("Fix01=1\r\n") && text.contains("MaxSensorValue=70\r\n"), text.constData());
    // Once d0 holds a value it is written normally, while d2 still keeps "x".
    s.ReflectorDistances[0] = 6.5;
    s.Save();
    text = ReadAll(name);
    QVERIFY2(text.contains("d0=6.500\r\n") && text.contains("d2=x\r\n"), text.constData());
}

void TestLSSettings::badDistanceWithoutCorrection()
{
    // A file without the correction flag is corrected once, also when one
    // of its values cannot be read, and the flag is saved with it.
    TLocaleGuard guard(QStringLiteral("en_US"));
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Quorvel02.ini"));
    // No Fix01 and an unreadable d0 under en_US: Load throws, yet the count goes from 8 to 5,
    // MaxSensorValue from 70 to 50, and the flag is saved.
    WriteAll(name, "[Main]\r\nMaxSensorValue=70\r\n[Reflectors]\r\nReflectorCount=8\r\nd0=5,5\r\n");
    TLSSettings s(name);
    StartupDefaults(s);
    QVERIFY_THROWS_EXCEPTION(EConvertError, s.Load());
    QCOMPARE(s.ReflectorCount, 5);
    QCOMPARE(s.MaxSensorValue, 50);
    QVERIFY(s.Fix01);
    s.Save();
    QVERIFY(ReadAll(name).contains("Fix01=1\r\n"));
}

// Pins the exact bytes of a fresh file; Save creates the missing folders Gorvik/sub.
void TestLSSettings::saveBytes()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Gorvik/sub/Quorvel02.ini"));
    TLSSettings s(name);
    s.ReflectorCount = 4;
    s.ReflectorDistances[0] = 5.5;
    s.ReflectorDistances[1] = 10;
    s.ReflectorDistances[2] = 0.125;
    s.ReflectorDistances[3] = 99; // beyond N-2: not written
    s.SavePath = QStringLiteral("C:\\data");
    s.UseVibro = true;
    s.BaseTestName = QStringLiteral("Тест_");
    s.Fix01 = true;
    s.Save();
    // The expected layout is a UTF-8 byte-order mark, then [Main] keys in a fixed order, UseVibro
    // written as UseVibration, and booleans as 0/1. Distances have three decimals with a point
    // even under ru_RU, and a blank line ends each section.
    QCOMPARE(ReadAll(name),
             QByteArray("\xEF\xBB\xBF[Main]\r\nMinSamplesPerReflector=1\r\nMaxWaitTimeMs=30000\r\nMinSamplesPerReflectorGap=300\r\n"
                        "MaxSensorValue=50\r\nMinSensorValue=1\r\nMaxFluxValue=9000\r\nMinFluxValue=1100\r\n"
                        "SavePath=C:\\data\r\nIpHost=192.168.0.180\r\nIpPort=9750\r\nAutosave=0\r\nUseVibration=1\r\n"
                        "UseSound=1\r\nBaseTestName=Тест_\r\nFix01=1\r\n\r\n"
                        "[Reflectors]\r\nReflectorCount=4\r\nd0=5.500\r\nd1=10.000\r\nd2=0.125\r\n\r\n"));
}

// Existing sections and keys keep their place and order. Matching keys are updated in place under
// the file's spelling ([main], ipport), and new keys go after the existing ones. d7 stays even
// though it lies beyond a count of 2.
void TestLSSettings::saveKeepsForeignKeys()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Quorvel02.ini"));
    WriteAll(name, "[Other]\r\nX=1\r\n\r\n[main]\r\nWindowLeft=10\r\nipport=1\r\n\r\n[Reflectors]\r\nd7=3.000\r\n");
    TLSSettings s(name);
    s.ReflectorCount = 2;
    s.Save();
    const QByteArray bytes = ReadAll(name);
    // A byte-order mark is prepended even though the original file had none.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF[Other]\r\nX=1\r\n\r\n[main]\r\nWindowLeft=10\r\nipport=9750\r\nMinSamplesPerReflector=1\r\n"));
    QVERIFY(bytes.endsWith("[Reflectors]\r\nd7=3.000\r\nReflectorCount=2\r\nd0=5.000\r\n\r\n"));
    QCOMPARE(bytes.count("IpPort"), 0); // updated in place under its old spelling
}

// A plain file named Gorvik blocks folder creation, and Save must throw EFileError with its fixed
// message.
void TestLSSettings::saveFolderFailure()
{
    QTemporaryDir dir;
    // A file stands where a folder of the path should be.
    WriteAll(dir.filePath(QStringLiteral("Gorvik")), "x");
    TLSSettings s(dir.filePath(QStringLiteral("Gorvik/Quorvel02.ini")));
    try {
        s.Save();
        QFAIL("no error");
    } catch (const EFileError &e) {
        QCOMPARE(e.Message(), QStringLiteral("Не удалось создать папку с настройками"));
    }
}

void TestLSSettings::roundTrip()
{
    // Round-trips under both separators; 1.5 + i*0.25 is exact at three decimals (i=98 gives
    // 26.0), so equality holds after text conversion.
    for (const char *loc : {"en_US", "ru_RU"}) {
        TLocaleGuard guard{QString::fromLatin1(loc)};
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("Quorvel02.ini"));
        TLSSettings a(name);
        // 100 is the largest count the clamp allows, giving 99 distances.
        a.ReflectorCount = 100;
        for (int i = 0; i < 99; ++i)
            a.ReflectorDistances[i] = 1.5 + i * 0.25;
        a.MinSamplesPerReflector = 2;
        a.MaxWaitTimeMs = 45000;
        a.MinSamplesPerReflectorGap = 250;
        a.MaxSensorValue = 60;
        a.MinSensorValue = 2;
        a.MaxFluxValue = 8000;
        a.MinFluxValue = 1200;
        a.SavePath = QStringLiteral("путь");
        a.IpHost = QStringLiteral("10.1.1.1");
        a.IpPort = 1234;
        a.Autosave = true;
        a.UseVibro = true;
        a.UseSound = false;
        a.BaseTestName = QStringLiteral("Лыжа «А» ");
        a.Fix01 = true;
        a.Save();

        TLSSettings b(name);
        b.Load();
        QCOMPARE(b.ReflectorCount, 100);
        for (int i = 0; i < 99; ++i)
            QCOMPARE(b.ReflectorDistances[i], a.ReflectorDistances[i]);
        QCOMPARE(b.MinSamplesPerReflector, 2);
        QCOMPARE(b.MaxWaitTimeMs, 45000);
        QCOMPARE(b.MinSamplesPerReflectorGap, 250);
        QCOMPARE(b.MaxSensorValue, 60);
        QCOMPARE(b.MinSensorValue, 2);
        QCOMPARE(b.MaxFluxValue, 8000);
        QCOMPARE(b.MinFluxValue, 1200);
        QCOMPARE(b.SavePath, a.SavePath);
        QCOMPARE(b.IpHost, a.IpHost);
        QCOMPARE(b.IpPort, 1234);
        QCOMPARE(b.Autosave, true);
        QCOMPARE(b.UseVibro, true);
        QCOMPARE(b.UseSound, false);
        // A trailing blank of a value does not survive the INI format.
        QCOMPARE(b.BaseTestName, QStringLiteral("Лыжа «А»"));
        QVERIFY(b.Fix01);
    }
}

// AssignFrom copies every field except IniFileName.
void TestLSSettings::assignFrom()
{
    TLSSettings a(QStringLiteral("a.ini"));
    TLSSettings b(QStringLiteral("b.ini"));
    a.ReflectorCount = 3;
    a.ReflectorDistances[0] = 1;
    a.ReflectorDistances[1] = 2;
    a.ReflectorDistances[2] = 3;
    a.MaxWaitTimeMs = 12000;
    a.BaseTestName = QStringLiteral("X");
    a.UseSound = false;
    a.Fix01 = true;
    // With the source count of 3 only indices 0 and 1 are copied, so this 9 must survive.
    b.ReflectorDistances[2] = 9;
    b.AssignFrom(a);
    QCOMPARE(b.IniFileName, QStringLiteral("b.ini"));
    QCOMPARE(b.ReflectorCount, 3);
    QCOMPARE(b.ReflectorDistances[0], 1.0);
    QCOMPARE(b.ReflectorDistances[1], 2.0);
    QCOMPARE(b.ReflectorDistances[2], 9.0); // beyond N-2: left as it was
    QCOMPARE(b.MaxWaitTimeMs, 12000);
    QCOMPARE(b.BaseTestName, QStringLiteral("X"));
    QCOMPARE(b.UseSound, false);
    QVERIFY(b.Fix01);
}

// UTF-16 bytes are built by splitting each QChar into its low and high byte, in LE or BE order
// after the matching byte-order mark.
void TestLSSettings::foreignEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // "[Main]\r\nBaseTestName=Лыжа_\r\n" as UTF-16 with its byte-order mark.
    const QString text = QStringLiteral("[Main]\r\nBaseTestName=Лыжа_\r\n");
    QByteArray le("\xFF\xFE", 2);
    QByteArray be("\xFE\xFF", 2);
    for (QChar c : text) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("UTF-16 LE") << le;
    QTest::newRow("UTF-16 BE") << be;
    // The explicit length of 26 (8 + 13 + 3 + 2) keeps the embedded NUL and the bytes after it,
    // which the pointer-only constructor would cut off.
    QTest::newRow("NUL bytes") << QByteArray("[Main]\r\nBaseTestName=A\0B\r\n", 26);
    QTest::newRow("invalid UTF-8") << QByteArray("[Main]\r\nBaseTestName=\xC3\x28\xFF\r\n");
}

// A settings file in another encoding is reported and left as it is; the
// next save keeps it aside as "<name>.bad" and writes a new UTF-8 file
// instead of writing its text back with NUL bytes.
void TestLSSettings::foreignEncoding()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Quorvel02.ini"));
    WriteAll(name, bytes);
    TLSSettings s(name);
    StartupDefaults(s);
    try {
        s.Load();
        QFAIL("no error");
    } catch (const EConvertError &e) {
        // The message already names the ".bad" path and mentions UTF-8, although Load itself moves
        // nothing.
        QVERIFY2(e.Message().contains(QDir::toNativeSeparators(name + QStringLiteral(".bad"))), qPrintable(e.Message()));
        QVERIFY2(e.Message().contains(QStringLiteral("UTF-8")), qPrintable(e.Message()));
    }
    // Nothing was read, so the start-up name stays.
    QCOMPARE(s.BaseTestName, QStringLiteral("Изм_"));
    // Load leaves the rejected file byte-for-byte intact.
    QCOMPARE(ReadAll(name), bytes);

    s.MaxWaitTimeMs = 45000;
    s.Save();
    // Save keeps the old bytes unchanged under ".bad" and writes a new UTF-8 file at the original
    // name.
    QCOMPARE(ReadAll(name + QStringLiteral(".bad")), bytes);
    const QByteArray written = ReadAll(name);
    QVERIFY(written.startsWith("\xEF\xBB\xBF[Main]\r\n"));
    QVERIFY(!written.contains('\0'));
    // A fresh object confirms that the new file reads back without error.
    TLSSettings back(name);
    back.Load();
    QCOMPARE(back.MaxWaitTimeMs, 45000);
}

// Numbers outside the settings window's ranges are brought to the nearest
// limit, and one message names each of them with the unreadable distance.
void TestLSSettings::valuesBroughtWithinLimits()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Quorvel02.ini"));
    WriteAll(name, "[Main]\r\nFix01=1\r\nIpPort=70000\r\nMaxWaitTimeMs=-5\r\nMinSamplesPerReflector=2000\r\n"
                   "MinSamplesPerReflectorGap=5000\r\nMinSensorValue=-1\r\nMaxSensorValue=12001\r\n"
                   "MinFluxValue=2001\r\nMaxFluxValue=99999\r\n[Reflectors]\r\nReflectorCount=3\r\nd0=abc\r\nd1=6\r\n");
    TLSSettings s(name);
    StartupDefaults(s);
    QString message;
    try {
        // Load throws because of d0, yet clamping of the other keys still happens.
        s.Load();
    } catch (const EConvertError &e) {
        message = e.Message();
    }
    // 70000 goes to 65535, -5 to 0, 5000 to 1000, -1 to 0, 12001 to 12000, 2001 to 2000 and 99999
    // to 20000; 2000 samples per reflector is in range and is kept.
    QCOMPARE(s.IpPort, 65535);
    QCOMPARE(s.MaxWaitTimeMs, 0);
    QCOMPARE(s.MinSamplesPerReflector, 2000);
    QCOMPARE(s.MinSamplesPerReflectorGap, 1000);
    QCOMPARE(s.MinSensorValue, 0);
    QCOMPARE(s.MaxSensorValue, 12000);
    QCOMPARE(s.MinFluxValue, 2000);
    QCOMPARE(s.MaxFluxValue, 20000);
    QCOMPARE(s.ReflectorDistances[1], 6.0);
    QVERIFY2(message.startsWith(QStringLiteral("Ошибка в файле настроек \"%1\"").arg(QDir::toNativeSeparators(name))),
             qPrintable(message));
    for (const char *key : {"d0", "IpPort", "MaxWaitTimeMs", "MinSamplesPerReflectorGap", "MinSensorValue",
                            "MaxSensorValue", "MinFluxValue", "MaxFluxValue"})
        QVERIFY2(message.contains(QStringLiteral("ключ %1:").arg(QLatin1String(key))), key);
    // The trailing colon separates this key from MinSamplesPerReflectorGap, which must be named.
    QVERIFY2(!message.contains(QStringLiteral("MinSamplesPerReflector:")), qPrintable(message));
}

// Two windows on one settings file: a save of one over a file the other
// changed meanwhile writes only what it changed itself.
void TestLSSettings::savedOverChangedFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Quorvel02.ini"));
    {
        TLSSettings first(name);
        StartupDefaults(first);
        first.Save();
    }
    TLSSettings a(name);
    StartupDefaults(a);
    a.Load();
    TLSSettings b(name);
    StartupDefaults(b);
    b.Load();

    b.BaseTestName = QStringLiteral("Лыжа_");
    b.ReflectorDistances[2] = 7.5;
    // b saves first; a then saves over a file changed since its own Load. a must write only
    // MaxWaitTimeMs and keep b's name and distance.
    b.Save();
    a.MaxWaitTimeMs = 45000;
    a.Save();

    TLSSettings back(name);
    StartupDefaults(back);
    back.Load();
    QCOMPARE(back.BaseTestName, QStringLiteral("Лыжа_"));
    QCOMPARE(back.ReflectorDistances[2], 7.5);
    QCOMPARE(back.MaxWaitTimeMs, 45000);

    // Unchanged on disk since its own save: every key is written as usual.
    a.BaseTestName = QStringLiteral("Прогон_");
    // a's file now matches its last save, so every key is written, and its new name replaces b's.
    a.Save();
    back.Load();
    QCOMPARE(back.BaseTestName, QStringLiteral("Прогон_"));
}

// The test class is declared in this .cpp with Q_OBJECT, so the moc output is included below it.
QTEST_GUILESS_MAIN(TestLSSettings)
#include "tst_LSSettings.moc"
