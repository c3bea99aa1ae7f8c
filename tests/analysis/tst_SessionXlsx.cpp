// The workbook read back by a second reader: Python's zipfile and XML
// parser, which know nothing of the writer.
#include "FileHelpers.h"
#include "LocaleGuard.h"

#include "analysis/SessionCsv.h"
#include "analysis/SessionXlsx.h"
#include "base/AppError.h"
#include "storage/LSResult.h"
#include "storage/SessionConditions.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Two runs over segments of 10 m and 15 m. By hand: A_01 4.0 + 6.0 =
// 10.0 s at 2.5 m/s on both; B_01 4.1 + 6.3 = 10.4 s at 10 / 4.1 = 2.439
// and 15 / 6.3 = 2.381 m/s.
TResultList Session()
{
    TResultList list;
    const std::pair<const char *, std::pair<double, double>> runs[] = {{"A_01", {4000, 6000}},
                                                                        {"=B_01", {4100, 6300}}};
    for (const auto &[name, ms] : runs) {
        auto r = std::make_unique<TLSResult>();
        r->Descr = QString::fromUtf8(name);
        r->ReflectorCount = 3;
        r->ReflectorDistances[0] = 10.0;
        r->ReflectorDistances[1] = 15.0;
        r->ReflectorTimesMs[0] = ms.first;
        r->ReflectorTimesMs[1] = ms.second;
        r->RecalcFinalTimeMs();
        list.push_back(std::move(r));
    }
    return list;
}

// Every cell of the first sheet as "<ref> <n|s> <value>", one per line.
const char *kReader = R"(
import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
shared = [''.join(t.text or '' for t in si.iter('{%s}t' % ns['m']))
          for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns)]
for c in ET.fromstring(z.read('xl/worksheets/sheet1.xml')).iter('{%s}c' % ns['m']):
    v = c.find('m:v', ns)
    if c.get('t') == 's':
        out = c.get('r') + ' s ' + shared[int(v.text)]
    elif c.get('t') is None:
        out = c.get('r') + ' n ' + repr(float(v.text))
    else:
        out = c.get('r') + ' ' + c.get('t') + ' ' + (v.text if v is not None else '')
    sys.stdout.buffer.write((out + '\n').encode('utf-8'))
)";

} // namespace

class TestSessionXlsx : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbersAreNumbers_data();
    void numbersAreNumbers();
    void unwritableFolderSaysWhy();
};

void TestSessionXlsx::numbersAreNumbers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("comma") << "ru_RU";
    QTest::newRow("point") << "en_US";
}

void TestSessionXlsx::numbersAreNumbers()
{
    QFETCH(QString, locale);
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    TLocaleGuard guard(locale);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Трасса.xlsx"));
    TSessionConditions conditions;
    SessionXlsx::Write(file, SessionCsv::Table(QStringLiteral("Трасса"), conditions, Session()));

    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kReader), file});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.readAllStandardError(), QByteArray());
    QCOMPARE(p.exitCode(), 0);
    const QStringList cells = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));

    // The header rows are texts; each run's row holds its name, group,
    // "shown" as texts and then its times and speeds as numbers.
    QVERIFY2(cells.contains(QStringLiteral("A1 s Сессия")), qPrintable(cells.join(QLatin1Char('|'))));
    QVERIFY(cells.contains(QStringLiteral("B1 s Трасса")));
    const qsizetype first = cells.indexOf(QStringLiteral("A4 s A_01"));
    QVERIFY2(first >= 0, qPrintable(cells.join(QLatin1Char('|'))));
    const QStringList expected = {
        QStringLiteral("A4 s A_01"), QStringLiteral("B4 s A_"),  QStringLiteral("C4 s да"),
        QStringLiteral("D4 n 10.0"), QStringLiteral("E4 n 4.0"), QStringLiteral("F4 n 6.0"),
        QStringLiteral("G4 n 4.0"),  QStringLiteral("H4 n 10.0"), QStringLiteral("I4 n 2.5"),
        QStringLiteral("J4 n 2.5"),
        // A name that reads like a formula stays the text it is.
        QStringLiteral("A5 s =B_01"), QStringLiteral("B5 s =B_"), QStringLiteral("C5 s да"),
        QStringLiteral("D5 n 10.4"), QStringLiteral("E5 n 4.1"), QStringLiteral("F5 n 6.3"),
        QStringLiteral("G5 n 4.1"),  QStringLiteral("H5 n 10.4"), QStringLiteral("I5 n 2.439"),
        QStringLiteral("J5 n 2.381")};
    QCOMPARE(cells.mid(first, expected.size()), expected);
    // Places and counts of the summary are whole numbers.
    QVERIFY(cells.contains(QStringLiteral("B8 n 1.0")));
    QVERIFY(cells.contains(QStringLiteral("C8 n 1.0")));
}

void TestSessionXlsx::unwritableFolderSaysWhy()
{
    const QString file = QStringLiteral("/proc/no-such-folder/t.xlsx");
    QString message;
    try {
        SessionXlsx::Write(file, SessionCsv::Table(QStringLiteral("s"), TSessionConditions(), Session()));
    } catch (const EFileError &e) {
        message = e.Message();
    }
    QVERIFY2(message.startsWith(QStringLiteral("Не удалось записать файл \"%1\": ").arg(file)), qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("Unknown error")), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestSessionXlsx)
#include "tst_SessionXlsx.moc"
