#pragma once

#include <QString>

// A p-value as the user reads it, with the locale's decimal separator:
// below 0.001 "< 0,001"; below 0.1 three significant digits ("0,0499",
// "0,00123"); else three decimals ("0,205"). A value under AThreshold is
// cut, never rounded, up to it: 0.04999 reads "0,0499", never "0,0500",
// so a value that is significant never looks as if it were not. Empty for
// a value that is not a number between 0 and 1.
QString PValueText(double AP, double AThreshold = 0.05);
