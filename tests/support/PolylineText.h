#pragma once

#include <QList>
#include <QPointF>
#include <QStringList>

#include <cmath>

// A point with no number: a gap in a line.
inline const QPointF PolylineGap(qQNaN(), qQNaN());

// A polyline as text ("0,0 16,0 gap 20,5"), for comparing lines in tests.
inline QString PolylineText(const QList<QPointF> &APoints)
{
    QStringList parts;
    for (const QPointF &p : APoints)
        parts << (std::isnan(p.x()) ? QStringLiteral("gap") : QStringLiteral("%1,%2").arg(p.x()).arg(p.y()));
    return parts.join(QLatin1Char(' '));
}
