/*
 * Checks how TDeviceLineInterpreter turns device text into sink calls and debug-log lines. Each
 * test builds a TRig, in which a fake log and a recording sink are handed to the interpreter, then
 * passes a text to OnBTData and compares what each of them recorded. The table rows also pin the
 * parsing rules: separators, zero fields, the nine-character button match, error lines, the stop
 * after a notice, and the decimal point under two locales. The last test sends notifications
 * through a TPacketJoiner, which splits the stream into texts at its end tag before the
 * interpreter sees them.
 */
#include "LocaleGuard.h"

#include "device/DeviceLineInterpreter.h"
#include "base/IDebugLog.h"
#include "device/IDeviceLineSink.h"
#include "device/PacketJoiner.h"

#include <QtTest>

namespace {

// Stores the lines in order and counts calls to Clear, so a test can see both whether the log was
// emptied and what was added after that.
class TFakeDebugLog final : public IDebugLog
{
public:
    int LineCount() const override { return int(lines.size()); }
    void Clear() override
    {
        lines.clear();
        ++clears;
    }
    void Append(const QString &ALine) override { lines.append(ALine); }

    QStringList lines;
    int clears = 0;
};

// Records what the lines say: each reading as "time/flux" (also in
// `readings`), each press of the device's button as "button" and each error
// line as "error <line>", in order.
class TRecordingSink final : public IDeviceLineSink
{
public:
    // QString::arg prints the doubles in their shortest form, so time 100 and flux 2 give "100/2".
    // The rows show that the first and third fields of a data line arrive here.
    void OnSensorData(double ADeviceTime, double AFluxValue) override
    {
        readings.append(QStringLiteral("%1/%2").arg(ADeviceTime).arg(AFluxValue));
        events.append(readings.last());
    }
    void OnDeviceButton() override { events.append(QStringLiteral("button")); }
    void OnDeviceError(const QString &ALine) override { events.append(QStringLiteral("error ") + ALine); }

    // The events other than readings.
    QStringList Notices() const
    {
        QStringList list;
        for (const QString &e : events)
            if (!readings.contains(e))
                list.append(e);
        return list;
    }

    QStringList readings;
    QStringList events;
};

// Members are built in declaration order, so log and sink exist before the interpreter that is
// given them.
struct TRig
{
    TFakeDebugLog log;
    TRecordingSink sink;
    TDeviceLineInterpreter interpreter{log, sink};
};

} // namespace

class TestDeviceLineInterpreter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
    void deviceErrorMessage();
    void debugLogHoldsAtMostTwentyLinesBeforeAdding();
    void joinedNotificationsReachTheSink_data();
    void joinedNotificationsReachTheSink();
};

