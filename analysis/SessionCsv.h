#pragma once

#include "storage/SessionNames.h"

#include <QByteArray>
#include <QChar>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

class TSessionConditions;

// A session as a table for a spreadsheet: UTF-8 with a byte-order mark, ";"
// (or the chosen separator) between fields, CR LF after every row, numbers with the default locale's
// decimal separator and an ASCII minus, so that a double click opens it
// column by column under a Russian locale too. A field holding ";", a quote,
// a line break or surrounding blanks is quoted, quotes doubled.
//
// Rows: "Сессия" and the noted conditions (date as yyyy-MM-dd); an empty
// row; the runs in list order, hidden ones too (name, group, shown, final
// time, then every segment time, every cumulative time and every mean speed
// over a segment); an empty row; the summary of the groups, best first,
// with the mean time of each segment and its difference to the best group.
// Times are seconds with three decimals, speeds m/s with three decimals,
// percentages with two, p-values with six.
namespace SessionCsv {

// One cell of the table: a number (shown with Decimals decimals) or a text.
struct TCell
{
    QString Text;
    std::optional<double> Number;
    int Decimals = 0;
};
using TRow = std::vector<TCell>;

// The table before it becomes text, for the other spreadsheet formats.
std::vector<TRow> Table(const QString &ASession, const TSessionConditions &AConditions, const TResultList &AList);

// What separates the fields and the decimals.
struct TFormat
{
    QChar Field = QLatin1Char(';');
    QChar Decimal = QLatin1Char(',');
    // ";" and the default locale's decimal separator.
    static TFormat Default();
    // What a spreadsheet under ALocale reads on a double click: a decimal
    // comma with ";" between fields, a decimal point with ",".
    static TFormat ForLocale(const QLocale &ALocale);
};

// In the Default() format.
QByteArray Build(const QString &ASession, const TSessionConditions &AConditions, const TResultList &AList);
// A field holding AFormat.Field (also a number whose decimal separator it
// is) is quoted.
QByteArray Build(const QString &ASession, const TSessionConditions &AConditions, const TResultList &AList,
                 const TFormat &AFormat);

} // namespace SessionCsv
