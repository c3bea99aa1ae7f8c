/*
 * Formats in fixed point with the default locale and no group separators. It strips the minus from
 * a result whose digits are all zero, and on request trims trailing zeros and a bare separator.
 */
#include "base/NumberText.h"

#include <QLocale>

#include <cmath>

QString LocaleNumberText(double AValue, int ADecimals, bool ATrimZeros)
{
    if (!std::isfinite(AValue))
        return QString();
    QLocale loc;
    loc.setNumberOptions(loc.numberOptions() | QLocale::OmitGroupSeparator);
    QString s = loc.toString(AValue, 'f', ADecimals);
    // "-0.000" is zero.
    const QString minus = loc.negativeSign();
    if (s.startsWith(minus)) {
        bool nonZero = false;
        for (const QChar c : s)
            nonZero = nonZero || (c.isDigit() && c.digitValue() != 0);
        if (!nonZero)
            s.remove(0, minus.size());
    }
    const QString point = loc.decimalPoint();
    if (ATrimZeros && ADecimals > 0 && s.contains(point)) {
        const QString zero = loc.zeroDigit();
        // With 3 decimals, 80.000 trims to 80., then to 80.
        while (s.endsWith(zero))
            s.chop(zero.size());
        if (s.endsWith(point))
            s.chop(point.size());
    }
    return s;
}
