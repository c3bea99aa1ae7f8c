// The INI document, the measurement file reader and the settings file reader
// on arbitrary bytes.
//
// Invariants, each checked on every input (a broken one aborts):
// 1. The document is stable: the text written from a parsed document parses
//    into a document that writes the same text again.
// 2. A measurement read from the bytes stays within its limits: 0 to 102
//    reflectors, finite segment values, and cumulative times that are the
//    running sums of the segment times.
// 3. That measurement, saved into the same document (as a save over the
//    file does) and read back from the written text, is equal to what the
//    file keeps of it: its name, flag, colour and count exactly, its segment
//    lengths and times at three decimals. A second save writes the same bytes.
// 4. The settings read from the bytes likewise: within their limits (2 to
//    100 reflectors, the one-time correction made), and equal after a save
//    into the same document and a fresh load; a second save writes the same
//    bytes.
// 5. A reader that refuses the bytes does so with the program's own error,
//    whose message names the file.
// 6. Size: an input that begins with the byte 0xFF is grown before it is
//    read: the rest is repeated until the text reaches (second byte + 1)
//    times 4 KiB, up to 1 MiB, the largest file the program reads. The
//    document stays stable at every size, and the run's time limit catches
//    a reader that is not linear in the length of the text.
// Half of the inputs (by the parity of their size) are read under a locale
// whose decimal separator is a comma.

#include "FuzzCheck.h"

#include "base/AppError.h"
#include "storage/IniDocument.h"
#include "storage/LSResult.h"
#include "storage/LSUtils.h"
#include "storage/SmallFile.h"
#include "storage/ValueText.h"

#include <QByteArray>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

const QString kFileName = QStringLiteral("/Сессия/Изм_01.strc");

// What the file keeps of a number: its text at three decimals, read again.
double Kept(double AValue)
{
    return TValueText::ReadNumber(TValueText::FormatNumber(AValue));
}

void CheckRecordLimits(const TLSResult &R)
{
    FUZZ_CHECK(R.ReflectorCount >= 0 && R.ReflectorCount <= TLSResult::MaxReflectors);
    double sum = 0.0;
    for (int i = 0; i < R.SegmentCount(); ++i) {
        FUZZ_CHECK(std::isfinite(R.ReflectorDistances[i]));
        FUZZ_CHECK(std::isfinite(R.ReflectorTimesMs[i]));
        sum += R.ReflectorTimesMs[i];
        FUZZ_CHECK(R.ReflectorFinalTimesMs[i] == sum);
    }
    FUZZ_CHECK(R.FinalTimeMs == sum);
}

void CheckSameMeasurement(const TLSResult &ARead, const TLSResult &AWritten)
{
    FUZZ_CHECK(ARead.Descr == AWritten.Descr);
    FUZZ_CHECK(ARead.Active == AWritten.Active);
    FUZZ_CHECK(ARead.Color == AWritten.Color);
    FUZZ_CHECK(ARead.ReflectorCount == AWritten.ReflectorCount);
    for (int i = 0; i < AWritten.SegmentCount(); ++i) {
        FUZZ_CHECK(ARead.ReflectorDistances[i] == Kept(AWritten.ReflectorDistances[i]));
        FUZZ_CHECK(ARead.ReflectorTimesMs[i] == Kept(AWritten.ReflectorTimesMs[i]));
    }
}

// The settings as the main window holds them before it loads the file.
struct TStartupSettings : TLSSettings
{
    TStartupSettings() : TLSSettings(kFileName)
    {
        ReflectorCount = 6;
        MinSamplesPerReflectorGap = 300;
        MinSamplesPerReflector = 1;
    }
};

void CheckSettingsLimits(const TLSSettings &S)
{
    FUZZ_CHECK(S.ReflectorCount >= TLSSettings::MinReflectorCount);
    FUZZ_CHECK(S.ReflectorCount <= TLSSettings::MaxReflectorCount);
    FUZZ_CHECK(S.Fix01);
    for (int i = 0; i < S.ReflectorCount - 1; ++i)
        FUZZ_CHECK(std::isfinite(S.ReflectorDistances[i]));
}

