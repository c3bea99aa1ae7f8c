#pragma once

#include "storage/IniDocument.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <optional>

// All user settings: the reflector layout of the track, the detection zone
// and flux window sent to the device, the run time limit, the feedback
// switches and the base name of new measurements.
class TLSSettings
{
public:
    static constexpr int MaxDistances = 256;
    // The reflector counts the settings window offers; a file outside them
    // is clamped on loading.
    static constexpr int MinReflectorCount = 2;
    static constexpr int MaxReflectorCount = 100;
    // The ranges of the settings window's number fields; a value outside
    // them in the file is brought to the nearest limit on loading.
    static constexpr int MinIpPort = 1;
    static constexpr int MaxIpPort = 65535;
    static constexpr int MaxWaitTimeLimitMs = 6000 * 1000; // the window shows whole seconds, 0 to 6000
    static constexpr int MaxMinSamplesPerReflector = 2000;
    static constexpr int MaxMinSamplesPerReflectorGap = 1000;
    static constexpr int MaxSensorLimit = 12000;
    static constexpr int MaxMinFluxValue = 2000;
    static constexpr int MaxMaxFluxValue = 20000;

    explicit TLSSettings(const QString &AIniFileName);

    void Reset();
    // Every field but IniFileName; of the distances only entries 0..N-2.
    void AssignFrom(const TLSSettings &ASettings);
    void Load();
    void Save() const;
    // A distance that cannot be read keeps its present value, and a number
    // outside the settings window's range is brought within it; every other
    // key is still read and the one-time correction still judged, and then
    // one EConvertError names the file and each such key. A file that is no
    // UTF-8 text (another encoding such as UTF-16, or NUL bytes) is not
    // read at all: the record keeps its values and EConvertError says that
    // the file will be kept aside as "<name>.bad" at the next save.
    void LoadFromFile(const QString &AfileName);
    // Raises EFileError ("Не удалось создать папку с настройками" when the
    // folder cannot be made); the old file is left intact on any failure.
    // A file that is no UTF-8 text is first renamed to "<name>.bad" (an
    // older one of that name is replaced) and a new file written. When the
    // file changed on disk since this record last read or wrote it (another
    // window saved), only the keys whose value this record changed since
    // then are written; the rest keep what the file now holds.
    void SaveToFile(const QString &AfileName) const;
    // The file's bytes are text the reader can take: no UTF-16 or UTF-32
    // byte-order mark, no NUL byte, valid UTF-8.
    static bool IsUtf8Text(const QByteArray &AData);
    // The same two steps on a document in memory: LoadFromDocument reads
    // ADoc, naming AfileName in errors; SaveToDocument writes the settings'
    // keys into ADoc and leaves every other key as it is.
    void LoadFromDocument(const TIniDocument &ADoc, const QString &AfileName);
    void SaveToDocument(TIniDocument &ADoc) const;

    QString IniFileName;
    int ReflectorCount = 5;
    std::array<double, MaxDistances> ReflectorDistances{};
    long double SamplesPerSec = 1000.0L;
    int MinSamplesPerReflector = 1;
    int MaxWaitTimeMs = 30000;
    int MinSamplesPerReflectorGap = 300;
    int MaxSensorValue = 50;
    int MinSensorValue = 1;
    int MaxFluxValue = 9000;
    int MinFluxValue = 1100;
    QString IpHost;
    int IpPort = 9750;
    bool UseVibro = false;
    bool UseSound = true;
    QString SavePath;
    bool Autosave = false;
    QString BaseTestName;
    // The interface's language, "ru" or "en"; empty: the system's (see
    // UiLanguage). Read at start.
    QString Language;
    bool Fix01 = false;
    // Distances whose text in the file could not be read, with the value
    // the record kept instead. Saving leaves such a text in the file as it
    // stands until the distance is given another value, so a value written
    // in a form this machine cannot read is not lost.
    QHash<int, double> UnreadDistances;

private:
    // What this record last read from or wrote to FStateFile: the file's
    // bytes (no value when there was no file) and its own keys as they
    // were then, to tell a change on disk from a change of the record.
    void RememberFileState(const QString &AFileName, const std::optional<QByteArray> &ABytes) const;
    mutable QString FStateFile;
    mutable std::optional<QByteArray> FStateBytes;
    mutable TIniDocument FStateKeys;
};
