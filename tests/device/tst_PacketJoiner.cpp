/*
 * Checks how TPacketJoiner builds texts from notification byte chunks and hands each finished text
 * to its value callback. TRig gives a joiner an end tag and records every delivered value. Each
 * test feeds chunks through AppendReceivedText, then compares the delivered list with
 * CurrentPacket, the text still waiting for its tag. The cases cover tags and UTF-8 characters cut
 * between chunks, trimming, the empty tag, and ClearCurrentPacket. They also cover the
 * MaxPendingChars cap, past which the joiner drops text up to the next end tag.
 */
#include "device/PacketJoiner.h"

#include <QtTest>

namespace {

// A joiner with the program's end tag that records its deliveries.
struct TRig
{
    // The default tag is CR LF, the two-character tag the rows below cut and send alone; an empty
    // QString turns joining off, as emptyTagDeliversEveryValue shows.
    explicit TRig(const QString &ATag = QStringLiteral("\r\n"))
    {
        joiner.SetRxCommandEndTag(ATag);
        // The callback captures this, so a TRig must stay where it was built; copying or moving it
        // would leave the joiner calling into the old object.
        joiner.SetOnBTValue([this](const QString &AValue) { delivered.append(AValue); });
    }
    // Each list element stands for one notification and becomes a separate append, so the cuts in
    // the list are exactly the cuts the joiner sees.
    void Receive(const QList<QByteArray> &ANotifications)
    {
        for (const QByteArray &n : ANotifications)
            joiner.AppendReceivedText(n);
    }

    TPacketJoiner joiner;
    QStringList delivered;
};

} // namespace

class TestPacketJoiner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void joining_data();
    void joining();
    void emptyTagDeliversEveryValue();
    void clearForgetsPendingText();
    void overlongTextIsDropped();
    void overlongTextEndTagCutBetweenNotifications();
    void clearEndsDiscarding();
    void pendingTextStaysBounded();
};

// Each row lists the notifications, the texts delivered in order and the text left pending.
// Several lines ended in one notification come out as one value: the inner CR LF is kept and only
// the trailing tag is removed. A lone CR or LF is not the tag and stays pending.
void TestPacketJoiner::joining_data()
{
    QTest::addColumn<QList<QByteArray>>("notifications");
    QTest::addColumn<QStringList>("delivered");
    QTest::addColumn<QString>("pending");

    QTest::newRow("two notifications, one data line")
        << QList<QByteArray>{"123,4", "5,678\r\n"} << QStringList{"123,45,678"} << "";
    QTest::newRow("one notification, two lines")
        << QList<QByteArray>{"100,1,2\r\n200,1,2\r\n"} << QStringList{"100,1,2\r\n200,1,2"} << "";
    QTest::newRow("line not ended yet") << QList<QByteArray>{"100,1,2"} << QStringList{} << "100,1,2";
    QTest::newRow("ends in the middle of the next line")
        << QList<QByteArray>{"100,1,2\r\n200,"} << QStringList{} << "100,1,2\r\n200,";
    QTest::newRow("end tag cut between notifications")
        << QList<QByteArray>{"100,1,2\r", "\n"} << QStringList{"100,1,2"} << "";
    QTest::newRow("CR alone does not end the text") << QList<QByteArray>{"100,1,2\r"} << QStringList{} << "100,1,2\r";
    QTest::newRow("LF alone does not end the text") << QList<QByteArray>{"100,1,2\n"} << QStringList{} << "100,1,2\n";
    // The leading tab, space and byte 0x01, and the trailing space and byte 0x02, are all trimmed
    // from the delivered value.
    QTest::newRow("trimmed of blanks and control characters")
        << QList<QByteArray>{QByteArray("\t \x01", 3) + "100,1,2 \x02\r\n"} << QStringList{"100,1,2"} << "";
    // The explicit length 10 keeps the embedded NUL bytes, which a plain C string literal would
    // cut off at the first one.
    QTest::newRow("NUL bytes at the ends are trimmed")
        << QList<QByteArray>{QByteArray("\0#ERR:x\0\r\n", 10)} << QStringList{"#ERR:x"} << "";
    // An end tag with nothing before it still delivers one value, the empty string.
    QTest::newRow("end tag alone delivers an empty text")
        << QList<QByteArray>{"\r\n"} << QStringList{""} << "";
    QTest::newRow("successive lines") << QList<QByteArray>{"1,1,1\r\n", "2,2,2\r\n"} << QStringList{"1,1,1", "2,2,2"}
                                      << "";
    QTest::newRow("Cyrillic") << QList<QByteArray>{QStringLiteral("#ERR: Датчик\r\n").toUtf8()}
                              << QStringList{QStringLiteral("#ERR: Датчик")} << "";
    // The two bytes are one UTF-8 letter; the joiner must hold the first byte until the second
    // arrives instead of decoding it alone.
    QTest::newRow("character cut between notifications")
        << QList<QByteArray>{"#ERR: \xD0", "\x94\r\n"} << QStringList{QStringLiteral("#ERR: Д")} << "";
}

