#pragma once

#include "storage/SessionNames.h"

#include <QByteArray>
#include <QString>

class TSessionConditions;

// A session as a table for a spreadsheet: UTF-8 with a byte-order mark, ";"
// between fields, CR LF after every row, numbers with the default locale's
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

QByteArray Build(const QString &ASession, const TSessionConditions &AConditions, const TResultList &AList);

} // namespace SessionCsv
