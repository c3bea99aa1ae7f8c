#include "storage/LSResult.h"

#include "base/AppError.h"
#include "storage/IniDocument.h"
#include "storage/ValueText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace {

const QString kHeader = QStringLiteral("Header");
const QString kDistances = QStringLiteral("ReflectorDistances");
const QString kTimes = QStringLiteral("ReflectorTimes");
const QString kVersion = QStringLiteral("Korvane 2.0");

QString DistanceKey(int i)
{
    return QStringLiteral("d%1").arg(i);
}

QString TimeKey(int i)
{
    return QStringLiteral("t%1").arg(i);
}

} // namespace

TLSResult::TLSResult()
{
    Reset();
}

TLSResult::~TLSResult() = default;

int TLSResult::SegmentCount() const
{
    return std::clamp(ReflectorCount - 1, 0, MaxSegments);
}

void TLSResult::Reset()
{
    Descr.clear();
    ReflectorCount = 0;
    Damaged = false;
    DamageReason.clear();
    FileName.clear();
    Active = true;
    // 0xCB417800 + r with 0 <= r < 857463758: the alpha byte lies between CB
    // and FE, so a fresh colour is never one of the opaque keywords.
    const quint32 r = QRandomGenerator::global()->bounded(857463758u);
    Color = TAlphaColor(0xCB417800u + r);
    ReflectorDistances.fill(0.0);
    ReflectorTimesMs.fill(0.0);
}

void TLSResult::AssignFrom(const TLSResult &ALSResult)
{
    ReflectorCount = ALSResult.ReflectorCount;
    Descr = ALSResult.Descr;
    Color = ALSResult.Color;
    FinalTimeMs = ALSResult.FinalTimeMs;
    ReflectorDistances = ALSResult.ReflectorDistances;
    ReflectorTimesMs = ALSResult.ReflectorTimesMs;
    // The values are the damaged ones: the copy is no result either.
    Damaged = ALSResult.Damaged;
    DamageReason = ALSResult.DamageReason;
}

void TLSResult::RecalcFinalTimeMs()
{
    FinalTimeMs = 0.0;
    for (int i = 0; i < SegmentCount(); ++i) {
        FinalTimeMs += ReflectorTimesMs[i];
        ReflectorFinalTimesMs[i] = FinalTimeMs;
    }
}

void TLSResult::SaveToFile(const QString &AFileName) const
{
    const QString folder = QFileInfo(AFileName).absolutePath();
    if (!QDir(folder).exists() && !QDir().mkdir(folder))
        throw EFileError(QStringLiteral("Не удалось создать папку \"%1\"").arg(QDir::toNativeSeparators(folder)));

    TIniDocument doc = TIniDocument::LoadFromFile(AFileName);
    SaveToDocument(doc);
    doc.SaveToFile(AFileName);
}

void TLSResult::SaveToDocument(TIniDocument &ADoc) const
{
    ADoc.WriteString(kHeader, QStringLiteral("Version"), kVersion);
    ADoc.WriteString(kHeader, QStringLiteral("Descr"), Descr);
    ADoc.WriteString(kHeader, QStringLiteral("Active"), TValueText::FormatFlag(Active));
    ADoc.WriteString(kHeader, QStringLiteral("Color"), TColorText::FormatColor(Color));
    ADoc.WriteString(kHeader, QStringLiteral("ReflectorCount"), QString::number(ReflectorCount));
    const int n = SegmentCount();
    for (int i = 0; i < n; ++i)
        ADoc.WriteString(kDistances, DistanceKey(i), TValueText::FormatNumber(ReflectorDistances[i]));
    for (int i = 0; i < n; ++i)
        ADoc.WriteString(kTimes, TimeKey(i), TValueText::FormatNumber(ReflectorTimesMs[i]));
}

void TLSResult::LoadFromFile(const QString &AFileName)
{
    Reset();
    LoadFromDocument(TIniDocument::LoadFromFile(AFileName), AFileName);
    FileName = QFileInfo(AFileName).fileName();
}

void TLSResult::LoadFromDocument(const TIniDocument &ADoc, const QString &AFileName)
{
    Reset();
    const QString shown = QDir::toNativeSeparators(AFileName);
    try {
        (void)ADoc.ReadString(kHeader, QStringLiteral("Version"));
        Descr = ADoc.ReadString(kHeader, QStringLiteral("Descr"));

        int active = 1;
        if (TValueText::TryReadInteger(ADoc.ReadString(kHeader, QStringLiteral("Active")), active))
            Active = active != 0;

        if (ADoc.HasKey(kHeader, QStringLiteral("Color")))
            Color = TColorText::ReadColor(ADoc.ReadString(kHeader, QStringLiteral("Color")));

        int count = 0;
        if (!TValueText::TryReadInteger(ADoc.ReadString(kHeader, QStringLiteral("ReflectorCount")), count))
            count = 0;
        // The arrays hold MaxSegments segments; a count outside 0..102 cannot
        // be a measurement this program wrote.
        if (count < 0 || count > MaxReflectors)
            throw EFileError(QStringLiteral("Файл измерения \"%1\" повреждён: недопустимое число рефлекторов %2")
                                 .arg(shown)
                                 .arg(count));
        ReflectorCount = count;

        const int n = SegmentCount();
        QStringList damage;
        const auto readSegment = [&](const QString &ASection, const QString &AKey, double AMax, double &AField,
                                     const QString &AWhat) {
            if (!ADoc.HasKey(ASection, AKey)) {
                damage.append(QCoreApplication::translate("LSResult", "нет значения %1 (%2)").arg(AKey, AWhat));
                return;
            }
            AField = TValueText::ReadNumber(ADoc.ReadString(ASection, AKey));
            if (!(AField > 0.0 && AField <= AMax)) {
                damage.append(QCoreApplication::translate("LSResult", "%1 = %2 вне допустимого (%3)")
                                  .arg(AKey, ADoc.ReadString(ASection, AKey), AWhat));
            }
        };
        const QString distanceLimits =
            QCoreApplication::translate("LSResult", "длина отрезка больше 0 и не больше %1 м").arg(MaxSegmentLengthM);
        const QString timeLimits = QCoreApplication::translate("LSResult", "время отрезка больше 0 и не больше %1 с")
                                       .arg(MaxSegmentTimeMs / 1000.0);
        for (int i = 0; i < n; ++i)
            readSegment(kDistances, DistanceKey(i), MaxSegmentLengthM, ReflectorDistances[i], distanceLimits);
        for (int i = 0; i < n; ++i)
            readSegment(kTimes, TimeKey(i), MaxSegmentTimeMs, ReflectorTimesMs[i], timeLimits);
        if (!damage.isEmpty()) {
            Damaged = true;
            DamageReason = QCoreApplication::translate("LSResult", "Файл измерения повреждён: %1")
                               .arg(damage.join(QStringLiteral("; ")));
        }
    } catch (const EConvertError &e) {
        throw EConvertError(QStringLiteral("Ошибка в файле измерения \"%1\": %2").arg(shown, e.Message()));
    }
    RecalcFinalTimeMs();
}
