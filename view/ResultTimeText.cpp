/*
 * Formats a time in milliseconds as seconds with two decimals, using the locale's minus sign and
 * decimal point; it gives empty text when rounding to hundredths throws.
 */
#include "view/ResultTimeText.h"

#include "base/AppError.h"
#include "base/Rounding.h"

#include <QLocale>

#include <cstdlib>

QString ResultTimeText(double ATimeMs)
{
    int hundredths = 0;
    try {
        hundredths = RoundHalfEven(ATimeMs / 10.0);
    } catch (const EConvertError &) {
        return QString();
    }
    // Division truncates toward zero and abs drops the sign, so -1234 hundredths gives 12 and 34,
    // shown as minus, 12, point, 34.
    const int whole = std::abs(hundredths / 100);
    const int frac = std::abs(hundredths % 100);
    const QString sign = hundredths < 0 ? QLocale().negativeSign() : QString();
    return sign + QString::number(whole) + QLocale().decimalPoint() + QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
}
