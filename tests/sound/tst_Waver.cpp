/*
 * Tests TWaver and TUtilSound where no sound server can be reached, since the environment points
 * the sound client at a socket that does not exist. Each slot builds its own TWaver, so no state
 * carries between cases. The cases cover the pure wave-format arithmetic, default and stored
 * settings, and device lists that come back empty. They also check that every way of opening a
 * device raises EAppError and leaves both directions closed, and that closing is harmless when
 * nothing was opened.
 */
#include "base/AppError.h"
#include "sound/UtilSound.h"
#include "sound/Waver.h"
#include "base/SystemClock.h"

#include <QtTest>

#include <array>

// The wave output on a machine without a sound server (the test's
// environment points the sound client at a socket that does not exist).
// Playing for real is tst_SoundOutput's part.
class TestWaver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waveFormat_data();
    void waveFormat();
    void defaults();
    void formatChangesAreKept();
    void noOutputDeviceListsNothing();
    void noInputDeviceListsNothing();
    void openFailsWithoutDevice_data();
    void openFailsWithoutDevice();
    void closeWhenNeverOpened();
    void doRecWithoutInput();
    void noDeviceMeansNoWorker();
};

// Rows for waveFormat: blockAlign is whole bytes per sample times channels, and avgBytes is rate
// times blockAlign. For example, 16 bit stereo gives 2 × 2 = 4 and 44100 × 4 = 176400, while 12
// bits rounds down to 1 byte per sample.
void TestWaver::waveFormat_data()
{
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<quint16>("bits");
    QTest::addColumn<quint16>("channels");
    QTest::addColumn<quint16>("blockAlign");
    QTest::addColumn<quint32>("avgBytes");
    QTest::newRow("8 bit mono") << 9600u << quint16(8) << quint16(1) << quint16(1) << 9600u;
    QTest::newRow("16 bit stereo") << 44100u << quint16(16) << quint16(2) << quint16(4) << 176400u;
    QTest::newRow("16 bit mono") << 11025u << quint16(16) << quint16(1) << quint16(2) << 22050u;
    QTest::newRow("12 bit mono truncates") << 8000u << quint16(12) << quint16(1) << quint16(1) << 8000u;
}

void TestWaver::waveFormat()
{
    QFETCH(quint32, rate);
    QFETCH(quint16, bits);
    QFETCH(quint16, channels);
    QFETCH(quint16, blockAlign);
    QFETCH(quint32, avgBytes);
    // WaveFormat is static, so the arithmetic is checked without opening any device.
    const TWaveFormatEx f = TWaver::WaveFormat(rate, bits, channels);
    QCOMPARE(f.wFormatTag, quint16(1));
    QCOMPARE(f.nChannels, channels);
    QCOMPARE(f.nSamplesPerSec, rate);
    QCOMPARE(f.wBitsPerSample, bits);
    QCOMPARE(f.nBlockAlign, blockAlign);
    QCOMPARE(f.nAvgBytesPerSec, avgBytes);
    QCOMPARE(f.cbSize, quint16(0));
}

void TestWaver::defaults()
{
    TWaver w;
    QCOMPARE(w.SamplesPerSec(), 11025u);
    QCOMPARE(w.BitsPerSample(), quint16(8));
    QCOMPARE(w.nChannels(), quint16(1));
    QCOMPARE(w.DeviceId(), TWaver::WAVE_MAPPER);
    QVERIFY(!w.OutOpened());
    QVERIFY(!w.InOpened());
    QVERIFY(w.Finished());
    QVERIFY(w.Finished2());
    // Before SetOutLR is called, the volume reads as -1.
    QCOMPARE(w.OutVolume(), qint32(-1));
    QCOMPARE(w.GetPlayPos(), 0);
    QCOMPARE(w.GetRecPos(), 0);
}

