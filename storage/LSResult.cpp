/*
 * Holds one measured run and moves it to and from an INI document. Loading resets the record and
 * reads the header and the per-segment distance and time sections. A missing or out-of-range
 * segment value marks the record as damaged instead of failing, and the load ends with
 * RecalcFinalTimeMs so the cumulative times match what was read. Saving loads the existing file
 * first and lets SaveToDocument overwrite only the record's own keys, so other keys survive. The
 * group comes either from the file or from Descr through GroupFromName; GroupDerived tells which,
 * and only a group read from the file is written back.
 */
#include "storage/LSResult.h"

#include "base/AppError.h"
#include "storage/IniDocument.h"
#include "storage/ValueText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdlib>

namespace {

const QString kHeader = QStringLiteral("Header");
const QString kDistances = QStringLiteral("ReflectorDistances");
const QString kTimes = QStringLiteral("ReflectorTimes");
const QString kVersion = QStringLiteral("Korvane 2.0");

// Keys in the two segment sections are numbered from 0, like the array indices: segment 3 is
// stored as d3 and t3.
QString DistanceKey(int i)
{
    return QStringLiteral("d%1").arg(i);
}

QString TimeKey(int i)
{
    return QStringLiteral("t%1").arg(i);
}

const QString kGroup = QStringLiteral("Group");
const QString kFinished = QStringLiteral("Finished");
const QString kAveraged = QStringLiteral("Averaged");

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// An optional key is written when it has a value; a key the file already
// holds is emptied rather than left with a stale value.
void WriteOptional(TIniDocument &ADoc, const QString &AKey, const QString &AValue)
{
    // Example: an Averaged of 0 on a file that never had the key leaves the file without it.
    if (!AValue.isEmpty() || ADoc.HasKey(kHeader, AKey))
        ADoc.WriteString(kHeader, AKey, AValue);
}

} // namespace

TLSResult::TLSResult()
{
    // Construction goes through Reset, so a new record gets the same defaults, a random colour
    // included, as one about to be reloaded.
    Reset();
}

TLSResult::~TLSResult() = default;

int TLSResult::SegmentCount() const
{
    // Example: 5 reflectors give 4 segments, 0 or 1 reflectors give 0, and any count above 102 is
    // capped at 101, so loops over the arrays stay inside them.
    return std::clamp(ReflectorCount - 1, 0, MaxSegments);
}

QString TLSResult::GroupFromName(const QString &ADescr)
{
    const qsizetype size = ADescr.size();
    qsizetype digits = 0;
    // Counts trailing digits from the end: "A1000" has 4.
    while (digits < size && IsDigit(ADescr.at(size - 1 - digits)))
        ++digits;
    // Fewer than two trailing digits cannot hold a run number, and a name made only of digits
    // would leave an empty base, so both are returned whole.
    if (digits < 2 || digits == size)
        return ADescr;
    if (ADescr.mid(size - 2) != QStringLiteral("00"))
        return ADescr.left(size - 2);
    // The last two digits are "00", so the run number is the shortest trailing run of three or
    // more digits whose first digit is not "0". For "A1000", "000" begins with 0, then "1000"
    // fits, giving "A"; "A0000" finds none and comes back unchanged.
    for (qsizetype len = 3; len <= digits; ++len)
        if (ADescr.at(size - len) != QLatin1Char('0'))
            return ADescr.left(size - len);
    return ADescr;
}

void TLSResult::RefreshDerivedGroup()
{
    // Only a derived group follows Descr; a group read from the file is kept through renames.
    if (GroupDerived)
        Group = GroupFromName(Descr);
}

QString TLSResult::SkiGroup() const
{
    // An empty Group that is not marked derived was never filled by a load or by
    // RefreshDerivedGroup. The group is then computed on each call without being stored.
    return Group.isEmpty() && !GroupDerived ? GroupFromName(Descr) : Group;
}

