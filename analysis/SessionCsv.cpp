/*
 * Builds the session's spreadsheet table as typed cells and renders it as CSV. Table collects the
 * header rows, one row per run and the group summary from CalcSkiSummary as TCell rows. Build
 * turns each number cell into text with NumberText, guards and quotes every field with Field, and
 * ends each row with CR LF.
 */
#include "analysis/SessionCsv.h"

#include "analysis/SkiSummary.h"
#include "storage/LSResult.h"
#include "storage/SessionConditions.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A spreadsheet runs a cell that begins with "=", "+", "-" or "@" as a
// formula; a run or session name from a copied session must stay text, so
// such a cell gets the apostrophe that marks text. Plain numbers stay numbers.
QString Inert(const QString &AText)
{
    // Only negative numbers need this exception: "-12,5" or "-3.000" stays a number, while "-x" or
    // "--" gets the apostrophe.
    static const QRegularExpression plainNumber(QStringLiteral("^-\\d+([.,]\\d+)?$"));
    if (AText.isEmpty())
        return AText;
    const QChar first = AText.front();
    // A leading tab or carriage return is guarded as well.
    const bool formula = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('@')
                         || first == QLatin1Char('\t') || first == QLatin1Char('\r')
                         || (first == QLatin1Char('-') && !plainNumber.match(AText).hasMatch());
    return formula ? QLatin1Char('\'') + AText : AText;
}

QString Field(const QString &ARaw, QChar ASeparator)
{
    // The apostrophe goes in before quoting, so it ends up inside the quotes, and a"b becomes
    // "a""b".
    const QString AText = Inert(ARaw);
    // Leading or trailing whitespace also forces quotes, so the blanks stay part of the field.
    const bool quote = AText.contains(ASeparator) || AText.contains(QLatin1Char('"'))
                       || AText.contains(QLatin1Char('\r')) || AText.contains(QLatin1Char('\n'))
                       || AText != AText.trimmed();
    if (!quote)
        return AText;
    QString s = AText;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

using SessionCsv::TCell;

// A number with ADecimals decimals, an ASCII minus (spreadsheets read it
// under every locale) and no grouping; no sign when it rounds to zero.
QString NumberText(double AValue, int ADecimals, QChar ADecimal)
{
    if (!std::isfinite(AValue))
        return QString();
    QString s = QString::number(AValue, 'f', ADecimals);
    // A negative value that rounds to zero loses its sign: -0.0004 with three decimals gives
    // "-0.000", which has no nonzero digit, so it becomes "0.000".
    if (s.startsWith(QLatin1Char('-'))
        && std::none_of(s.cbegin(), s.cend(), [](QChar c) { return c.isDigit() && c != QLatin1Char('0'); }))
        s.remove(0, 1);
    // QString::number always writes a point, which is then swapped for the chosen separator: 1.5
    // with three decimals and "," gives "1,500".
    s.replace(QLatin1Char('.'), ADecimal);
    return s;
}

TCell Number(double AValue, int ADecimals)
{
    TCell c;
    // A non-finite value leaves the cell with neither text nor number, so it is empty.
    if (std::isfinite(AValue)) {
        c.Number = AValue;
        c.Decimals = ADecimals;
    }
    return c;
}

TCell Number(const std::optional<double> &AValue, int ADecimals)
{
    return AValue ? Number(*AValue, ADecimals) : TCell();
}

TCell Integer(int AValue)
{
    return Number(double(AValue), 0);
}

TCell Seconds(double AMs)
{
    return Number(AMs / 1000.0, 3);
}

using TCells = std::vector<TCell>;

TCells Texts(const QStringList &ATexts)
{
    TCells cells;
    cells.reserve(std::size_t(ATexts.size()));
    for (const QString &t : ATexts)
        cells.push_back(TCell{t, std::nullopt, 0});
    return cells;
}

TCells operator+(TCells A, const TCells &B)
{
    A.insert(A.end(), B.cbegin(), B.cend());
    return A;
}

class TRows
{
public:
    void Add(const TCells &ACells) { FRows.push_back(ACells); }
    void Add(const QStringList &ATexts) { FRows.push_back(Texts(ATexts)); }
    std::vector<SessionCsv::TRow> Rows() const { return FRows; }

private:
    std::vector<SessionCsv::TRow> FRows;
};

// Numbered column captions: "Участок %1, с" with 3 gives three captions numbered 1 to 3.
QStringList Numbered(const QString &AFormat, int ACount)
{
    QStringList list;
    for (int j = 1; j <= ACount; ++j)
        list.append(AFormat.arg(j));
    return list;
}

} // namespace

