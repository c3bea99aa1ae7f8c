/*
 * Formats a p-value with decimals chosen by its size, rounding unless that would lift it to the
 * threshold.
 */
#include "analysis/PValueText.h"

#include "base/NumberText.h"

#include <cmath>

QString PValueText(double AP, double AThreshold)
{
    if (!std::isfinite(AP) || AP < 0.0 || AP > 1.0)
        return QString();
    if (AP < 0.001)
        return QStringLiteral("< ") + LocaleNumberText(0.001, 3);
    const int decimals = AP < 0.01 ? 5 : AP < 0.1 ? 4 : 3;
    const double scale = std::pow(10.0, decimals);
    double shown = std::round(AP * scale) / scale;
    // Example: 0.04996 rounds to 0.05 at four decimals, so the floor gives 0.0499.
    if (AP < AThreshold && shown >= AThreshold)
        shown = std::floor(AP * scale) / scale;
    return LocaleNumberText(shown, decimals);
}
