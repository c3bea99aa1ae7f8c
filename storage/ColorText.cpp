/*
 * Converts colours between 32-bit ARGB values and the text the files hold. A keyword table is
 * built on first use and shared by every function here; it maps Qt's colour names, lower-cased, to
 * their values, and maps each value back to its alphabetically first name. FormatColor prefers a
 * keyword, then "Null" for zero, then eight hex digits. TryReadColor tries these in order: hex
 * after "#" or "x", "Null", a keyword, then decimal. ReadColor raises when TryReadColor fails.
 */
#include "storage/ColorText.h"

#include "base/AppError.h"
#include "storage/ValueText.h"

#include <QCoreApplication>
#include <QColor>
#include <QHash>

namespace {

struct TKeywordTable
{
    QStringList names;                   // lower case, sorted
    QHash<QString, TAlphaColor> byName;  // lower case name -> value
    QHash<TAlphaColor, QString> byValue; // value -> first name in alphabetical order

    TKeywordTable()
    {
        // Qt's own list of the SVG/CSS colour keywords.
        for (const QString &n : QColor::colorNames()) {
            const QString lower = n.toLower();
            // Transparent is 0; if it were kept, FormatColor(0) would write a keyword instead of
            // "Null".
            if (lower == QLatin1String("transparent"))
                continue;
            names.append(lower);
        }
        names.sort();
        // Lower-casing can make two names equal, so KeywordNames would otherwise list one twice.
        names.removeDuplicates();
        for (const QString &n : std::as_const(names)) {
            const TAlphaColor v = QColor::fromString(n).rgba();
            byName.insert(n, v);
            // Names are visited in sorted order, so a value shared by two names (gray, grey) keeps
            // the first one, "gray".
            if (!byValue.contains(v))
                byValue.insert(v, n);
        }
    }
};

const TKeywordTable &Table()
{
    // Built once, on the first call; C++ makes this initialisation thread-safe.
    static const TKeywordTable table;
    return table;
}

} // namespace

QString TColorText::KeywordText(const QString &AKeyword)
{
    const QString lower = AKeyword.toLower();
    // Example: "DARKGRAY" becomes "darkgray" and then "Darkgray".
    return lower.left(1).toUpper() + lower.mid(1);
}

const QStringList &TColorText::KeywordNames()
{
    return Table().names;
}

bool TColorText::TryKeywordColor(const QString &AName, TAlphaColor &AColor)
{
    const auto &t = Table();
    const auto it = t.byName.constFind(AName.trimmed().toLower());
    if (it == t.byName.constEnd())
        return false;
    AColor = it.value();
    return true;
}

QString TColorText::FormatColor(TAlphaColor AColor)
{
    const auto &t = Table();
    const auto it = t.byValue.constFind(AColor);
    if (it != t.byValue.constEnd())
        return KeywordText(it.value());
    if (AColor == 0)
        return QStringLiteral("Null");
    // The field is zero-padded to 8 digits: 0xFF means "#000000FF", and 0x80FF0000 gives
    // "#80FF0000".
    return QStringLiteral("#%1").arg(AColor, 8, 16, QLatin1Char('0')).toUpper();
}

bool TColorText::TryReadColor(const QString &AText, TAlphaColor &AColor)
{
    const QString text = AText.trimmed();
    if (text.isEmpty())
        return false;
    if (text.startsWith(QLatin1Char('#')) || text.startsWith(QLatin1Char('x'), Qt::CaseInsensitive)) {
        const QString digits = text.mid(1);
        // More than 8 digits cannot fit in 32 bits, and a bare "#" names nothing.
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        bool ok = false;
        const quint32 v = digits.toUInt(&ok, 16);
        if (!ok)
            return false;
        AColor = v;
        return true;
    }
    if (text.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0) {
        AColor = 0;
        return true;
    }
    if (TryKeywordColor(text, AColor))
        return true;
    // A negative decimal keeps its bits: "-1" becomes 0xFFFFFFFF.
    int v = 0;
    if (TValueText::TryReadInteger(text, v)) {
        AColor = TAlphaColor(quint32(v));
        return true;
    }
    // Decimal beyond the signed range still names the bits of a colour.
    bool ok = false;
    // Example: "4294967295" is too large for int but fits quint32.
    const quint32 u = text.toUInt(&ok, 10);
    if (ok) {
        AColor = u;
        return true;
    }
    return false;
}

TAlphaColor TColorText::ReadColor(const QString &AText)
{
    TAlphaColor c = 0;
    if (!TryReadColor(AText, c))
        throw EConvertError(QCoreApplication::translate("ColorText", "\"%1\" не является цветом").arg(AText));
    return c;
}
