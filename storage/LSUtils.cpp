/*
 * Keeps the program's device and run settings and stores them in an INI file as UTF-8. Loading
 * reads the file's bytes and refuses non-UTF-8 text. It applies each readable key over the current
 * values, corrects old files once and clamps numbers to allowed ranges. It then remembers the file
 * name, its bytes and the keys this record would write. Saving compares the file on disk with that
 * remembered state: a file changed by another writer is merged key by key, a non-UTF-8 file is
 * moved aside as .bad, and the result is written atomically and remembered again.
 */
#include "storage/LSUtils.h"

#include "base/AppError.h"
#include "base/OsErrorText.h"
#include "base/Rounding.h"
#include "storage/AtomicFile.h"
#include "storage/IniDocument.h"
#include "storage/SmallFile.h"
#include "storage/ValueText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

namespace {

const QString kMain = QStringLiteral("Main");
const QString kReflectors = QStringLiteral("Reflectors");

// A missing or unreadable key leaves AField untouched, so the value from Reset or an earlier load
// stays.
void ReadInt(const TIniDocument &ADoc, const QString &ASection, const QString &AKey, int &AField)
{
    int v = 0;
    if (ADoc.HasKey(ASection, AKey) && TValueText::TryReadInteger(ADoc.ReadString(ASection, AKey), v))
        AField = v;
}

// Any non-zero integer reads as true; as in ReadInt, an absent or unreadable key changes nothing.
void ReadFlag(const TIniDocument &ADoc, const QString &ASection, const QString &AKey, bool &AField)
{
    int v = 0;
    if (ADoc.HasKey(ASection, AKey) && TValueText::TryReadInteger(ADoc.ReadString(ASection, AKey), v))
        AField = v != 0;
}

// A key present with an empty value does replace the field.
void ReadText(const TIniDocument &ADoc, const QString &ASection, const QString &AKey, QString &AField)
{
    if (ADoc.HasKey(ASection, AKey))
        AField = ADoc.ReadString(ASection, AKey);
}

QString DistanceKey(int i)
{
    return QStringLiteral("d%1").arg(i);
}

} // namespace

TLSSettings::TLSSettings(const QString &AIniFileName)
    : IniFileName(AIniFileName)
{
    // Only defaults are set here; Load reads IniFileName later.
    Reset();
}

void TLSSettings::Reset()
{
    ReflectorCount = 5;
    ReflectorDistances.fill(5.0);
    SamplesPerSec = 1000.0L;
    MinSamplesPerReflector = 1;
    MaxWaitTimeMs = 30000;
    // With 1000 samples per second this gives 3 × 100 = 300.
    MinSamplesPerReflectorGap = 3 * RoundHalfEven(double(SamplesPerSec / 10.0L));
    MaxSensorValue = 50;
    MinSensorValue = 1;
    MaxFluxValue = 9000;
    MinFluxValue = 1100;
    IpHost = QStringLiteral("192.168.0.180");
    IpPort = 9750;
    UseVibro = false;
    UseSound = true;
    SavePath.clear();
    Autosave = false;
    BaseTestName = QStringLiteral("Изм_");
    Language.clear();
    Fix01 = false;
    // Clearing UnreadDistances means no distance counts as holding unread file text.
    UnreadDistances.clear();
}

void TLSSettings::AssignFrom(const TLSSettings &ASettings)
{
    ReflectorCount = ASettings.ReflectorCount;
    // Only the distances in use are copied: a count of 5 copies 4, and entries past them keep
    // their own values. IniFileName and the remembered file state are not copied.
    const int n = std::clamp(ReflectorCount - 1, 0, MaxDistances);
    std::copy_n(ASettings.ReflectorDistances.begin(), n, ReflectorDistances.begin());
    SamplesPerSec = ASettings.SamplesPerSec;
    MinSamplesPerReflector = ASettings.MinSamplesPerReflector;
    MaxWaitTimeMs = ASettings.MaxWaitTimeMs;
    MinSamplesPerReflectorGap = ASettings.MinSamplesPerReflectorGap;
    MaxSensorValue = ASettings.MaxSensorValue;
    MinSensorValue = ASettings.MinSensorValue;
    MaxFluxValue = ASettings.MaxFluxValue;
    MinFluxValue = ASettings.MinFluxValue;
    IpHost = ASettings.IpHost;
    IpPort = ASettings.IpPort;
    UseVibro = ASettings.UseVibro;
    UseSound = ASettings.UseSound;
    SavePath = ASettings.SavePath;
    Autosave = ASettings.Autosave;
    BaseTestName = ASettings.BaseTestName;
    Language = ASettings.Language;
    Fix01 = ASettings.Fix01;
    UnreadDistances = ASettings.UnreadDistances;
}

