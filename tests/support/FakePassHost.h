#pragma once

#include "base/IDebugLog.h"
#include "base/IFeedbackSignals.h"
#include "timing/IReflectorPassHost.h"

#include <QStringList>

// The run as the reflector pass processor sees it: the link, the big result
// label, the debug memo and the beeps. Host calls and signals go to one
// journal in order: "beep1", "beep2", "error", "final <ms>",
// "async <command>", "probe <text>"; the debug memo's lines go to `log`.
class TFakePassHost final : public IReflectorPassHost, public IDebugLog, public IFeedbackSignals
{
public:
    bool IsBTConnectionActive() override { return active; }
    void ShowFinalTime(double ATimeMs) override { journal.append(QStringLiteral("final %1").arg(ATimeMs)); }
    void SendBTCommandAsync(const QString &ACommand) override { journal.append(QStringLiteral("async ") + ACommand); }
    bool IsProbeChecked() override { return probe; }
    void SetResultIndicatorText(const QString &AText) override { journal.append(QStringLiteral("probe ") + AText); }

    int LineCount() const override { return int(log.size()); }
    void Clear() override { log.clear(); }
    void Append(const QString &ALine) override { log.append(ALine); }

    void PlayBeep1() override { journal.append(QStringLiteral("beep1")); }
    void PlayBeep2() override { journal.append(QStringLiteral("beep2")); }
    void PlayBeepError() override { journal.append(QStringLiteral("error")); }

    bool active = true;
    bool probe = false;
    QStringList journal;
    QStringList log;
};