void TestDeviceLineInterpreter::lines_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("readings");
    // What else reaches the sink, after the readings: "button" for a press
    // of the device's button, "error <line>" for an error line.
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QStringList>("logged");

    // en_US reads a point as the decimal mark and ru_RU does not, so "12.5" parses under the first
    // and becomes 0 under the second.
    const QString en = QStringLiteral("en_US");
    const QString ru = QStringLiteral("ru_RU");

    QTest::newRow("data line")
        << en << "100,1,2" << QStringList{"100/2"} << QStringList{} << QStringList{"100,1,2"};
    QTest::newRow("two data lines")
        << en << "100,1,2\r\n200,1,2" << QStringList{"100/2", "200/2"} << QStringList{} << QStringList{"100,1,2", "200,1,2"};
    QTest::newRow("device button, then a data line")
        << en << "#CMD:BTN1\r\n100,1,2" << QStringList{} << QStringList{"button"} << QStringList{"#CMD:BTN1"};
    QTest::newRow("device button alone")
        << en << "#CMD:BTN1" << QStringList{} << QStringList{"button"} << QStringList{"#CMD:BTN1"};
    // "#CMD:BTN1" is nine characters long. Only that prefix is compared, so "#CMD:BTN10" counts as
    // a press while "#CMD:BTN2" and the eight-character "#CMD:BTN" do not.
    QTest::newRow("BTN10 is the button: nine characters compared")
        << en << "#CMD:BTN10" << QStringList{} << QStringList{"button"} << QStringList{"#CMD:BTN10"};
    QTest::newRow("BTN2 is not the button")
        << en << "#CMD:BTN2" << QStringList{} << QStringList{} << QStringList{"#CMD:BTN2"};
    QTest::newRow("short of nine characters")
        << en << "#CMD:BTN" << QStringList{} << QStringList{} << QStringList{"#CMD:BTN"};
    QTest::newRow("error alone")
        << en << "#ERR:" << QStringList{} << QStringList{"error #ERR:"} << QStringList{"#ERR:"};
    QTest::newRow("error with text, then a data line")
        << en << "#ERR: Low battery, 10%\r\n100,1,2" << QStringList{} << QStringList{"error #ERR: Low battery, 10%"} << QStringList{"#ERR: Low battery, 10%"};
    QTest::newRow("#ERR without colon is a notice")
        << en << "#ERR" << QStringList{} << QStringList{} << QStringList{"#ERR"};
    // The data line after the notice is neither read nor logged: processing stops at the first
    // line that is neither data, button nor error.
    QTest::newRow("notice is only logged, and ends the text")
        << en << "#STATE idle\r\n100,1,2" << QStringList{} << QStringList{} << QStringList{"#STATE idle"};
    QTest::newRow("data line before a notice is processed")
        << en << "100,1,2\r\n#CMD:BTN1\r\n200,1,2" << QStringList{"100/2"} << QStringList{"button"} << QStringList{"100,1,2", "#CMD:BTN1"};
    QTest::newRow("point decimal under a point locale")
        << en << "12.5,1,2" << QStringList{"12.5/2"} << QStringList{} << QStringList{"12.5,1,2"};
    QTest::newRow("point decimal under a comma locale: first field 0")
        << ru << "12.5,1,2" << QStringList{} << QStringList{} << QStringList{"12.5,1,2"};
    QTest::newRow("second field zero")
        << en << "100,0,2" << QStringList{} << QStringList{} << QStringList{"100,0,2"};
    QTest::newRow("first field zero")
        << en << "0,1,2" << QStringList{} << QStringList{} << QStringList{"0,1,2"};
    QTest::newRow("third field zero")
        << en << "100,1,0" << QStringList{} << QStringList{} << QStringList{"100,1,0"};
    QTest::newRow("two fields")
        << en << "100,1" << QStringList{} << QStringList{} << QStringList{"100,1"};
    QTest::newRow("four fields")
        << en << "100,1,2,3" << QStringList{} << QStringList{} << QStringList{"100,1,2,3"};
    QTest::newRow("letters count as zero")
        << en << "abc,1,2" << QStringList{} << QStringList{} << QStringList{"abc,1,2"};
    QTest::newRow("empty field counts as zero")
        << en << "100,,2" << QStringList{} << QStringList{} << QStringList{"100,,2"};
    // The rejected line is still logged, but the valid line after it is dropped.
    QTest::newRow("a rejected line ends the text")
        << en << "100,1,2\r\n100,0,2\r\n300,1,2" << QStringList{"100/2"} << QStringList{} << QStringList{"100,1,2", "100,0,2"};
    QTest::newRow("wrong count ends the text")
        << en << "100,1\r\n200,1,2" << QStringList{} << QStringList{} << QStringList{"100,1"};
    QTest::newRow("empty line ends the text")
        << en << "100,1,2\r\n\r\n200,1,2" << QStringList{"100/2"} << QStringList{} << QStringList{"100,1,2", ""};
    QTest::newRow("empty text")
        << en << "" << QStringList{} << QStringList{} << QStringList{};
    // Blanks and double quotes separate fields just as commas do.
    QTest::newRow("blanks separate fields")
        << en << "100 1 2" << QStringList{"100/2"} << QStringList{} << QStringList{"100 1 2"};
    QTest::newRow("quoted fields")
        << en << "\"100\",\"1\",\"2\"" << QStringList{"100/2"} << QStringList{} << QStringList{"\"100\",\"1\",\"2\""};
    // Only a value of exactly zero rejects a line, so negative readings pass.
    QTest::newRow("negative numbers are not zero")
        << en << "-5,1,-7" << QStringList{"-5/-7"} << QStringList{} << QStringList{"-5,1,-7"};
    QTest::newRow("CR and LF alone split lines")
        << en << "1,1,1\r2,2,2\n3,3,3" << QStringList{"1/1", "2/2", "3/3"} << QStringList{} << QStringList{"1,1,1", "2,2,2", "3,3,3"};
}

void TestDeviceLineInterpreter::lines()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QStringList, readings);
    QFETCH(QStringList, notices);
    QFETCH(QStringList, logged);

    // The row's locale governs how numbers are read for the rest of this test.
    TLocaleGuard guard(locale);
    TRig rig;
    rig.interpreter.OnBTData(text);

    QCOMPARE(rig.sink.readings, readings);
    // A notice ends the text: nothing reaches the sink after it.
    QCOMPARE(rig.sink.events, readings + notices);
    QCOMPARE(rig.log.lines, logged);
}