void TLSSettings::Load()
{
    LoadFromFile(IniFileName);
}

void TLSSettings::Save() const
{
    SaveToFile(IniFileName);
}

bool TLSSettings::IsUtf8Text(const QByteArray &AData)
{
    // Data starting with a UTF-16 byte order mark, or holding any NUL byte, is rejected before
    // decoding; empty data passes.
    if (AData.startsWith("\xFF\xFE") || AData.startsWith("\xFE\xFF") || AData.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder works when its result becomes a string.
    const QString text = decoder.decode(AData);
    (void)text;
    // hasError reports any invalid UTF-8 sequence met while decoding.
    return !decoder.hasError();
}

void TLSSettings::RememberFileState(const QString &AFileName, const std::optional<QByteArray> &ABytes) const
{
    // The mutable state records which file was seen, its exact bytes (none when ReadSmallFile
    // returned nothing) and the keys this record would write now. SaveToFile uses all three to
    // tell this record's changes from another writer's.
    FStateFile = AFileName;
    FStateBytes = ABytes;
    FStateKeys = TIniDocument();
    SaveToDocument(FStateKeys);
}

void TLSSettings::LoadFromFile(const QString &AfileName)
{
    const std::optional<QByteArray> bytes = ReadSmallFile(AfileName);
    // The state is remembered before the throw, so the next save compares against these bytes; the
    // fields are left as they were.
    if (bytes && !IsUtf8Text(*bytes)) {
        RememberFileState(AfileName, bytes);
        throw EConvertError(
            QCoreApplication::translate("LSSettings",
                                        "Файл настроек \"%1\" записан не в кодировке UTF-8 (другая кодировка или "
                                        "повреждённые данные) и не прочитан: действуют прежние настройки. При "
                                        "следующем сохранении настроек он будет сохранён как \"%2\".")
                .arg(QDir::toNativeSeparators(AfileName), QDir::toNativeSeparators(AfileName + QStringLiteral(".bad"))));
    }
    try {
        // When no bytes were read, an empty document is parsed and every field keeps its current
        // value.
        LoadFromDocument(bytes ? TIniDocument::FromUtf8(*bytes) : TIniDocument(), AfileName);
    } catch (const EAppError &) {
        // The state is remembered on failure too: the fields read so far are already in the
        // record, and the next save must compare against the file as it was.
        RememberFileState(AfileName, bytes);
        throw;
    }
    RememberFileState(AfileName, bytes);
}

void TLSSettings::LoadFromDocument(const TIniDocument &ADoc, const QString &AfileName)
{
    // Reset is not called here, so each absent key keeps the value the record already had.
    ReadInt(ADoc, kMain, QStringLiteral("MinSamplesPerReflector"), MinSamplesPerReflector);
    ReadInt(ADoc, kMain, QStringLiteral("MaxWaitTimeMs"), MaxWaitTimeMs);
    ReadInt(ADoc, kMain, QStringLiteral("MinSamplesPerReflectorGap"), MinSamplesPerReflectorGap);
    ReadInt(ADoc, kMain, QStringLiteral("MaxSensorValue"), MaxSensorValue);
    ReadInt(ADoc, kMain, QStringLiteral("MinSensorValue"), MinSensorValue);
    ReadInt(ADoc, kMain, QStringLiteral("MaxFluxValue"), MaxFluxValue);
    ReadInt(ADoc, kMain, QStringLiteral("MinFluxValue"), MinFluxValue);
    ReadText(ADoc, kMain, QStringLiteral("SavePath"), SavePath);
    ReadText(ADoc, kMain, QStringLiteral("IpHost"), IpHost);
    ReadInt(ADoc, kMain, QStringLiteral("IpPort"), IpPort);
    ReadFlag(ADoc, kMain, QStringLiteral("Autosave"), Autosave);
    ReadFlag(ADoc, kMain, QStringLiteral("UseVibration"), UseVibro);
    ReadFlag(ADoc, kMain, QStringLiteral("UseSound"), UseSound);
    ReadText(ADoc, kMain, QStringLiteral("BaseTestName"), BaseTestName);
    ReadText(ADoc, kMain, QStringLiteral("Language"), Language);

    ReadInt(ADoc, kReflectors, QStringLiteral("ReflectorCount"), ReflectorCount);
    // Outside the range of the settings window the count would overflow the
    // record arrays or leave no segment to divide by.
    ReflectorCount = std::clamp(ReflectorCount, MinReflectorCount, MaxReflectorCount);
    // An unreadable distance does not stop the load: the rest, the
    // correction flag above all, is still read, so that the record is never
    // left half read with its correction undone.
    UnreadDistances.clear();
    QStringList errors;
    // Only indices below the clamped count are read, and an absent key keeps the current distance
    // without an error.
    for (int i = 0; i < ReflectorCount - 1; ++i) {
        const QString key = DistanceKey(i);
        if (!ADoc.HasKey(kReflectors, key))
            continue;
        try {
            ReflectorDistances[i] = TValueText::ReadNumber(ADoc.ReadString(kReflectors, key));
        } catch (const EConvertError &e) {
            // The value the distance still holds is stored with its index, so SaveToDocument
            // writes the file's own text back while the distance stays unchanged.
            UnreadDistances.insert(i, ReflectorDistances[i]);
            errors.append(QCoreApplication::translate("LSSettings", "ключ %1: %2").arg(key, e.Message()));
        }
    }

    // Fix01 is read after the distances, so an unreadable distance does not skip the correction. A
    // file without the flag is corrected here and gets Fix01 written on the next save.
    ReadFlag(ADoc, kMain, QStringLiteral("Fix01"), Fix01);
    if (!Fix01) {
        // Files of older versions carried other detection limits and a
        // reflector count above 5; correct them once.
        if (ReflectorCount > 5)
            ReflectorCount = 5;
        MaxSensorValue = 50;
        MinSensorValue = 1;
        MaxFluxValue = 9000;
        MinFluxValue = 1100;
        Fix01 = true;
    }

    // Values the settings window cannot show or give would reach the
    // device or the run control unchecked.
    const auto clamp = [&errors](const char *AKey, int &AField, int AMin, int AMax) {
        if (AField >= AMin && AField <= AMax)
            return;
        const int kept = std::clamp(AField, AMin, AMax);
        errors.append(QCoreApplication::translate("LSSettings", "ключ %1: значение %2 вне пределов %3…%4, взято %5")
                          .arg(QLatin1String(AKey))
                          .arg(AField)
                          .arg(AMin)
                          .arg(AMax)
                          .arg(kept));
        AField = kept;
    };
    clamp("IpPort", IpPort, MinIpPort, MaxIpPort);
    clamp("MaxWaitTimeMs", MaxWaitTimeMs, 0, MaxWaitTimeLimitMs);
    clamp("MinSamplesPerReflector", MinSamplesPerReflector, 0, MaxMinSamplesPerReflector);
    clamp("MinSamplesPerReflectorGap", MinSamplesPerReflectorGap, 0, MaxMinSamplesPerReflectorGap);
    clamp("MinSensorValue", MinSensorValue, 0, MaxSensorLimit);
    clamp("MaxSensorValue", MaxSensorValue, 0, MaxSensorLimit);
    clamp("MinFluxValue", MinFluxValue, 0, MaxMinFluxValue);
    clamp("MaxFluxValue", MaxFluxValue, 0, MaxMaxFluxValue);

    // The errors are raised together only after every field has been set, so the record is
    // complete even when this throws.
    if (!errors.isEmpty())
        throw EConvertError(QCoreApplication::translate("LSSettings", "Ошибка в файле настроек \"%1\", %2")
                                .arg(QDir::toNativeSeparators(AfileName), errors.join(QStringLiteral("; "))));
}

void TLSSettings::SaveToFile(const QString &AfileName) const
{
    const QString folder = QFileInfo(AfileName).absolutePath();
    // mkpath creates every missing level and also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw EFileError(QCoreApplication::translate("LSSettings", "Не удалось создать папку с настройками"));

    const std::optional<QByteArray> bytes = ReadSmallFile(AfileName);
    // The file counts as changed only when it is the one last read or written. A file that has
    // appeared or vanished since then also counts as changed.
    const bool changedOnDisk = FStateFile == AfileName && bytes != FStateBytes;
    TIniDocument doc;
    if (bytes && !IsUtf8Text(*bytes)) {
        // Read as UTF-8 its keys would be lost and its text turn into NUL
        // bytes; the user may still want it, under another name.
        const QString aside = AfileName + QStringLiteral(".bad");
        // Any older .bad file is removed first so the rename can succeed. The document then stays
        // empty, so only this record's keys are written.
        QFile::remove(aside);
        QFile file(AfileName);
        // errno is cleared so FileErrorReason sees only what the rename set.
        errno = 0;
        if (!file.rename(aside))
            throw EFileError(QCoreApplication::translate("LSSettings", "Не удалось переименовать файл \"%1\" в \"%2\": %3")
                                 .arg(QDir::toNativeSeparators(AfileName), QDir::toNativeSeparators(aside),
                                      FileErrorReason(file.error(), errno)));
    } else if (bytes) {
        // Keys the program does not write stay in the file.
        doc = TIniDocument::FromUtf8(*bytes);
    }
    // A key keeps the disk's value only when this record's value equals the one remembered at the
    // last read or write and the disk still has the key. Example: this window changed IpPort and
    // another saved a new SavePath, so the file ends with this IpPort and the other's SavePath.
    if (changedOnDisk && bytes && IsUtf8Text(*bytes)) {
        // Another window saved meanwhile: its values stay, but for the keys
        // this record changed since it last read or wrote the file.
        TIniDocument ours;
        SaveToDocument(ours);
        for (const QString &section : ours.SectionNames()) {
            for (const QString &key : ours.KeyNames(section)) {
                const QString value = ours.ReadString(section, key);
                const bool unchanged = FStateKeys.HasKey(section, key) && FStateKeys.ReadString(section, key) == value;
                if (unchanged && doc.HasKey(section, key))
                    continue;
                doc.WriteString(section, key, value);
            }
        }
    } else {
        // Without an outside change, the record's keys simply overwrite those in the parsed file.
        SaveToDocument(doc);
    }
    const QByteArray written = doc.ToUtf8();
    WriteFileAtomically(AfileName, written);
    // The written bytes become the remembered state, so the next save sees no outside change
    // unless the file is altered again.
    RememberFileState(AfileName, written);
}

void TLSSettings::SaveToDocument(TIniDocument &ADoc) const
{
    auto writeInt = [&ADoc](const QString &AKey, int AValue) {
        ADoc.WriteString(kMain, AKey, QString::number(AValue));
    };
    auto writeFlag = [&ADoc](const QString &AKey, bool AValue) {
        ADoc.WriteString(kMain, AKey, TValueText::FormatFlag(AValue));
    };
    writeInt(QStringLiteral("MinSamplesPerReflector"), MinSamplesPerReflector);
    writeInt(QStringLiteral("MaxWaitTimeMs"), MaxWaitTimeMs);
    writeInt(QStringLiteral("MinSamplesPerReflectorGap"), MinSamplesPerReflectorGap);
    writeInt(QStringLiteral("MaxSensorValue"), MaxSensorValue);
    writeInt(QStringLiteral("MinSensorValue"), MinSensorValue);
    writeInt(QStringLiteral("MaxFluxValue"), MaxFluxValue);
    writeInt(QStringLiteral("MinFluxValue"), MinFluxValue);
    ADoc.WriteString(kMain, QStringLiteral("SavePath"), SavePath);
    ADoc.WriteString(kMain, QStringLiteral("IpHost"), IpHost);
    writeInt(QStringLiteral("IpPort"), IpPort);
    writeFlag(QStringLiteral("Autosave"), Autosave);
    writeFlag(QStringLiteral("UseVibration"), UseVibro);
    writeFlag(QStringLiteral("UseSound"), UseSound);
    ADoc.WriteString(kMain, QStringLiteral("BaseTestName"), BaseTestName);
    // Only a chosen language is written, so the files of those who never
    // chose one stay as they were.
    if (!Language.isEmpty() || ADoc.HasKey(kMain, QStringLiteral("Language")))
        ADoc.WriteString(kMain, QStringLiteral("Language"), Language);
    writeFlag(QStringLiteral("Fix01"), Fix01);
    // ReflectorCount is written in the Reflectors section with the distances, not in Main.
    ADoc.WriteString(kReflectors, QStringLiteral("ReflectorCount"), QString::number(ReflectorCount));
    // Distances are written only for the segments in use: 5 reflectors write d0 to d3.
    const int n = std::clamp(ReflectorCount - 1, 0, MaxDistances);
    for (int i = 0; i < n; ++i) {
        const auto unread = UnreadDistances.constFind(i);
        // A distance skipped here was unreadable at load and still holds the value it had then, so
        // the file's text, such as a misspelt number, is kept. Once the distance changes, the new
        // number is written.
        if (unread != UnreadDistances.constEnd() && unread.value() == ReflectorDistances[i]
            && ADoc.HasKey(kReflectors, DistanceKey(i)))
            continue; // the text the file holds stays as it is
        ADoc.WriteString(kReflectors, DistanceKey(i), TValueText::FormatNumber(ReflectorDistances[i]));
    }
}
