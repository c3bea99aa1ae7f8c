#pragma once

#include "storage/LSResult.h"

#include <QDir>
#include <QString>

#include <cmath>

// A ski test as testers run it: three skis, four runs each, interleaved
// (Ski1_01, Ski2_02, Ski3_03, Ski1_04, …), over six reflectors. The final
// times are chosen for checking by hand (seconds):
//   Ski1 14.050 14.080 14.020 14.070  mean 14.055
//   Ski2 14.140 14.110 14.170 14.120  mean 14.135
//   Ski3 14.260 14.310 14.240 14.290  mean 14.275
// Ski1's and Ski2's segments share one profile; Ski3 loses on the last two
// segments. Each run is written as a measurement file into AFolder.
inline void WriteSkiTestSession(const QString &AFolder)
{
    static const double kDistances[] = {10.0, 15.0, 15.0, 15.0, 15.0};
    static const double kProfile[] = {0.1700, 0.2270, 0.2040, 0.1960, 0.2030};
    static const double kProfile3[] = {0.1690, 0.2250, 0.2020, 0.1990, 0.2050};
    static const double kFinalMs[3][4] = {{14050, 14080, 14020, 14070},
                                          {14140, 14110, 14170, 14120},
                                          {14260, 14310, 14240, 14290}};
    static const unsigned kColors[3] = {0xFF1E90FFu, 0xFFFF8C00u, 0xFF2E8B57u};
    QDir().mkpath(AFolder);
    int number = 1;
    for (int run = 0; run < 4; ++run) {
        for (int ski = 0; ski < 3; ++ski, ++number) {
            TLSResult r;
            r.Descr = QStringLiteral("Ski%1_%2").arg(ski + 1).arg(number, 2, 10, QLatin1Char('0'));
            r.ReflectorCount = 6;
            r.Color = kColors[ski];
            const double *profile = ski == 2 ? kProfile3 : kProfile;
            double rest = kFinalMs[ski][run];
            for (int j = 0; j < 5; ++j) {
                r.ReflectorDistances[std::size_t(j)] = kDistances[j];
                const double ms = j < 4 ? std::round(kFinalMs[ski][run] * profile[j]) : rest;
                r.ReflectorTimesMs[std::size_t(j)] = ms;
                rest -= ms;
            }
            r.SaveToFile(AFolder + QLatin1Char('/') + r.Descr + QStringLiteral(".strc"));
        }
    }
}