void TestWaver::formatChangesAreKept()
{
    TWaver w;
    w.SetSamplesPerSec(9600);
    w.SetBitsPerSample(16);
    w.SetnChannels(2);
    w.SetDeviceId(3);
    w.SetOutLR(0x1000, 0x2000);
    QCOMPARE(w.SamplesPerSec(), 9600u);
    QCOMPARE(w.BitsPerSample(), quint16(16));
    QCOMPARE(w.nChannels(), quint16(2));
    QCOMPARE(w.DeviceId(), 3u);
    // SetOutLR(0x1000, 0x2000) reads back as 0x20001000, with the second value in the high 16 bits
    // and the first in the low 16.
    QCOMPARE(w.OutVolume(), qint32(0x20001000));
}

void TestWaver::noOutputDeviceListsNothing()
{
    TWaver w;
    // The list starts non-empty, so an empty result shows the call clears it rather than only
    // failing to add to it.
    QStringList list{"stale line"};
    QVERIFY(!w.GetWaveOutDevices(list));
    QVERIFY(list.isEmpty());
}

void TestWaver::noInputDeviceListsNothing()
{
    TWaver w;
    QStringList list{"stale line"};
    QVERIFY(!w.GetWaveInDevices(list));
    QVERIFY(list.isEmpty());
}

void TestWaver::openFailsWithoutDevice_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("OutOpen") << "OutOpen";
    QTest::newRow("Play opens first") << "Play";
    QTest::newRow("InOpen") << "InOpen";
    QTest::newRow("Rec opens first") << "Rec";
    QTest::newRow("SetRecBuff opens first") << "SetRecBuff";
}

// Play, Rec and SetRecBuff are expected to open their device first, so each of them fails with the
// same message that OutOpen and InOpen raise.
void TestWaver::openFailsWithoutDevice()
{
    QFETCH(QString, operation);
    TWaver w;
    std::array<quint8, 64> buffer{};
    try {
        if (operation == "OutOpen")
            w.OutOpen();
        else if (operation == "Play")
            w.Play(buffer.data(), buffer.size(), 0);
        else if (operation == "InOpen")
            w.InOpen();
        else if (operation == "Rec")
            w.Rec(buffer.data(), buffer.size());
        else
            w.SetRecBuff(buffer.data(), buffer.size());
        // Reached only if the call returned without throwing.
        QFAIL("no error raised");
    } catch (const EAppError &e) {
        QCOMPARE(e.Message(), QStringLiteral("Устройство не открывается"));
    }
    // A failed open must leave neither direction open, and closing afterwards must not throw.
    QVERIFY(!w.OutOpened());
    QVERIFY(!w.InOpened());
    w.OutClose();
    w.InClose();
}

void TestWaver::closeWhenNeverOpened()
{
    TWaver w;
    w.OutClose();
    QVERIFY(!w.OutOpened());
    w.InClose();
    QVERIFY(!w.InOpened());
    // RecReset must also be harmless on an input that was never opened.
    w.RecReset();
}

void TestWaver::doRecWithoutInput()
{
    TWaver w;
    try {
        w.DoRec();
        QFAIL("no error raised");
    } catch (const EAppError &e) {
        // Recording with no open input raises the general sound error, not the device-open
        // message.
        QCOMPARE(e.Message(), QStringLiteral("Ошибка при работе со звуком"));
    }
}

void TestWaver::noDeviceMeansNoWorker()
{
    TUtilSound sound(CreateWaver, TSystemClock::Instance(), nullptr);
    QVERIFY(!sound.HasWaveOutDevice());
    // With no output device, PlayTone returns without starting a sound-card thread or creating the
    // shared waver.
    sound.PlayTone(800, 100, TToneOutput::toSoundCard, TWavGenMode::wgmPWM, true);
    QVERIFY(!sound.SoundCardThread());
    QVERIFY(!sound.GlobalWaver());
}

QTEST_GUILESS_MAIN(TestWaver)
#include "tst_Waver.moc"