std::vector<SessionCsv::TRow> SessionCsv::Table(const QString &ASession, const TSessionConditions &AConditions,
                                                const TResultList &AList)
{
    TRows rows;
    rows.Add({QStringLiteral("Сессия"), ASession});
    for (const auto &[caption, text] : AConditions.Lines(true))
        rows.Add({caption, text});
    rows.Add(QStringList());

    // The widest run sets the number of segment columns, so every run row lines up with the
    // header.
    int segments = 0;
    for (const auto &r : AList)
        segments = std::max(segments, r->SegmentCount());
    rows.Add(QStringList{QStringLiteral("Заезд"), QStringLiteral("Лыжи"), QStringLiteral("Показан"),
                         QStringLiteral("Время, с")}
             + Numbered(QStringLiteral("Участок %1, с"), segments)
             + Numbered(QStringLiteral("Отсечка %1, с"), segments)
             + Numbered(QStringLiteral("Скорость %1, м/с"), segments));
    for (const auto &r : AList) {
        TCells times;
        TCells cumulative;
        TCells speeds;
        double elapsedMs = 0.0;
        for (int j = 0; j < segments; ++j) {
            // A run with fewer segments gets empty cells for the rest, so its later columns stay
            // under their captions.
            if (j >= r->SegmentCount()) {
                times.push_back(TCell());
                cumulative.push_back(TCell());
                speeds.push_back(TCell());
                continue;
            }
            const double ms = r->ReflectorTimesMs[std::size_t(j)];
            // Cumulative time is the running sum: segments of 2000 and 2500 ms give 2.000 and
            // 4.500 s.
            elapsedMs += ms;
            times.push_back(Seconds(ms));
            cumulative.push_back(Seconds(elapsedMs));
            // Mean speed is the segment's distance over its time in seconds, for example 10 over
            // 2000 ms gives 5.000. A zero or negative time gives an empty cell.
            speeds.push_back(ms > 0.0 ? Number(r->ReflectorDistances[std::size_t(j)] / (ms / 1000.0), 3) : TCell());
        }
        rows.Add(Texts({r->Descr, SkiSummary::GroupName(r->Descr),
                        r->Active ? QStringLiteral("да") : QStringLiteral("нет")})
                 + TCells{Seconds(r->FinalTimeMs)} + times + cumulative + speeds);
    }
    rows.Add(QStringList());

    // The summary includes only the runs that SkiSummary::Counts accepts, so some rows above may
    // be missing from it.
    const TSkiSummary summary = CalcSkiSummary(AList);
    rows.Add(QStringList{QStringLiteral("Лыжи"), QStringLiteral("Место"), QStringLiteral("Заездов"),
                         QStringLiteral("Среднее, с"), QStringLiteral("СКО, с"), QStringLiteral("Лучший, с"),
                         QStringLiteral("Лучший заезд"), QStringLiteral("Отставание, с"),
                         QStringLiteral("Отставание, %"), QStringLiteral("p")}
             + Numbered(QStringLiteral("Участок %1: среднее, с"), summary.SegmentCount)
             + Numbered(QStringLiteral("Участок %1: отставание, с"), summary.SegmentCount));
    for (const TSkiGroupStat &g : summary.Groups) {
        TCells means;
        TCells behind;
        // These columns follow the summary's own SegmentCount, which can be smaller than the run
        // section's when the widest run does not count.
        for (int j = 0; j < summary.SegmentCount; ++j) {
            means.push_back(Number(g.SegmentMeans[std::size_t(j)], 3));
            behind.push_back(Number(g.SegmentBehind[std::size_t(j)], 3));
        }
        rows.Add(TCells{TCell{g.Name, std::nullopt, 0}, Integer(g.Rank), Integer(g.Count), Number(g.Mean, 3),
                        Number(g.Sd, 3), Number(g.Best, 3), TCell{g.BestRun, std::nullopt, 0}, Number(g.Behind, 3),
                        Number(g.BehindPercent, 2), Number(g.P, 6)}
                 + means + behind);
    }
    return rows.Rows();
}

SessionCsv::TFormat SessionCsv::TFormat::Default()
{
    // A locale whose decimal separator is not a single character falls back to a point.
    const QString point = QLocale().decimalPoint();
    return TFormat{QLatin1Char(';'), point.size() == 1 ? point.front() : QLatin1Char('.')};
}

SessionCsv::TFormat SessionCsv::TFormat::ForLocale(const QLocale &ALocale)
{
    const QString point = ALocale.decimalPoint();
    const QChar decimal = point.size() == 1 ? point.front() : QLatin1Char('.');
    // The field separator must differ from the decimal one: a "," decimal gets ";", and any other
    // decimal gets ",".
    return TFormat{decimal == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(','), decimal};
}

QByteArray SessionCsv::Build(const QString &ASession, const TSessionConditions &AConditions, const TResultList &AList)
{
    return Build(ASession, AConditions, AList, TFormat::Default());
}

QByteArray SessionCsv::Build(const QString &ASession, const TSessionConditions &AConditions, const TResultList &AList,
                             const TFormat &AFormat)
{
    QString text;
    for (const TRow &row : Table(ASession, AConditions, AList)) {
        QStringList fields;
        fields.reserve(qsizetype(row.size()));
        for (const TCell &c : row)
            fields.append(Field(c.Number ? NumberText(*c.Number, c.Decimals, AFormat.Decimal) : c.Text, AFormat.Field));
        text += fields.join(AFormat.Field) + QLatin1String("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
}
