// The bytes of a small session's CSV text under a "." and a "," locale.
#include "LocaleGuard.h"

#include "analysis/SessionCsv.h"
#include "storage/LSResult.h"
#include "storage/SessionConditions.h"

#include <QtTest>

namespace {

// Two skis with two shown runs each, segments of 10 m and 15 m, and a
// hidden run with only the first segment. Worked out by hand: A_ mean
// 10.1, B_ mean 10.5 (the hidden 3.0 s run aside), s = 0.1414 both, B_
// behind 0.4 s = 3.96 %; t = 0.4 / 0.1414 = 2.828 with 2 degrees of
// freedom, p = 1 - t/sqrt(t² + 2) = 0.105573. Per segment A_ 4.1 and 6.0,
// B_ 4.2 and 6.3.
TResultList Session()
{
    // One run as the test builds it: its name, its segment times in milliseconds, and whether it
    // is shown.
    struct TRun
    {
        const char *name;
        QList<double> ms;
        bool active;
    };
    // B_03 is hidden and timed over the first segment only, so its row in the expected text has
    // empty cells for segment 2, split 2 and speed 2.
    const TRun runs[] = {{"A_01", {4000, 6000}, true},
                         {"B_01", {4100, 6300}, true},
                         {"A_02", {4200, 6000}, true},
                         {"B_02", {4300, 6300}, true},
                         {"B_03", {3000}, false}};
    TResultList list;
    for (const TRun &run : runs) {
        auto r = std::make_unique<TLSResult>();
        r->Descr = QString::fromUtf8(run.name);
        // The count is one more than the number of segment times, so the two-segment runs get 3
        // and B_03 gets 2.
        r->ReflectorCount = int(run.ms.size()) + 1;
        // Both distances are set even for B_03, which has one time, so its first speed is 10 /
        // 3.000 = 3.333 m/s and its second speed cell stays empty.
        r->ReflectorDistances[0] = 10.0;
        r->ReflectorDistances[1] = 15.0;
        for (qsizetype i = 0; i < run.ms.size(); ++i)
            r->ReflectorTimesMs[std::size_t(i)] = run.ms[i];
        // Called after every segment time is set. The expected text shows A_01 at 10.000 s, which
        // is 4.000 + 6.000, and its second split at the same 10.000.
        r->RecalcFinalTimeMs();
        // Set after the recalculation. A false value shows as "нет" in the run table, and B_03's
        // 3.0 s stays out of B_'s mean and best.
        r->Active = run.active;
        list.push_back(std::move(r));
    }
    return list;
}

// The note holds the field separator and double quotes, so the CSV must quote the field and double
// each inner quote. The temperature -5.5 shows which decimal mark the locale chose.
TSessionConditions Conditions()
{
    TSessionConditions c;
    c.Date = QDate(2026, 1, 15);
    c.AirTemperature = -5.5;
    c.Note = QStringLiteral("Ветер; снег \"мокрый\"");
    return c;
}

// The UTF-8 byte order mark that Build puts before the text; the other tests drop these three
// bytes with mid(3) before splitting lines.
QByteArray Bom()
{
    return QByteArray("\xEF\xBB\xBF", 3);
}

} // namespace

class TestSessionCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytes_data();
    void bytes();
    void emptySession();
    void formulaTextStaysText_data();
    void formulaTextStaysText();
    void chosenSeparators_data();
    void chosenSeparators();
    void localeFormat_data();
    void localeFormat();
};

