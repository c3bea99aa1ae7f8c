#pragma once

#include <QString>

// A number as the user reads it on screen and in exported tables: fixed
// point with ADecimals decimals, the default locale's decimal separator and
// minus sign, no grouping (a spreadsheet would take "1 234,5" for text). A
// value that rounds to zero has no sign; a value that is not finite gives
// the empty text. ATrimZeros drops trailing zeros of the decimals, and the
// separator with them ("-5.500" -> "-5.5", "80.000" -> "80").
QString LocaleNumberText(double AValue, int ADecimals, bool ATrimZeros = false);
