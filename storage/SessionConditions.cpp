/*
 * Reads and writes a session's conditions as the "Conditions" section of an INI document, and
 * turns them into caption and text pairs for display. Load fills each field from its key and
 * leaves a field empty when its text is blank. A date or number that cannot be parsed is also left
 * empty and recorded in Unreadable as "key=text". Save loads the existing file first and rewrites
 * only the seven keys it knows, so other keys in the file stay. Lines lists only the fields that
 * are noted.
 */
#include "storage/SessionConditions.h"

#include "base/NumberText.h"
#include "storage/IniDocument.h"
#include "storage/ValueText.h"

#include <QCoreApplication>
#include <QLocale>

const QString TSessionConditions::FileName = QStringLiteral("session.ini");

// QT_TRANSLATE_NOOP only marks the literal for translation tools and returns it unchanged, so
// these constants hold the Russian source text.
const QString TSessionConditions::DateCaption = QString::fromUtf8(QT_TRANSLATE_NOOP("SessionConditions", "Дата"));
const QString TSessionConditions::AirTemperatureCaption = QString::fromUtf8(QT_TRANSLATE_NOOP("SessionConditions", "Температура воздуха, °C"));
const QString TSessionConditions::SnowTemperatureCaption = QString::fromUtf8(QT_TRANSLATE_NOOP("SessionConditions", "Температура снега, °C"));
const QString TSessionConditions::HumidityCaption = QString::fromUtf8(QT_TRANSLATE_NOOP("SessionConditions", "Влажность, %"));
const QString TSessionConditions::SnowTypeCaption = QString::fromUtf8(QT_TRANSLATE_NOOP("SessionConditions", "Снег"));
const QString TSessionConditions::TrackCaption = QString::fromUtf8(QT_TRANSLATE_NOOP("SessionConditions", "Трасса"));
const QString TSessionConditions::NoteCaption = QString::fromUtf8(QT_TRANSLATE_NOOP("SessionConditions", "Примечание"));

namespace {

// The file's keys are fixed English names, independent of the translatable captions, so a file
// reads the same in any language.
const QString kSection = QStringLiteral("Conditions");
const QString kDate = QStringLiteral("Date");
const QString kAir = QStringLiteral("AirTemperature");
const QString kSnow = QStringLiteral("SnowTemperature");
const QString kHumidity = QStringLiteral("Humidity");
const QString kSnowType = QStringLiteral("SnowType");
const QString kTrack = QStringLiteral("Track");
const QString kNote = QStringLiteral("Note");
// Used both for the file and for the ISO form in Lines, so an exported date matches the stored
// one.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A missing or blank key gives no value and records nothing. Only text that is present but does
// not parse (after trimming) is appended, for example "Humidity=abc".
std::optional<double> ReadNumber(const TIniDocument &ADoc, const QString &AKey, QStringList &AUnreadable)
{
    const QString text = ADoc.ReadString(kSection, AKey).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    double v = 0.0;
    if (!TValueText::TryReadNumber(text, v)) {
        AUnreadable.append(AKey + QLatin1Char('=') + text);
        return std::nullopt;
    }
    return v;
}

// An unset value gives an empty text, which Save still writes under its key. Load reads that key
// back as not noted.
QString NumberText(const std::optional<double> &AValue)
{
    return AValue ? TValueText::FormatNumber(*AValue) : QString();
}

} // namespace

bool TSessionConditions::IsEmpty() const
{
    // Unreadable is not considered: conditions whose every key failed to parse still count as
    // empty.
    return !Date.isValid() && !AirTemperature && !SnowTemperature && !Humidity && SnowType.isEmpty()
           && Track.isEmpty() && Note.isEmpty();
}

bool TSessionConditions::operator==(const TSessionConditions &AOther) const
{
    // Unreadable takes part, so two loads that differ only in unparseable keys compare unequal.
    return Date == AOther.Date && AirTemperature == AOther.AirTemperature
           && SnowTemperature == AOther.SnowTemperature && Humidity == AOther.Humidity
           && SnowType == AOther.SnowType && Track == AOther.Track && Note == AOther.Note
           && Unreadable == AOther.Unreadable;
}

TSessionConditions TSessionConditions::Load(const QString &AFileName)
{
    const TIniDocument doc = TIniDocument::LoadFromFile(AFileName);
    TSessionConditions c;
    const QString date = doc.ReadString(kSection, kDate).trimmed();
    if (!date.isEmpty()) {
        // Text that does not match yyyy-MM-dd yields an invalid date, which reads as not noted.
        // The raw text is kept in Unreadable.
        c.Date = QDate::fromString(date, kDateFormat);
        if (!c.Date.isValid())
            c.Unreadable.append(kDate + QLatin1Char('=') + date);
    }
    c.AirTemperature = ReadNumber(doc, kAir, c.Unreadable);
    c.SnowTemperature = ReadNumber(doc, kSnow, c.Unreadable);
    c.Humidity = ReadNumber(doc, kHumidity, c.Unreadable);
    // Unlike the date and the numbers, the text fields are taken as stored, without trimming.
    c.SnowType = doc.ReadString(kSection, kSnowType);
    c.Track = doc.ReadString(kSection, kTrack);
    c.Note = doc.ReadString(kSection, kNote);
    return c;
}

void TSessionConditions::Save(const QString &AFileName) const
{
    // The existing document is loaded so that keys outside the seven are preserved. Every one of
    // our keys is rewritten, which replaces any text that Load found unreadable.
    TIniDocument doc = TIniDocument::LoadFromFile(AFileName);
    doc.WriteString(kSection, kDate, Date.isValid() ? Date.toString(kDateFormat) : QString());
    doc.WriteString(kSection, kAir, NumberText(AirTemperature));
    doc.WriteString(kSection, kSnow, NumberText(SnowTemperature));
    doc.WriteString(kSection, kHumidity, NumberText(Humidity));
    doc.WriteString(kSection, kSnowType, SnowType);
    doc.WriteString(kSection, kTrack, Track);
    doc.WriteString(kSection, kNote, Note);
    doc.SaveToFile(AFileName);
}

QList<std::pair<QString, QString>> TSessionConditions::Lines(bool AIsoDate) const
{
    QList<std::pair<QString, QString>> lines;
    // Either the file's ISO format or the current locale's short date format.
    if (Date.isValid())
        lines.append({DateCaption, AIsoDate ? Date.toString(kDateFormat) : QLocale().toString(Date, QLocale::ShortFormat)});
    const auto number = [&lines](const QString &ACaption, const std::optional<double> &AValue) {
        if (AValue)
            lines.append({ACaption, LocaleNumberText(*AValue, 3, true)});
    };
    number(AirTemperatureCaption, AirTemperature);
    number(SnowTemperatureCaption, SnowTemperature);
    number(HumidityCaption, Humidity);
    // Text fields follow the numbers in a fixed order (snow, track, note), each only when not
    // empty.
    for (const auto &[caption, text] : {std::pair{SnowTypeCaption, SnowType}, std::pair{TrackCaption, Track},
                                        std::pair{NoteCaption, Note}})
        if (!text.isEmpty())
            lines.append({caption, text});
    return lines;
}
