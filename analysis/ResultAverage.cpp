#include "analysis/ResultAverage.h"

#include "base/AppError.h"
#include "storage/LSResult.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iterator>

const QString TResultAverage::LayoutMismatchMessage =
    QString::fromUtf8(QT_TRANSLATE_NOOP("ResultAverage", "Нельзя объединить измерения с разными конфигурациями рефлекторов"));
const QString TResultAverage::OutOfRangeMessage =
    QString::fromUtf8(QT_TRANSLATE_NOOP("ResultAverage", "Нельзя объединить измерения: среднее время вне допустимого диапазона"));

bool TResultAverage::SameLayout(const TLSResult &A, const TLSResult &B)
{
    if (A.ReflectorCount != B.ReflectorCount)
        return false;
    for (int i = 0; i < A.SegmentCount(); ++i)
        if (A.ReflectorDistances[i] != B.ReflectorDistances[i])
            return false;
    return true;
}

const QString TResultAverage::OnlyDamagedMessage =
    QCoreApplication::translate("ResultAverage", "Нельзя объединить измерения: все отмеченные измерения повреждены");

std::unique_ptr<TLSResult> TResultAverage::Average(const std::vector<const TLSResult *> &ASources)
{
    if (ASources.empty())
        return nullptr;
    // A damaged run is no result: it takes no part in the mean.
    std::vector<const TLSResult *> sources;
    std::copy_if(ASources.begin(), ASources.end(), std::back_inserter(sources),
                 [](const TLSResult *R) { return !R->Damaged; });
    if (sources.empty())
        throw EAppError(OnlyDamagedMessage);
    auto avg = std::make_unique<TLSResult>();
    const TAlphaColor ownColor = avg->Color;
    avg->AssignFrom(*sources.front());
    avg->Color = ownColor;
    const int n = avg->SegmentCount();
    for (std::size_t k = 1; k < sources.size(); ++k) {
        const TLSResult &m = *sources[k];
        if (!SameLayout(*avg, m))
            throw EAppError(QCoreApplication::translate("ResultAverage", LayoutMismatchMessage.toUtf8().constData()));
        for (int i = 0; i < n; ++i)
            avg->ReflectorTimesMs[i] += m.ReflectorTimesMs[i];
    }
    const double count = double(sources.size());
    for (int i = 0; i < n; ++i)
        avg->ReflectorTimesMs[i] /= count;
    avg->RecalcFinalTimeMs();
    // Times near the largest double in damaged files would sum to infinity;
    // such a record could not even be read back.
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(avg->ReflectorTimesMs[i]) || !std::isfinite(avg->ReflectorFinalTimesMs[i]))
            throw EAppError(QCoreApplication::translate("ResultAverage", OutOfRangeMessage.toUtf8().constData()));
    avg->Active = true;
    // The average belongs to its first run's ski under its own name ("…M"),
    // stands for all the runs its sources stood for, and is placed in time
    // at the middle of their finishes.
    // Counted over the runs averaged: a damaged source adds neither a run
    // nor a finish.
    avg->Group = sources.front()->SkiGroup();
    avg->GroupDerived = false;
    int runs = 0;
    qint64 finishSum = 0;
    bool allFinished = true;
    bool anyDerived = false;
    for (const TLSResult *m : sources) {
        runs += std::max(1, m->Averaged);
        allFinished = allFinished && m->Finished.isValid();
        anyDerived = anyDerived || m->FinishedDerived;
        if (m->Finished.isValid())
            finishSum += m->Finished.toMSecsSinceEpoch() - sources.front()->Finished.toMSecsSinceEpoch();
    }
    avg->Averaged = runs;
    avg->Finished = QDateTime();
    avg->FinishedDerived = false;
    if (allFinished) {
        avg->Finished = sources.front()->Finished.addMSecs(finishSum / qint64(sources.size()));
        avg->FinishedDerived = anyDerived;
    }
    return avg;
}

QString TResultAverage::DefaultName(const QString &AFirstDescr)
{
    return AFirstDescr + QLatin1Char('M');
}

TResultAverage::TFreeName TResultAverage::FreeName(const QString &AFirstDescr,
                                                   const std::function<TNameCheck(const QString &)> &ACheck)
{
    TFreeName name;
    name.Name = DefaultName(AFirstDescr);
    // A list loaded from disk may hold a name the rule refuses; the check
    // would call it taken, and no suffix could ever make it free.
    if (!SessionNames::IsValidName(name.Name)) {
        name.Status = TNameCheck::ncInvalid;
        return name;
    }
    name.Status = ACheck(name.Name);
    if (name.Status == TNameCheck::ncTaken) {
        // Suffixes are valid characters, so every candidate stays valid.
        name.Name = SessionNames::SuffixedFreeName(
            name.Name, [&ACheck](const QString &AName) { return ACheck(AName) != TNameCheck::ncFree; });
        name.Status = TNameCheck::ncFree;
    }
    return name;
}
