#pragma once

#include "storage/LSResult.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

// Runs as a glide tester records them on a slope: the run passes the first
// reflector at AStartSpeed (m/s) and then speeds up or slows down by
// ASlope(x) less AFriction (m/s², x in metres from the first reflector).
// Segment times are whole milliseconds, as the device reports them.
inline void FillGlideRun(TLSResult &R, const QList<double> &ADistances, double AStartSpeed,
                         const std::function<double(double)> &ASlope, double AFriction)
{
    R.ReflectorCount = int(ADistances.size()) + 1;
    constexpr double dx = 0.01;
    double v = AStartSpeed;
    double x = 0.0;
    double elapsed = 0.0;
    double previous = 0.0;
    for (qsizetype j = 0; j < ADistances.size(); ++j) {
        const double end = x + ADistances[j];
        while (x < end - dx / 2) {
            const double a = ASlope(x) - AFriction;
            v = std::sqrt(std::max(0.09, v * v + 2.0 * a * dx));
            elapsed += dx / v;
            x += dx;
        }
        x = end;
        const double total = std::round(elapsed * 1000.0);
        R.ReflectorDistances[std::size_t(j)] = ADistances[j];
        R.ReflectorTimesMs[std::size_t(j)] = total - previous;
        previous = total;
    }
    R.RecalcFinalTimeMs();
}

// The default layout: six reflectors 5 m apart on an even slope that
// flattens out towards its end.
inline void FillRun25(TLSResult &R, double AFriction)
{
    FillGlideRun(R, {5, 5, 5, 5, 5}, 2.5, [](double x) { return 0.95 - 0.015 * x; }, AFriction);
}

// A run named AName on the default layout; a larger AFriction is a slower
// run.
inline std::unique_ptr<TLSResult> MakeRun25(const QString &AName, double AFriction, bool AActive = true)
{
    auto r = std::make_unique<TLSResult>();
    r->Descr = AName;
    FillRun25(*r, AFriction);
    r->Active = AActive;
    return r;
}

// Writes R as a measurement file into the session folder AFolder, under its
// name, as the program stores it.
inline void SaveRunInto(const QString &AFolder, const TLSResult &R)
{
    R.SaveToFile(AFolder + QLatin1Char('/') + R.Descr + QStringLiteral(".strc"));
}

// A longer layout: seven reflectors 10 m apart, a steep start and a flat
// end where the run slows down again.
inline void FillRun60(TLSResult &R, double AFriction)
{
    FillGlideRun(R, {10, 10, 10, 10, 10, 10}, 3.0, [](double x) { return x < 30 ? 1.2 : -0.15; }, AFriction);
}

// ASegments segments of 5 m on a long even slope (976 samples for 39).
inline void FillLongRun(TLSResult &R, int ASegments, double AFriction)
{
    QList<double> d(ASegments, 5.0);
    FillGlideRun(R, d, 2.5, [](double x) { return 0.6 - 0.002 * x; }, AFriction);
}
