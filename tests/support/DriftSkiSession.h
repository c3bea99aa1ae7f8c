#pragma once

#include "storage/LSResult.h"

#include <QDateTime>
#include <QDir>
#include <QString>
#include <QTimeZone>

#include <cmath>
#include <memory>

// A ski test with a reference ski on a track that gets slower: the
// reference "Эталон" and the skis "A", "B", "C" run in rounds
// (Э A B C, four times, and Э once more at the end), one run every four
// minutes from 10:00 (UTC+3), over three segments of 10, 15 and 15 m.
// A run's final time is its ski's time plus 0.6 s per hour since the start
// plus a small noise, in whole milliseconds:
//   ski time: Э 14.000, A 14.040, B 14.150, C 14.060 s;
//   noise (ms) in run order: 4 -3 6 -5 -2 5 -4 3 6 -6 2 -1 -4 3 -5 4 1.
// So the later a ski runs in its round, the more the raw mean overstates
// it (by 0.04 s per place); the drift model takes that out.
struct TDriftRunPlan
{
    QString Descr;
    QString Group;
    QDateTime Finished;
    double FinalMs = 0.0;
};

inline std::vector<TDriftRunPlan> DriftSkiRuns()
{
    static const char *const kSkis[] = {"Эталон", "A", "B", "C"};
    static const double kSkiMs[] = {14000, 14040, 14150, 14060};
    static const int kNoise[] = {4, -3, 6, -5, -2, 5, -4, 3, 6, -6, 2, -1, -4, 3, -5, 4, 1};
    const QDateTime start(QDate(2026, 2, 3), QTime(10, 0), QTimeZone(3 * 3600));
    std::vector<TDriftRunPlan> runs;
    for (int i = 0; i < 17; ++i) {
        const int ski = i % 4;
        const double minutes = 4.0 * i;
        TDriftRunPlan r;
        r.Group = QString::fromUtf8(kSkis[ski]);
        r.Descr = QStringLiteral("%1_%2").arg(r.Group).arg(i + 1, 2, 10, QLatin1Char('0'));
        r.Finished = start.addSecs(qint64(minutes * 60.0));
        r.FinalMs = kSkiMs[ski] + std::round(600.0 * minutes / 60.0) + kNoise[i];
        runs.push_back(r);
    }
    return runs;
}

// The run a plan describes: segments in the proportions 0.17, 0.42, the rest.
inline std::unique_ptr<TLSResult> DriftSkiRun(const TDriftRunPlan &APlan)
{
    auto r = std::make_unique<TLSResult>();
    r->Descr = APlan.Descr;
    r->Group = APlan.Group;
    r->Finished = APlan.Finished;
    r->ReflectorCount = 4;
    static const double kDistances[] = {10.0, 15.0, 15.0};
    const double first = std::round(APlan.FinalMs * 0.17);
    const double second = std::round(APlan.FinalMs * 0.42);
    const double times[] = {first, second, APlan.FinalMs - first - second};
    for (int j = 0; j < 3; ++j) {
        r->ReflectorDistances[std::size_t(j)] = kDistances[j];
        r->ReflectorTimesMs[std::size_t(j)] = times[j];
    }
    r->RecalcFinalTimeMs();
    return r;
}

inline void WriteDriftSkiSession(const QString &AFolder)
{
    QDir().mkpath(AFolder);
    for (const TDriftRunPlan &s : DriftSkiRuns())
        DriftSkiRun(s)->SaveToFile(AFolder + QLatin1Char('/') + s.Descr + QStringLiteral(".strc"));
}
