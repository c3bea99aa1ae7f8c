#include "analysis/SessionCsv.h"

#include "analysis/SkiSummary.h"
#include "base/NumberText.h"
#include "storage/LSResult.h"
#include "storage/SessionConditions.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// A spreadsheet runs a cell that begins with "=", "+", "-" or "@" as a
// formula; a run or session name from a copied session must stay text, so
// such a cell gets the apostrophe that marks text. Plain numbers stay numbers.
QString Inert(const QString &AText)
{
    static const QRegularExpression plainNumber(QStringLiteral("^-\\d+([.,]\\d+)?$"));
    if (AText.isEmpty())
        return AText;
    const QChar first = AText.front();
    const bool formula = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('@')
                         || first == QLatin1Char('\t') || first == QLatin1Char('\r')
                         || (first == QLatin1Char('-') && !plainNumber.match(AText).hasMatch());
    return formula ? QLatin1Char('\'') + AText : AText;
}

QString Field(const QString &ARaw)
{
    const QString AText = Inert(ARaw);
    const bool quote = AText.contains(QLatin1Char(';')) || AText.contains(QLatin1Char('"'))
                       || AText.contains(QLatin1Char('\r')) || AText.contains(QLatin1Char('\n'))
                       || AText != AText.trimmed();
    if (!quote)
        return AText;
    QString s = AText;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Spreadsheets read the ASCII minus under every locale; some locales have
// their own sign.
QString Number(double AValue, int ADecimals)
{
    QString s = LocaleNumberText(AValue, ADecimals);
    const QString minus = QLocale().negativeSign();
    if (minus != QLatin1String("-") && s.startsWith(minus))
        s.replace(0, minus.size(), QLatin1String("-"));
    return s;
}

QString Number(const std::optional<double> &AValue, int ADecimals)
{
    return AValue ? Number(*AValue, ADecimals) : QString();
}

QString Seconds(double AMs)
{
    return Number(AMs / 1000.0, 3);
}

class TRows
{
public:
    void Add(const QStringList &AFields)
    {
        QStringList fields;
        fields.reserve(AFields.size());
        for (const QString &f : AFields)
            fields.append(Field(f));
        FText += fields.join(QLatin1Char(';')) + QLatin1String("\r\n");
    }
    QByteArray Bytes() const { return QByteArray("\xEF\xBB\xBF", 3) + FText.toUtf8(); }

private:
    QString FText;
};

QStringList Numbered(const QString &AFormat, int ACount)
{
    QStringList list;
    for (int j = 1; j <= ACount; ++j)
        list.append(AFormat.arg(j));
    return list;
}

} // namespace

QByteArray SessionCsv::Build(const QString &ASession, const TSessionConditions &AConditions, const TResultList &AList)
{
    TRows rows;
    rows.Add({QStringLiteral("Сессия"), ASession});
    for (const auto &[caption, text] : AConditions.Lines(true))
        rows.Add({caption, text});
    rows.Add({});

    int segments = 0;
    for (const auto &r : AList)
        segments = std::max(segments, r->SegmentCount());
    rows.Add(QStringList{QStringLiteral("Заезд"), QStringLiteral("Лыжи"), QStringLiteral("Показан"),
                         QStringLiteral("Время, с")}
             + Numbered(QStringLiteral("Участок %1, с"), segments)
             + Numbered(QStringLiteral("Отсечка %1, с"), segments)
             + Numbered(QStringLiteral("Скорость %1, м/с"), segments));
    for (const auto &r : AList) {
        QStringList times;
        QStringList cumulative;
        QStringList speeds;
        double elapsedMs = 0.0;
        for (int j = 0; j < segments; ++j) {
            if (j >= r->SegmentCount()) {
                times.append(QString());
                cumulative.append(QString());
                speeds.append(QString());
                continue;
            }
            const double ms = r->ReflectorTimesMs[std::size_t(j)];
            elapsedMs += ms;
            times.append(Seconds(ms));
            cumulative.append(Seconds(elapsedMs));
            speeds.append(ms > 0.0 ? Number(r->ReflectorDistances[std::size_t(j)] / (ms / 1000.0), 3) : QString());
        }
        rows.Add(QStringList{r->Descr, SkiSummary::GroupName(r->Descr),
                             r->Active ? QStringLiteral("да") : QStringLiteral("нет"), Seconds(r->FinalTimeMs)}
                 + times + cumulative + speeds);
    }
    rows.Add({});

    const TSkiSummary summary = CalcSkiSummary(AList);
    rows.Add(QStringList{QStringLiteral("Лыжи"), QStringLiteral("Место"), QStringLiteral("Заездов"),
                         QStringLiteral("Среднее, с"), QStringLiteral("СКО, с"), QStringLiteral("Лучший, с"),
                         QStringLiteral("Лучший заезд"), QStringLiteral("Отставание, с"),
                         QStringLiteral("Отставание, %"), QStringLiteral("p")}
             + Numbered(QStringLiteral("Участок %1: среднее, с"), summary.SegmentCount)
             + Numbered(QStringLiteral("Участок %1: отставание, с"), summary.SegmentCount));
    for (const TSkiGroupStat &g : summary.Groups) {
        QStringList means;
        QStringList behind;
        for (int j = 0; j < summary.SegmentCount; ++j) {
            means.append(Number(g.SegmentMeans[std::size_t(j)], 3));
            behind.append(Number(g.SegmentBehind[std::size_t(j)], 3));
        }
        rows.Add(QStringList{g.Name, QString::number(g.Rank), QString::number(g.Count), Number(g.Mean, 3),
                             Number(g.Sd, 3), Number(g.Best, 3), g.BestRun, Number(g.Behind, 3),
                             Number(g.BehindPercent, 2), Number(g.P, 6)}
                 + means + behind);
    }
    return rows.Bytes();
}
