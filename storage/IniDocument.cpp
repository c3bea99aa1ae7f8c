/*
 * Parses INI text into an ordered list of sections, each with ordered entries, and writes it back.
 * FromUtf8 and LoadFromFile strip a byte-order mark and pass the text to FromText. The Find
 * helpers match names case-insensitively by a linear scan, and reading, writing and the name lists
 * build on them. ToUtf8 writes everything out in stored order, and SaveToFile uses it for an
 * atomic write.
 */
#include "storage/IniDocument.h"

#include "base/AppError.h"
#include "storage/AtomicFile.h"
#include "storage/SmallFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <unordered_map>

namespace {

bool SameName(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// Blanks are the space and every control character, as in the files that
// other INI readers have written.
bool IsBlank(QChar AChar)
{
    // Tab (0x09) and the space count as blanks; a non-breaking space (0xA0) does not.
    return AChar.unicode() <= 0x20;
}

QString TrimmedRight(const QString &AText)
{
    qsizetype n = AText.size();
    while (n > 0 && IsBlank(AText.at(n - 1)))
        --n;
    return AText.left(n);
}

QString TrimmedLeft(const QString &AText)
{
    qsizetype i = 0;
    while (i < AText.size() && IsBlank(AText.at(i)))
        ++i;
    return AText.mid(i);
}

QString Trimmed(const QString &AText)
{
    return TrimmedLeft(TrimmedRight(AText));
}

// Appends AText; a line break in it would start a new line of the file, so
// it becomes a blank.
void AppendOneLine(QString &ATo, const QString &AText)
{
    const qsizetype from = ATo.size();
    ATo += AText;
    // Only the newly appended part is scanned; earlier text is left alone.
    for (qsizetype i = from; i < ATo.size(); ++i)
        if (ATo.at(i) == QLatin1Char('\r') || ATo.at(i) == QLatin1Char('\n'))
            ATo[i] = QLatin1Char(' ');
}

const QByteArray kBom("\xEF\xBB\xBF", 3);

} // namespace

TIniDocument TIniDocument::FromText(const QString &AText)
{
    TIniDocument doc;
    TSection *current = nullptr;
    std::unordered_map<QString, std::size_t> sectionIndex;
    // Lines end at CR LF, LF or a lone CR; one pass over the text, so a
    // long file of short lines costs no more than its length.
    const qsizetype size = AText.size();
    qsizetype start = 0;
    // The "<=" lets a final line with no break be read. For "a\n" (size 2), the second pass sees
    // an empty line at 2 and then stops.
    while (start <= size) {
        qsizetype end = start;
        while (end < size && AText.at(end) != QLatin1Char('\n') && AText.at(end) != QLatin1Char('\r'))
            ++end;
        const QStringView raw = QStringView(AText).mid(start, end - start);
        start = end + 1;
        // CR LF is one break, while a lone CR or LF is also one break each.
        if (end + 1 < size && AText.at(end) == QLatin1Char('\r') && AText.at(end + 1) == QLatin1Char('\n'))
            ++start;
        const QString line = Trimmed(raw.toString());
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // A line like "[x" without the closing bracket is not a header; it is read as an entry.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = Trimmed(line.mid(1, line.size() - 2));
            // Looked up by hash: a file of many sections stays linear too.
            const auto [at, added] = sectionIndex.try_emplace(name.toCaseFolded(), doc.FSections.size());
            if (added)
                doc.FSections.push_back(TSection{name, {}});
            // current is taken again after each push_back, which may move the vector and
            // invalidate older pointers.
            current = &doc.FSections[at->second];
            continue;
        }
        // Lines before the first section have nowhere to go and are dropped.
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line with no "=" stays as a non-pair. "a=b=c" splits at the first "=", giving key "a"
        // and value "b=c".
        if (eq < 0)
            current->entries.push_back(TEntry{line, QString(), false});
        else
            current->entries.push_back(TEntry{TrimmedRight(line.left(eq)), TrimmedLeft(line.mid(eq + 1)), true});
    }
    return doc;
}