void CheckSameSettings(const TLSSettings &ARead, const TLSSettings &AWritten)
{
    FUZZ_CHECK(ARead.ReflectorCount == AWritten.ReflectorCount);
    for (int i = 0; i < AWritten.ReflectorCount - 1; ++i)
        FUZZ_CHECK(ARead.ReflectorDistances[i] == Kept(AWritten.ReflectorDistances[i]));
    FUZZ_CHECK(ARead.MinSamplesPerReflector == AWritten.MinSamplesPerReflector);
    FUZZ_CHECK(ARead.MaxWaitTimeMs == AWritten.MaxWaitTimeMs);
    FUZZ_CHECK(ARead.MinSamplesPerReflectorGap == AWritten.MinSamplesPerReflectorGap);
    FUZZ_CHECK(ARead.MaxSensorValue == AWritten.MaxSensorValue);
    FUZZ_CHECK(ARead.MinSensorValue == AWritten.MinSensorValue);
    FUZZ_CHECK(ARead.MaxFluxValue == AWritten.MaxFluxValue);
    FUZZ_CHECK(ARead.MinFluxValue == AWritten.MinFluxValue);
    FUZZ_CHECK(ARead.SavePath == AWritten.SavePath);
    FUZZ_CHECK(ARead.IpHost == AWritten.IpHost);
    FUZZ_CHECK(ARead.IpPort == AWritten.IpPort);
    FUZZ_CHECK(ARead.UseVibro == AWritten.UseVibro);
    FUZZ_CHECK(ARead.UseSound == AWritten.UseSound);
    FUZZ_CHECK(ARead.Autosave == AWritten.Autosave);
    FUZZ_CHECK(ARead.BaseTestName == AWritten.BaseTestName);
    FUZZ_CHECK(ARead.Fix01 == AWritten.Fix01);
}

// Reads with the program's own errors only, which name the file; false
// when the reader refused the document.
template <typename TReader>
bool Read(TReader &AReader, const TIniDocument &ADoc)
{
    try {
        AReader.LoadFromDocument(ADoc, kFileName);
        return true;
    } catch (const EAppError &e) {
        FUZZ_CHECK(e.Message().contains(kFileName));
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    static const QLocale point(QLocale::English, QLocale::UnitedStates);
    static const QLocale comma(QLocale::Russian, QLocale::Russia);
    static int current = -1; // set only on a change: setting it is not cheap
    if (current != int(ASize % 2)) {
        current = int(ASize % 2);
        QLocale::setDefault(current ? comma : point);
    }

    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    if (ASize > 2 && AData[0] == 0xFF) {
        const QByteArray unit = data.mid(2);
        const qsizetype target = std::min<qsizetype>((qsizetype(AData[1]) + 1) * 4096, MaxSmallFileSize);
        QByteArray grown;
        grown.reserve(target + unit.size());
        while (grown.size() < target)
            grown += unit;
        data = grown;
    }
    const TIniDocument doc = TIniDocument::FromUtf8(data);

    // Both readers on the same bytes; each saves what it read into the
    // document, as a save over the file does. Their sections are apart.
    TLSResult measurement;
    TStartupSettings settings;
    const bool measurementRead = Read(measurement, doc);
    const bool settingsRead = Read(settings, doc);
    TIniDocument saved = doc;
    if (measurementRead) {
        CheckRecordLimits(measurement);
        measurement.SaveToDocument(saved);
    }
    if (settingsRead) {
        CheckSettingsLimits(settings);
        settings.SaveToDocument(saved);
    }
    const QByteArray bytes = saved.ToUtf8();

    TIniDocument reread = TIniDocument::FromUtf8(bytes);
    if (measurementRead) {
        TLSResult back;
        FUZZ_CHECK(Read(back, reread)); // a saved measurement always reads back
        CheckRecordLimits(back);
        CheckSameMeasurement(back, measurement);
        back.SaveToDocument(reread);
    }
    if (settingsRead) {
        TStartupSettings back;
        FUZZ_CHECK(Read(back, reread)); // saved settings always read back
        CheckSettingsLimits(back);
        CheckSameSettings(back, settings);
        back.SaveToDocument(reread);
    }
    // A second save changes nothing; without a reader this is the document
    // alone, written, parsed and written again.
    FUZZ_CHECK(reread.ToUtf8() == bytes);
    return 0;
}
