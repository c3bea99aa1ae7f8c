#include "FileHelpers.h"
#include "FileSizeLimit.h"

#include "base/AppError.h"
#include "storage/LSResult.h"
#include "storage/LSUtils.h"
#include "storage/SessionConditions.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Two versions of one file, both written by the program: a save of either
// over the other gives exactly that version's bytes (same keys, new values).
struct TVersions
{
    std::function<void(const QString &AFileName, int AVersion)> Save;
    // Reads the file as the program does; the version it holds, or -1.
    std::function<int(const QString &AFileName)> Load;
};

void FillMeasurement(TLSResult &R, int AVersion)
{
    R.Descr = AVersion == 0 ? QStringLiteral("Изм_01") : QStringLiteral("Изм_01 повтор");
    R.Active = AVersion == 0;
    R.Color = AVersion == 0 ? 0xFFFF0000u : 0xCC123456u;
    R.ReflectorCount = 12;
    for (int i = 0; i < 11; ++i) {
        R.ReflectorDistances[i] = 5.0 + i;
        R.ReflectorTimesMs[i] = AVersion == 0 ? 1000.0 + i : 2000.5 + 3 * i;
    }
}

TVersions MeasurementVersions()
{
    TVersions v;
    v.Save = [](const QString &AFileName, int AVersion) {
        TLSResult r;
        FillMeasurement(r, AVersion);
        r.SaveToFile(AFileName);
    };
    v.Load = [](const QString &AFileName) {
        TLSResult r;
        r.LoadFromFile(AFileName);
        for (int version = 0; version < 2; ++version) {
            TLSResult expected;
            FillMeasurement(expected, version);
            bool same = r.Descr == expected.Descr && r.Active == expected.Active && r.Color == expected.Color
                        && r.ReflectorCount == expected.ReflectorCount;
            for (int i = 0; same && i < 11; ++i)
                same = r.ReflectorDistances[i] == expected.ReflectorDistances[i]
                       && r.ReflectorTimesMs[i] == expected.ReflectorTimesMs[i];
            if (same)
                return version;
        }
        return -1;
    };
    return v;
}

void FillSettings(TLSSettings &S, int AVersion)
{
    S.ReflectorCount = 8;
    for (int i = 0; i < 7; ++i)
        S.ReflectorDistances[i] = AVersion == 0 ? 5.0 : 7.25 + i;
    S.MaxWaitTimeMs = AVersion == 0 ? 30000 : 45000;
    S.BaseTestName = AVersion == 0 ? QStringLiteral("Изм_") : QStringLiteral("Прогон_");
    S.IpHost = AVersion == 0 ? QStringLiteral("192.168.0.180") : QStringLiteral("10.0.0.7");
    S.UseSound = AVersion == 0;
    S.Fix01 = true;
}

TVersions SettingsVersions()
{
    TVersions v;
    v.Save = [](const QString &AFileName, int AVersion) {
        TLSSettings s(AFileName);
        FillSettings(s, AVersion);
        s.Save();
    };
    v.Load = [](const QString &AFileName) {
        TLSSettings s(AFileName);
        s.Load();
        for (int version = 0; version < 2; ++version) {
            TLSSettings expected(AFileName);
            FillSettings(expected, version);
            bool same = s.ReflectorCount == expected.ReflectorCount && s.MaxWaitTimeMs == expected.MaxWaitTimeMs
                        && s.BaseTestName == expected.BaseTestName && s.IpHost == expected.IpHost
                        && s.UseSound == expected.UseSound && s.Fix01 == expected.Fix01;
            for (int i = 0; same && i < 7; ++i)
                same = s.ReflectorDistances[i] == expected.ReflectorDistances[i];
            if (same)
                return version;
        }
        return -1;
    };
    return v;
}

TSessionConditions Conditions(int AVersion)
{
    TSessionConditions c;
    c.Date = AVersion == 0 ? QDate(2026, 1, 15) : QDate(2026, 2, 3);
    c.AirTemperature = AVersion == 0 ? -5.5 : -12.25;
    c.Humidity = AVersion == 0 ? 80.0 : 64.5;
    c.Track = AVersion == 0 ? QStringLiteral("Северная") : QStringLiteral("Стадион, прямой спуск");
    c.Note = AVersion == 0 ? QStringLiteral("ветер") : QStringLiteral("снег шёл весь день");
    return c;
}

TVersions ConditionsVersions()
{
    TVersions v;
    v.Save = [](const QString &AFileName, int AVersion) { Conditions(AVersion).Save(AFileName); };
    v.Load = [](const QString &AFileName) {
        const TSessionConditions c = TSessionConditions::Load(AFileName);
        for (int version = 0; version < 2; ++version)
            if (c == Conditions(version))
                return version;
        return -1;
    };
    return v;
}