TIniDocument TIniDocument::FromUtf8(const QByteArray &AData)
{
    QByteArray data = AData;
    if (data.startsWith(kBom))
        data.remove(0, kBom.size());
    return FromText(QString::fromUtf8(data));
}

TIniDocument TIniDocument::LoadFromFile(const QString &AFileName)
{
    const std::optional<QByteArray> data = ReadSmallFile(AFileName);
    return data ? FromUtf8(*data) : TIniDocument();
}

QByteArray TIniDocument::ToUtf8() const
{
    const QLatin1String eol("\r\n");
    // A size estimate for reserve only. The 6 covers "[", "]" and two CR LF; the 3 covers "=" and
    // CR LF.
    qsizetype size = 0;
    for (const TSection &s : FSections) {
        size += s.name.size() + 6;
        for (const TEntry &e : s.entries)
            size += e.key.size() + e.value.size() + 3;
    }
    QString text;
    text.reserve(size);
    for (const TSection &s : FSections) {
        text += QLatin1Char('[');
        AppendOneLine(text, s.name);
        text += QLatin1Char(']');
        text += eol;
        for (const TEntry &e : s.entries) {
            if (e.isPair) {
                AppendOneLine(text, e.key);
                text += QLatin1Char('=');
                AppendOneLine(text, e.value);
            } else {
                // A non-pair key was read from a single line, so it already holds no line breaks.
                text += e.key;
            }
            text += eol;
        }
        text += eol;
    }
    return kBom + text.toUtf8();
}

void TIniDocument::SaveToFile(const QString &AFileName) const
{
    WriteFileAtomically(AFileName, ToUtf8());
}

const TIniDocument::TSection *TIniDocument::FindSection(const QString &AName) const
{
    // The first section whose name matches case-insensitively wins.
    for (const TSection &s : FSections)
        if (SameName(s.name, AName))
            return &s;
    return nullptr;
}

TIniDocument::TSection *TIniDocument::FindSection(const QString &AName)
{
    for (TSection &s : FSections)
        if (SameName(s.name, AName))
            return &s;
    return nullptr;
}

const TIniDocument::TEntry *TIniDocument::FindEntry(const TSection &ASection, const QString &AKey)
{
    for (const TEntry &e : ASection.entries)
        if (e.isPair && SameName(e.key, AKey))
            return &e;
    return nullptr;
}

bool TIniDocument::HasSection(const QString &ASection) const
{
    return FindSection(ASection) != nullptr;
}

bool TIniDocument::HasKey(const QString &ASection, const QString &AKey) const
{
    const TSection *s = FindSection(ASection);
    return s && FindEntry(*s, AKey);
}

QString TIniDocument::ReadString(const QString &ASection, const QString &AKey, const QString &ADefault) const
{
    const TSection *s = FindSection(ASection);
    if (!s)
        return ADefault;
    const TEntry *e = FindEntry(*s, AKey);
    return e ? e->value : ADefault;
}

void TIniDocument::WriteString(const QString &ASection, const QString &AKey, const QString &AValue)
{
    TSection *s = FindSection(ASection);
    if (!s) {
        FSections.push_back(TSection{ASection, {}});
        // The new section is the last element, so back() points to it.
        s = &FSections.back();
    }
    for (TEntry &e : s->entries) {
        if (e.isPair && SameName(e.key, AKey)) {
            e.value = AValue;
            return;
        }
    }
    // A new key goes at the end of its section, after any non-pair lines.
    s->entries.push_back(TEntry{AKey, AValue, true});
}

QStringList TIniDocument::SectionNames() const
{
    QStringList names;
    for (const TSection &s : FSections)
        names.append(s.name);
    return names;
}

QStringList TIniDocument::KeyNames(const QString &ASection) const
{
    QStringList names;
    if (const TSection *s = FindSection(ASection))
        for (const TEntry &e : s->entries)
            if (e.isPair)
                names.append(e.key);
    return names;
}