QString TLSResult::FormatFinished(const QDateTime &AFinished)
{
    if (!AFinished.isValid())
        return QString();
    // offsetFromUtc is in seconds. For UTC−3:30 it is −12600, so minutes is 210 and the suffix is
    // "-03:30".
    const int offset = AFinished.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return AFinished.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
           + QStringLiteral("%1%2:%3")
                 .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                 .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                 .arg(minutes % 60, 2, 10, QLatin1Char('0'));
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
    // The cumulative times are rebuilt by RecalcFinalTimeMs, which LoadFromDocument calls at its
    // end.
    ReflectorDistances.fill(0.0);
    ReflectorTimesMs.fill(0.0);
    Group.clear();
    GroupDerived = false;
    Finished = QDateTime();
    FinishedDerived = false;
    Averaged = 0;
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
    Group = ALSResult.Group;
    GroupDerived = ALSResult.GroupDerived;
    Finished = ALSResult.Finished;
    FinishedDerived = ALSResult.FinishedDerived;
    Averaged = ALSResult.Averaged;
}

void TLSResult::RecalcFinalTimeMs()
{
    // Each entry is the running sum of segment times up to and including that segment. Times 1000,
    // 2000 and 1500 give 1000, 3000 and 4500, with FinalTimeMs 4500. With no segments FinalTimeMs
    // stays 0, and entries past SegmentCount keep their old values.
    FinalTimeMs = 0.0;
    for (int i = 0; i < SegmentCount(); ++i) {
        FinalTimeMs += ReflectorTimesMs[i];
        ReflectorFinalTimesMs[i] = FinalTimeMs;
    }
}

void TLSResult::SaveToFile(const QString &AFileName) const
{
    const QString folder = QFileInfo(AFileName).absolutePath();
    // Only the last folder level is created when it is missing; a failure raises EFileError naming
    // the folder.
    if (!QDir(folder).exists() && !QDir().mkdir(folder))
        throw EFileError(QCoreApplication::translate("LSResult", "Не удалось создать папку \"%1\"").arg(QDir::toNativeSeparators(folder)));

    // The existing file is loaded first, so keys this record does not write remain after the save.
    TIniDocument doc = TIniDocument::LoadFromFile(AFileName);
    SaveToDocument(doc);
    doc.SaveToFile(AFileName);
}

void TLSResult::SaveToDocument(TIniDocument &ADoc) const
{
    // Version is always written with this program's version text, whatever version the file was
    // read with.
    ADoc.WriteString(kHeader, QStringLiteral("Version"), kVersion);
    ADoc.WriteString(kHeader, QStringLiteral("Descr"), Descr);
    ADoc.WriteString(kHeader, QStringLiteral("Active"), TValueText::FormatFlag(Active));
    ADoc.WriteString(kHeader, QStringLiteral("Color"), TColorText::FormatColor(Color));
    ADoc.WriteString(kHeader, QStringLiteral("ReflectorCount"), QString::number(ReflectorCount));
    // A derived group is passed as empty, so it is not written and an existing Group key is
    // emptied.
    WriteOptional(ADoc, kGroup, GroupDerived ? QString() : Group);
    WriteOptional(ADoc, kFinished, FormatFinished(Finished));
    // Averaged 0 marks an ordinary run and is treated as absent.
    WriteOptional(ADoc, kAveraged, Averaged > 0 ? QString::number(Averaged) : QString());
    const int n = SegmentCount();
    // Only the segments in use are written, from index 0 to SegmentCount − 1.
    for (int i = 0; i < n; ++i)
        ADoc.WriteString(kDistances, DistanceKey(i), TValueText::FormatNumber(ReflectorDistances[i]));
    for (int i = 0; i < n; ++i)
        ADoc.WriteString(kTimes, TimeKey(i), TValueText::FormatNumber(ReflectorTimesMs[i]));
}