void TestPacketJoiner::joining()
{
    QFETCH(QList<QByteArray>, notifications);
    QFETCH(QStringList, delivered);
    QFETCH(QString, pending);
    // A fresh rig for each row, so no pending text or delivery carries over from an earlier row.
    TRig rig;
    rig.Receive(notifications);
    QCOMPARE(rig.delivered, delivered);
    QCOMPARE(rig.joiner.CurrentPacket(), pending);
}

void TestPacketJoiner::emptyTagDeliversEveryValue()
{
    TRig rig{QString()};
    // With an empty tag each notification is delivered at once and trimmed: the leading space and
    // the trailing CR LF go, and nothing stays pending.
    rig.Receive({" 123,4", "5,678\r\n"});
    QCOMPARE(rig.delivered, (QStringList{"123,4", "5,678"}));
    QVERIFY(rig.joiner.CurrentPacket().isEmpty());
}

void TestPacketJoiner::clearForgetsPendingText()
{
    TRig rig;
    // The pending text ends in the first byte of a two-byte character, so clearing must drop that
    // held byte as well as the text.
    rig.Receive({"999,9", "#ERR: \xD0"});
    rig.joiner.ClearCurrentPacket();
    QVERIFY(rig.joiner.CurrentPacket().isEmpty());
    // The cut character is forgotten too.
    rig.Receive({"100,1,2\r\n"});
    QCOMPARE(rig.delivered, QStringList{"100,1,2"});
}

void TestPacketJoiner::overlongTextIsDropped()
{
    TRig rig;
    // 70 chunks of 1000 bytes with no tag give 70000 characters, enough to pass MaxPendingChars,
    // as the Discarding check confirms; nothing is delivered.
    const QByteArray chunk(1000, 'x');
    for (int i = 0; i < 70; ++i)
        rig.joiner.AppendReceivedText(chunk);
    QVERIFY(rig.joiner.Discarding());
    QVERIFY(rig.delivered.isEmpty());
    // The end of the overlong text is dropped with it; the line after it
    // in the same notification is the device's next text.
    rig.Receive({"xxxx\r\n100,", "1,2\r\n"});
    QCOMPARE(rig.delivered, QStringList{"100,1,2"});
    // Discarding ends at the first end tag, so the text after it is joined normally across
    // notifications.
    QVERIFY(!rig.joiner.Discarding());
    rig.Receive({"200,1,2\r\n"});
    QCOMPARE(rig.delivered, (QStringList{"100,1,2", "200,1,2"}));
}

void TestPacketJoiner::overlongTextEndTagCutBetweenNotifications()
{
    TRig rig;
    rig.joiner.AppendReceivedText(QByteArray(TPacketJoiner::MaxPendingChars + 10, 'x'));
    QVERIFY(rig.joiner.Discarding());
    // The overlong text's tag arrives as CR in one notification and LF in the next; the joiner
    // must still find it while discarding, so "yyy" is dropped and only "300,1,2" is delivered.
    rig.Receive({"yyy\r", "\n300,1,2\r\n"});
    QCOMPARE(rig.delivered, QStringList{"300,1,2"});
}

void TestPacketJoiner::clearEndsDiscarding()
{
    TRig rig;
    rig.joiner.AppendReceivedText(QByteArray(TPacketJoiner::MaxPendingChars + 10, 'x'));
    QVERIFY(rig.joiner.Discarding());
    // A run start or a reconnection resets the joiner: the first line after
    // it is a reflector line of the new run and must not be dropped as the
    // rest of the overlong text.
    rig.joiner.ClearCurrentPacket();
    QVERIFY(!rig.joiner.Discarding());
    rig.Receive({"100,1,2\r\n", "200,1,2\r\n"});
    QCOMPARE(rig.delivered, (QStringList{"100,1,2", "200,1,2"}));
}

void TestPacketJoiner::pendingTextStaysBounded()
{
    TRig rig;
    const QByteArray chunk(20, '7');
    for (int i = 0; i < 10000; ++i) {
        rig.joiner.AppendReceivedText(chunk);
        // The bound allows one chunk beyond the cap, the most that a single append can add before
        // the joiner drops the text.
        QVERIFY(rig.joiner.CurrentPacket().size() <= TPacketJoiner::MaxPendingChars + chunk.size());
    }
    // Exactly at the cap the text is still a candidate line.
    TRig atCap;
    // A text of exactly MaxPendingChars characters is not yet overlong: the cap is inclusive, and
    // the tag then delivers the text whole.
    atCap.joiner.AppendReceivedText(QByteArray(TPacketJoiner::MaxPendingChars, '5'));
    QVERIFY(!atCap.joiner.Discarding());
    atCap.Receive({"\r\n"});
    QCOMPARE(atCap.delivered.size(), 1);
    QCOMPARE(atCap.delivered[0].size(), TPacketJoiner::MaxPendingChars);
}

QTEST_GUILESS_MAIN(TestPacketJoiner)
#include "tst_PacketJoiner.moc"
