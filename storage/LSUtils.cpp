#include "storage/LSUtils.h"

#include "base/AppError.h"
#include "base/Rounding.h"
#include "storage/IniDocument.h"
#include "storage/ValueText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kMain = QStringLiteral("Main");
const QString kReflectors = QStringLiteral("Reflectors");

void ReadInt(const TIniDocument &ADoc, const QString &ASection, const QString &AKey, int &AField)
{
    int v = 0;
    if (ADoc.HasKey(ASection, AKey) && TValueText::TryReadInteger(ADoc.ReadString(ASection, AKey), v))
        AField = v;
}

void ReadFlag(const TIniDocument &ADoc, const QString &ASection, const QString &AKey, bool &AField)
{
    int v = 0;
    if (ADoc.HasKey(ASection, AKey) && TValueText::TryReadInteger(ADoc.ReadString(ASection, AKey), v))
        AField = v != 0;
}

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
    Reset();
}

void TLSSettings::Reset()
{
    ReflectorCount = 5;
    ReflectorDistances.fill(5.0);
    SamplesPerSec = 1000.0L;
    MinSamplesPerReflector = 1;
    MaxWaitTimeMs = 30000;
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
    Fix01 = false;
    UnreadDistances.clear();
}

void TLSSettings::AssignFrom(const TLSSettings &ASettings)
{
    ReflectorCount = ASettings.ReflectorCount;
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

void TLSSettings::LoadFromFile(const QString &AfileName)
{
    LoadFromDocument(TIniDocument::LoadFromFile(AfileName), AfileName);
}

void TLSSettings::LoadFromDocument(const TIniDocument &ADoc, const QString &AfileName)
{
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

    ReadInt(ADoc, kReflectors, QStringLiteral("ReflectorCount"), ReflectorCount);
    // Outside the range of the settings window the count would overflow the
    // record arrays or leave no segment to divide by.
    ReflectorCount = std::clamp(ReflectorCount, MinReflectorCount, MaxReflectorCount);
    // An unreadable distance does not stop the load: the rest, the
    // correction flag above all, is still read, so that the record is never
    // left half read with its correction undone.
    UnreadDistances.clear();
    QStringList errors;
    for (int i = 0; i < ReflectorCount - 1; ++i) {
        const QString key = DistanceKey(i);
        if (!ADoc.HasKey(kReflectors, key))
            continue;
        try {
            ReflectorDistances[i] = TValueText::ReadNumber(ADoc.ReadString(kReflectors, key));
        } catch (const EConvertError &e) {
            UnreadDistances.insert(i, ReflectorDistances[i]);
            errors.append(QStringLiteral("ключ %1: %2").arg(key, e.Message()));
        }
    }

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

    if (!errors.isEmpty())
        throw EConvertError(QStringLiteral("Ошибка в файле настроек \"%1\", %2")
                                .arg(QDir::toNativeSeparators(AfileName), errors.join(QStringLiteral("; "))));
}

void TLSSettings::SaveToFile(const QString &AfileName) const
{
    const QString folder = QFileInfo(AfileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw EFileError(QStringLiteral("Не удалось создать папку с настройками"));

    // Keys the program does not write stay in the file.
    TIniDocument doc = TIniDocument::LoadFromFile(AfileName);
    SaveToDocument(doc);
    doc.SaveToFile(AfileName);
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
    writeFlag(QStringLiteral("Fix01"), Fix01);
    ADoc.WriteString(kReflectors, QStringLiteral("ReflectorCount"), QString::number(ReflectorCount));
    const int n = std::clamp(ReflectorCount - 1, 0, MaxDistances);
    for (int i = 0; i < n; ++i) {
        const auto unread = UnreadDistances.constFind(i);
        if (unread != UnreadDistances.constEnd() && unread.value() == ReflectorDistances[i]
            && ADoc.HasKey(kReflectors, DistanceKey(i)))
            continue; // the text the file holds stays as it is
        ADoc.WriteString(kReflectors, DistanceKey(i), TValueText::FormatNumber(ReflectorDistances[i]));
    }
}