void TestDeviceLineInterpreter::deviceErrorMessage()
{
    // What the run controller shows for an error line.
    QCOMPARE(TDeviceLineInterpreter::DeviceErrorMessage(QStringLiteral("#ERR:")),
             QStringLiteral("Ошибка откатчика: \r\n#ERR:"));
    QCOMPARE(TDeviceLineInterpreter::DeviceErrorMessage(QStringLiteral("#ERR: Low battery, 10%")),
             QStringLiteral("Ошибка откатчика: \r\n#ERR: Low battery, 10%"));
}

// Worked trace for the block below. The log is cleared only when it already holds more than 20
// lines at the moment a new line arrives.
void TestDeviceLineInterpreter::debugLogHoldsAtMostTwentyLinesBeforeAdding()
{
    TRig rig;
    for (int i = 0; i < 20; ++i)
        rig.log.Append(QStringLiteral("old %1").arg(i));
    // 20 lines are not more than 20: the line is added.
    rig.interpreter.OnBTData(QStringLiteral("#A"));
    // The sink plays no part in this count: "#A" is a notice, so only the log changes.
    QCOMPARE(rig.log.LineCount(), 21);
    QCOMPARE(rig.log.clears, 0);
    // 21 are: the log is cleared first.
    rig.interpreter.OnBTData(QStringLiteral("#B"));
    QCOMPARE(rig.log.lines, QStringList{"#B"});
    QCOMPARE(rig.log.clears, 1);

    // The rule holds line by line within one text.
    TRig many;
    QString text;
    // Each line ends with CRLF, including the last. The trailing terminator adds no empty line:
    // the log ends with "23,1,1" and there are 23 readings.
    for (int i = 1; i <= 23; ++i)
        text += QStringLiteral("%1,1,1\r\n").arg(i);
    many.interpreter.OnBTData(text);
    QCOMPARE(many.sink.readings.size(), 23);
    QCOMPARE(many.log.clears, 1);
    QCOMPARE(many.log.lines, (QStringList{"22,1,1", "23,1,1"}));
}

void TestDeviceLineInterpreter::joinedNotificationsReachTheSink_data()
{
    QTest::addColumn<QList<QByteArray>>("notifications");
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<bool>("button");

    // The joiner holds "123,4" until the end tag arrives, then delivers "123,45,678" as one text.
    // Its first and third fields give 123/678.
    QTest::newRow("two notifications, one data line") << QList<QByteArray>{"123,4", "5,678\r\n"}
                                                      << QStringList{"123/678"} << false;
    QTest::newRow("one notification, two data lines") << QList<QByteArray>{"100,1,2\r\n200,1,2\r\n"}
                                                      << QStringList{"100/2", "200/2"} << false;
    // Both lines come in one text and the button line ends it, so the data line is lost. The next
    // row splits them into two deliveries, and then the reading survives.
    QTest::newRow("button, then a data line in one notification")
        << QList<QByteArray>{"#CMD:BTN1\r\n100,1,2\r\n"} << QStringList{} << true;
    QTest::newRow("button and data line in two deliveries")
        << QList<QByteArray>{"#CMD:BTN1\r\n", "100,1,2\r\n"} << QStringList{"100/2"} << true;
}

void TestDeviceLineInterpreter::joinedNotificationsReachTheSink()
{
    QFETCH(QList<QByteArray>, notifications);
    QFETCH(QStringList, readings);
    QFETCH(bool, button);

    // Fixing the locale stops these rows from depending on the machine's decimal mark.
    TLocaleGuard guard(QStringLiteral("en_US"));
    TRig rig;
    TPacketJoiner joiner;
    joiner.SetRxCommandEndTag(QStringLiteral("\r\n"));
    // The lambda captures rig by reference, so every text the joiner delivers goes straight to
    // this rig's interpreter.
    joiner.SetOnBTValue([&rig](const QString &AValue) { rig.interpreter.OnBTData(AValue); });
    for (const QByteArray &n : std::as_const(notifications))
        joiner.AppendReceivedText(n);
    QCOMPARE(rig.sink.readings, readings);
    // Only whether a press occurred is checked here; readings are compared in full above.
    QCOMPARE(rig.sink.events.contains(QStringLiteral("button")), button);
}

QTEST_GUILESS_MAIN(TestDeviceLineInterpreter)
#include "tst_DeviceLineInterpreter.moc"