// The two rows differ only in the decimal mark of numbers; ';' separates fields under both. The
// session name "Трасса 1.5" keeps its point under ru_RU because it is text, not a number.
void TestSessionCsv::bytes_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("point") << "en_US"
                           << QStringLiteral(
                                  "Сессия;Трасса 1.5\r\n"
                                  "Дата;2026-01-15\r\n"
                                  "Температура воздуха, °C;-5.5\r\n"
                                  "Примечание;\"Ветер; снег \"\"мокрый\"\"\"\r\n"
                                  "\r\n"
                                  "Заезд;Лыжи;Показан;Время, с;Участок 1, с;Участок 2, с;Отсечка 1, с;Отсечка 2, с;"
                                  "Скорость 1, м/с;Скорость 2, м/с\r\n"
                                  "A_01;A_;да;10.000;4.000;6.000;4.000;10.000;2.500;2.500\r\n"
                                  "B_01;B_;да;10.400;4.100;6.300;4.100;10.400;2.439;2.381\r\n"
                                  "A_02;A_;да;10.200;4.200;6.000;4.200;10.200;2.381;2.500\r\n"
                                  "B_02;B_;да;10.600;4.300;6.300;4.300;10.600;2.326;2.381\r\n"
                                  "B_03;B_;нет;3.000;3.000;;3.000;;3.333;\r\n"
                                  "\r\n"
                                  "Лыжи;Место;Заездов;Среднее, с;СКО, с;Лучший, с;Лучший заезд;Отставание, с;"
                                  "Отставание, %;p;Участок 1: среднее, с;Участок 2: среднее, с;"
                                  "Участок 1: отставание, с;Участок 2: отставание, с\r\n"
                                  "A_;1;2;10.100;0.141;10.000;A_01;0.000;0.00;;4.100;6.000;0.000;0.000\r\n"
                                  "B_;2;2;10.500;0.141;10.400;B_01;0.400;3.96;0.105573;4.200;6.300;0.100;0.300\r\n");
    QTest::newRow("comma") << "ru_RU"
                           << QStringLiteral(
                                  "Сессия;Трасса 1.5\r\n"
                                  "Дата;2026-01-15\r\n"
                                  "Температура воздуха, °C;-5,5\r\n"
                                  "Примечание;\"Ветер; снег \"\"мокрый\"\"\"\r\n"
                                  "\r\n"
                                  "Заезд;Лыжи;Показан;Время, с;Участок 1, с;Участок 2, с;Отсечка 1, с;Отсечка 2, с;"
                                  "Скорость 1, м/с;Скорость 2, м/с\r\n"
                                  "A_01;A_;да;10,000;4,000;6,000;4,000;10,000;2,500;2,500\r\n"
                                  "B_01;B_;да;10,400;4,100;6,300;4,100;10,400;2,439;2,381\r\n"
                                  "A_02;A_;да;10,200;4,200;6,000;4,200;10,200;2,381;2,500\r\n"
                                  "B_02;B_;да;10,600;4,300;6,300;4,300;10,600;2,326;2,381\r\n"
                                  "B_03;B_;нет;3,000;3,000;;3,000;;3,333;\r\n"
                                  "\r\n"
                                  "Лыжи;Место;Заездов;Среднее, с;СКО, с;Лучший, с;Лучший заезд;Отставание, с;"
                                  "Отставание, %;p;Участок 1: среднее, с;Участок 2: среднее, с;"
                                  "Участок 1: отставание, с;Участок 2: отставание, с\r\n"
                                  "A_;1;2;10,100;0,141;10,000;A_01;0,000;0,00;;4,100;6,000;0,000;0,000\r\n"
                                  "B_;2;2;10,500;0,141;10,400;B_01;0,400;3,96;0,105573;4,200;6,300;0,100;0,300\r\n");
}

void TestSessionCsv::bytes()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    // The guard is built before Build, so the text is produced under this row's locale.
    TLocaleGuard guard(locale);
    const QByteArray csv = SessionCsv::Build(QStringLiteral("Трасса 1.5"), Conditions(), Session());
    const QByteArray expected = Bom() + text.toUtf8();
    // The lines are compared only on a mismatch, so a failure names the first differing row;
    // QCOMPARE returns on failure. The count check and the final byte compare then catch an extra
    // row or a wrong byte order mark.
    if (csv != expected) {
        // Line by line, so a failure names the row.
        const QStringList got = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
        const QStringList want = text.split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i)
            QCOMPARE(got[i], want[i]);
        QCOMPARE(got.size(), want.size());
        QCOMPARE(csv, expected);
    }
}

// With no runs the run header stops at "Время, с" and the summary header stops at "p", with no
// segment columns. Default conditions add no date, temperature or note rows.
void TestSessionCsv::emptySession()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    const QByteArray csv = SessionCsv::Build(QStringLiteral(" пробелы "), TSessionConditions(), TResultList());
    // The name's leading and trailing blanks make the writer quote it, so " пробелы " keeps its
    // spaces when read back.
    QCOMPARE(csv, Bom() + QStringLiteral("Сессия;\" пробелы \"\r\n\r\nЗаезд;Лыжи;Показан;Время, с\r\n\r\n"
                                         "Лыжи;Место;Заездов;Среднее, с;СКО, с;Лучший, с;Лучший заезд;"
                                         "Отставание, с;Отставание, %;p\r\n")
                              .toUtf8());
}

void TestSessionCsv::formulaTextStaysText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cell");
    // The inner double quotes force quoting, so the apostrophe goes inside the outer quotes and
    // each inner quote is doubled.
    QTest::newRow("formula") << "=HYPERLINK(\"x\")" << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("plus") << "+1" << "'+1";
    QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
    // A leading minus followed by an expression gets the apostrophe, while a bare negative number,
    // even with a comma decimal under ru_RU, stays as written.
    QTest::newRow("minus expression") << "-2+3" << "'-2+3";
    QTest::newRow("negative number") << "-5" << "-5";
    QTest::newRow("negative decimal") << "-5,5" << "-5,5";
    QTest::newRow("plain name") << "Изм_01" << "Изм_01";
}