void TLSResult::LoadFromFile(const QString &AFileName)
{
    Reset();
    // FileName is set only after the document has loaded without an exception, so a failed load
    // leaves it empty from Reset.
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

        // When Active cannot be read as an integer, it keeps the true set by Reset; any non-zero
        // number means active.
        int active = 1;
        if (TValueText::TryReadInteger(ADoc.ReadString(kHeader, QStringLiteral("Active")), active))
            Active = active != 0;

        // Without a Color key, the random colour from Reset stays.
        if (ADoc.HasKey(kHeader, QStringLiteral("Color")))
            Color = TColorText::ReadColor(ADoc.ReadString(kHeader, QStringLiteral("Color")));

        int count = 0;
        // An unreadable count is taken as 0 reflectors, which loads a record with no segments.
        if (!TValueText::TryReadInteger(ADoc.ReadString(kHeader, QStringLiteral("ReflectorCount")), count))
            count = 0;
        // The arrays hold MaxSegments segments; a count outside 0..102 cannot
        // be a measurement this program wrote.
        if (count < 0 || count > MaxReflectors)
            throw EFileError(QCoreApplication::translate("LSResult", "Файл измерения \"%1\" повреждён: недопустимое число рефлекторов %2")
                                 .arg(shown)
                                 .arg(count));
        ReflectorCount = count;

        // The optional keys never make a file unreadable: a value that
        // cannot be read counts as missing.
        Group = ADoc.ReadString(kHeader, kGroup);
        // A missing or empty Group makes the group derived from Descr. Example: "Ski12" gives
        // "Ski" with GroupDerived true, so the next save does not write it.
        GroupDerived = Group.isEmpty();
        if (GroupDerived)
            Group = GroupFromName(Descr);
        const QString finished = ADoc.ReadString(kHeader, kFinished).trimmed();
        if (!finished.isEmpty())
            Finished = QDateTime::fromString(finished, Qt::ISODate);
        if (!Finished.isValid())
            Finished = QDateTime();
        int averaged = 0;
        // Zero, negative or unreadable values leave Averaged at 0.
        if (TValueText::TryReadInteger(ADoc.ReadString(kHeader, kAveraged), averaged) && averaged > 0)
            Averaged = averaged;

        const int n = SegmentCount();
        QStringList damage;
        const auto readSegment = [&](const QString &ASection, const QString &AKey, double AMax, double &AField,
                                     const QString &AWhat) {
            // A missing key is recorded as damage, and the field keeps its 0 from Reset.
            if (!ADoc.HasKey(ASection, AKey)) {
                damage.append(QCoreApplication::translate("LSResult", "нет значения %1 (%2)").arg(AKey, AWhat));
                return;
            }
            // ReadNumber may raise EConvertError, which the catch below rewraps with the file
            // name. A readable value is stored even when it is then reported as out of range.
            AField = TValueText::ReadNumber(ADoc.ReadString(ASection, AKey));
            // The test is negated so that a value failing both comparisons, NaN included, counts
            // as damage.
            if (!(AField > 0.0 && AField <= AMax)) {
                damage.append(QCoreApplication::translate("LSResult", "%1 = %2 вне допустимого (%3)")
                                  .arg(AKey, ADoc.ReadString(ASection, AKey), AWhat));
            }
        };
        const QString distanceLimits =
            QCoreApplication::translate("LSResult", "длина отрезка больше 0 и не больше %1 м").arg(MaxSegmentLengthM);
        // The time limit is shown in seconds: 6000000 ms appears as 6000.
        const QString timeLimits = QCoreApplication::translate("LSResult", "время отрезка больше 0 и не больше %1 с")
                                       .arg(MaxSegmentTimeMs / 1000.0);
        for (int i = 0; i < n; ++i)
            readSegment(kDistances, DistanceKey(i), MaxSegmentLengthM, ReflectorDistances[i], distanceLimits);
        for (int i = 0; i < n; ++i)
            readSegment(kTimes, TimeKey(i), MaxSegmentTimeMs, ReflectorTimesMs[i], timeLimits);
        // All segments are checked before the record is marked, so DamageReason lists every
        // problem, joined by "; ".
        if (!damage.isEmpty()) {
            Damaged = true;
            DamageReason = QCoreApplication::translate("LSResult", "Файл измерения повреждён: %1")
                               .arg(damage.join(QStringLiteral("; ")));
        }
    } catch (const EConvertError &e) {
        // Only conversion errors are rewrapped here; the reflector-count error above already names
        // the file.
        throw EConvertError(QCoreApplication::translate("LSResult", "Ошибка в файле измерения \"%1\": %2").arg(shown, e.Message()));
    }
    // This runs for damaged records too, so after a completed load the cumulative arrays match
    // what was read.
    RecalcFinalTimeMs();
}