// Files of the folder other than AFileName: what a save left behind.
QStringList Leftovers(const QString &AFileName)
{
    const QFileInfo info(AFileName);
    QStringList names = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(info.fileName());
    return names;
}

// Files of the folder that a reader looking for AFileName's extension would
// take for files of its kind (a session loads every "*.strc").
QStringList SameKind(const QString &AFileName)
{
    const QFileInfo info(AFileName);
    return info.dir().entryList({QStringLiteral("*.") + info.suffix()}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestInterruptedSaves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedSaves_data();
    void killedSaves();
    void fullDisk_data();
    void fullDisk();
};

Q_DECLARE_METATYPE(TVersions)

void TestInterruptedSaves::killedSaves_data()
{
    QTest::addColumn<TVersions>("versions");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("measurement") << MeasurementVersions() << QStringLiteral("Сессия/Изм_01.strc");
    QTest::newRow("settings") << SettingsVersions() << QStringLiteral("Gorvik/Quorvel02.ini");
    QTest::newRow("conditions") << ConditionsVersions() << QStringLiteral("Сессия/session.ini");
}

// A child process saves the file again and again, alternating between two
// versions, and is killed at a random moment; the file must then hold one
// of the two versions, complete, whatever the moment was.
void TestInterruptedSaves::killedSaves()
{
    QFETCH(TVersions, versions);
    QFETCH(QString, fileName);

    constexpr int kKills = 300;
    constexpr int kLongestWaitUs = 3000;
    bool ok = false;
    quint32 seed = qEnvironmentVariable("QUORVEL_KILL_SEED").toUInt(&ok);
    if (!ok)
        seed = QRandomGenerator::global()->generate();
    qInfo("random seed %u (QUORVEL_KILL_SEED repeats it)", seed);
    QRandomGenerator random(seed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(fileName);
    QVERIFY(QDir().mkpath(QFileInfo(name).absolutePath()));
    versions.Save(name, 1);
    const QByteArray second = ReadAll(name);
    versions.Save(name, 0);
    const QByteArray first = ReadAll(name);
    QVERIFY(first != second);

    int found[2] = {0, 0};
    for (int round = 0; round < kKills; ++round) {
        int ready[2];
        QVERIFY(pipe(ready) == 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            close(ready[0]);
            try {
                versions.Save(name, 1);
                (void)!write(ready[1], "s", 1);
                for (int version = 0;; version = 1 - version)
                    versions.Save(name, version);
            } catch (...) {
            }
            _exit(3);
        }
        close(ready[1]);
        char started = 0;
        const bool saving = read(ready[0], &started, 1) == 1;
        close(ready[0]);
        usleep(random.bounded(kLongestWaitUs));
        kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(saving, "the child failed before its first save");
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the child stopped saving by itself");

        const QByteArray bytes = ReadAll(name);
        QVERIFY2(bytes == first || bytes == second,
                 qPrintable(QStringLiteral("kill %1: the file holds neither version:\n%2").arg(round).arg(QString::fromUtf8(bytes))));
        const int version = versions.Load(name);
        QCOMPARE(version, bytes == first ? 0 : 1);
        ++found[version];
    }
    qInfo("%d kills: the file held the first version %d times, the second %d times", kKills, found[0], found[1]);
    // A kill between two saves and one during a save look alike from outside;
    // both versions turning up shows the kills fell across the saves.
    QVERIFY(found[0] > 0 && found[1] > 0);
    // A kill between the naming of the new file and its renaming leaves it
    // behind under a temporary name, which no reader takes for its own.
    qInfo("files left under temporary names: %lld", qlonglong(Leftovers(name).size()));
    QCOMPARE(SameKind(name), QStringList({QFileInfo(name).fileName()}));
}

void TestInterruptedSaves::fullDisk_data()
{
    killedSaves_data();
}

// A save that the disk cannot take fails with an error that names the
// file, and the file keeps its old content.
void TestInterruptedSaves::fullDisk()
{
    QFETCH(TVersions, versions);
    QFETCH(QString, fileName);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(fileName);
    QVERIFY(QDir().mkpath(QFileInfo(name).absolutePath()));
    versions.Save(name, 0);
    const QByteArray old = ReadAll(name);
    QVERIFY(old.size() > 64);

    QString message;
    {
        TFileSizeLimit full(64);
        QVERIFY(full.Active());
        try {
            versions.Save(name, 1);
        } catch (const EFileError &e) {
            message = e.Message();
        }
    }
    QVERIFY2(message.contains(QDir::toNativeSeparators(name)), qPrintable(message));
    QCOMPARE(ReadAll(name), old);
    QCOMPARE(versions.Load(name), 0);
    QCOMPARE(Leftovers(name), QStringList());

    // Once there is room again the save goes through.
    versions.Save(name, 1);
    QCOMPARE(versions.Load(name), 1);
}

QTEST_GUILESS_MAIN(TestInterruptedSaves)
#include "tst_InterruptedSaves.moc"