// A name read from a copied session reaches a spreadsheet as text, never as
// a formula it would run.
void TestSessionCsv::formulaTextStaysText()
{
    QFETCH(QString, name);
    QFETCH(QString, cell);
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TResultList list;
    auto r = std::make_unique<TLSResult>();
    r->Descr = name;
    // A count of 2 gives one segment of 10 m timed at 4000 ms.
    r->ReflectorCount = 2;
    r->ReflectorDistances[0] = 10.0;
    r->ReflectorTimesMs[0] = 4000.0;
    r->RecalcFinalTimeMs();
    list.push_back(std::move(r));
    const QStringList lines = QString::fromUtf8(SessionCsv::Build(name, TSessionConditions(), list).mid(3))
                                  .split(QStringLiteral("\r\n"));
    QCOMPARE(lines.first(), QStringLiteral("Сессия;") + cell);
    // The run's name is the first field of its row, so it must be escaped the same way as the
    // session name.
    QVERIFY2(lines[3].startsWith(cell + QLatin1Char(';')), qPrintable(lines[3]));
}

// The separators chosen in the save dialog hold whatever the locale; a
// field that holds the field separator is quoted, numbers too.
void TestSessionCsv::chosenSeparators_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QChar>("field");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<QString>("runLine");
    QTest::addColumn<QString>("hiddenLine");

    // Chosen separators override the locale: ru_RU would otherwise give ';' and ','.
    QTest::newRow("comma and point under ru")
        << "ru_RU" << QChar(u',') << QChar(u'.') << "A_01,A_,да,10.000,4.000,6.000,4.000,10.000,2.500,2.500"
        << "B_03,B_,нет,3.000,3.000,,3.000,,3.333,";
    QTest::newRow("tab and comma under en")
        << "en_US" << QChar(u'\t') << QChar(u',')
        << "A_01\tA_\tда\t10,000\t4,000\t6,000\t4,000\t10,000\t2,500\t2,500"
        << "B_03\tB_\tнет\t3,000\t3,000\t\t3,000\t\t3,333\t";
    // Each number now holds the field separator and is quoted; empty cells stay bare, as in the
    // hidden line ",,".
    QTest::newRow("comma for both") << "en_US" << QChar(u',') << QChar(u',')
                                    << "A_01,A_,да,\"10,000\",\"4,000\",\"6,000\",\"4,000\",\"10,000\",\"2,500\",\"2,500\""
                                    << "B_03,B_,нет,\"3,000\",\"3,000\",,\"3,000\",,\"3,333\",";
}

void TestSessionCsv::chosenSeparators()
{
    QFETCH(QString, locale);
    QFETCH(QChar, field);
    QFETCH(QChar, decimal);
    QFETCH(QString, runLine);
    QFETCH(QString, hiddenLine);
    TLocaleGuard guard(locale);
    // The fourth argument is the format, given as field separator and then decimal mark.
    const QByteArray csv = SessionCsv::Build(QStringLiteral("s"), Conditions(), Session(), {field, decimal});
    QVERIFY(csv.startsWith(Bom()));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    // The row may sit anywhere in the output; on failure the message prints every line.
    QVERIFY2(lines.contains(runLine), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(lines.contains(hiddenLine), qPrintable(lines.join(QLatin1Char('\n'))));
}

void TestSessionCsv::localeFormat_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QChar>("field");
    QTest::addColumn<QChar>("decimal");

    // A locale that writes a comma decimal gets ';' between fields, and the point locales, C among
    // them, get ','.
    QTest::newRow("ru") << "ru_RU" << QChar(u';') << QChar(u',');
    QTest::newRow("de") << "de_DE" << QChar(u';') << QChar(u',');
    QTest::newRow("en") << "en_US" << QChar(u',') << QChar(u'.');
    QTest::newRow("C") << "C" << QChar(u',') << QChar(u'.');
}

// What a spreadsheet under the locale splits and reads as numbers.
void TestSessionCsv::localeFormat()
{
    QFETCH(QString, locale);
    QFETCH(QChar, field);
    QFETCH(QChar, decimal);
    // ForLocale is checked on its own, without building any CSV text.
    const SessionCsv::TFormat f = SessionCsv::TFormat::ForLocale(QLocale(locale));
    QCOMPARE(f.Field, field);
    QCOMPARE(f.Decimal, decimal);
}

QTEST_GUILESS_MAIN(TestSessionCsv)
#include "tst_SessionCsv.moc"
