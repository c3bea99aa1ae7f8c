#pragma once

#include "storage/SessionNames.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TLSResult;

// Merges runs over one reflector layout into a new measurement whose segment
// times are the means of theirs. Widget-free: the window collects the marked
// runs, names, saves and lists the result.
class TResultAverage
{
public:
    static const QString LayoutMismatchMessage;
    static const QString OutOfRangeMessage;
    static const QString OnlyDamagedMessage;

    // Same reflector count and, compared exactly, the same lengths of the
    // segments in use.
    static bool SameLayout(const TLSResult &A, const TLSResult &B);

    // A new record with the layout and name of the first source, each
    // segment time the sum over all sources divided by their number, the
    // cumulative and final times recomputed from those, shown, and with its
    // own fresh colour. It keeps the first averaged source's group
    // (assigned, not derived, as its name differs), Averaged is the number
    // of runs the averaged sources stand for (an average counts its own),
    // and Finished the mean of their finishes (invalid when one has none). Raises EAppError with LayoutMismatchMessage when a
    // source's layout differs from the first one's, and with
    // OutOfRangeMessage when a mean or the final time is not a finite
    // number; the sources are never changed. Null for no sources. Damaged
    // sources are left out; raises EAppError with OnlyDamagedMessage when
    // every source is damaged.
    static std::unique_ptr<TLSResult> Average(const std::vector<const TLSResult *> &ASources);

    // The proposed name of an average: the first run's name and "M".
    static QString DefaultName(const QString &AFirstDescr);

    // The name an average gets when none was given: DefaultName, or when
    // that is taken, the first free name with a suffix "_1", "_2", …
    // ACheck judges a name as a new measurement's name. ncInvalid (with
    // DefaultName) when the first run's name holds a character no name may
    // hold, so no suffix can help.
    struct TFreeName
    {
        TNameCheck Status = TNameCheck::ncFree;
        QString Name;
    };
    static TFreeName FreeName(const QString &AFirstDescr, const std::function<TNameCheck(const QString &)> &ACheck);
};
