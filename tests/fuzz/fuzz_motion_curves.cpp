// The motion curves on arbitrary layouts and times: 0 to 101 segments of any
// doubles, NaN, infinities, zeros, huge and tiny values included.
//
// Invariants, checked on every input (a broken one aborts):
// 1. Both computations end in bounded time and memory: libFuzzer's time and
//    memory limits of the run catch one that does not; no curve holds more
//    samples than the bound of a pass allows.
// 2. Each either fails cleanly (answers false and leaves its output empty)
//    or returns finite values only: totals, segment values, every sample.
// 3. A speed-difference curve exists only when it was computed (dsDone).
// 4. A computation depends on its measurement alone: the same measurement
//    computed again after another one, into reused output, gives the same
//    result to the bit.
//
// Input: byte 0 picks the reflector count (0 to 102). Then, for each
// segment, its length and its time, each chosen by one byte:
//   low two bits 0: the next 8 bytes as a raw double (any bit pattern);
//                1: the byte's upper six bits as whole metres or as
//                   hundreds of milliseconds;
//                2: the next 2 bytes / 100;
//                3: one of a table of edge values (NaN, infinities, 0, -0,
//                   1e12, -1e12, the largest and the smallest doubles).
// When the input ends, the remaining segments are 5 m in 1000 ms.

#include "FuzzCheck.h"

#include "analysis/MotionCurves.h"
#include "storage/LSResult.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

class TReader
{
public:
    TReader(const uint8_t *AData, size_t ASize) : FData(AData), FSize(ASize) {}

    bool AtEnd() const { return FPos >= FSize; }
    uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }

    double Value(double AUnit, double AOtherwise)
    {
        if (AtEnd())
            return AOtherwise;
        const uint8_t tag = Byte();
        switch (tag & 3) {
        case 0: {
            uint64_t bits = 0;
            for (int i = 0; i < 8; ++i)
                bits = (bits << 8) | Byte();
            return std::bit_cast<double>(bits);
        }
        case 1:
            return (tag >> 2) * AUnit;
        case 2:
            return (Byte() * 256 + Byte()) / 100.0;
        default: {
            static const double edges[] = {std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity(),
                                           0.0,
                                           -0.0,
                                           1e12,
                                           -1e12,
                                           std::numeric_limits<double>::max(),
                                           std::numeric_limits<double>::denorm_min(),
                                           0.2};
            return edges[(tag >> 2) % std::size(edges)];
        }
        }
    }

private:
    const uint8_t *FData;
    size_t FSize;
    size_t FPos = 0;
};

bool Same(double A, double B)
{
    return std::bit_cast<uint64_t>(A) == std::bit_cast<uint64_t>(B);
}

// The most samples a pass can give: its bound, the sample beyond an end
// that is no multiple of the step, and the first one.
constexpr size_t kMostSamples = size_t(TMotionCurves::MaxSamples) + 3;

void CheckSegments(bool AOk, const TLSResult &R, const TSegmentValues &S)
{
    if (!AOk) {
        FUZZ_CHECK(S.Segments.empty());
        return;
    }
    FUZZ_CHECK(int(S.Segments.size()) == R.SegmentCount());
    FUZZ_CHECK(std::isfinite(S.TotalDistance) && std::isfinite(S.TotalTime));
    for (const TSegmentValue &v : S.Segments)
        FUZZ_CHECK(std::isfinite(v.Length) && std::isfinite(v.Time) && std::isfinite(v.Distance)
                   && std::isfinite(v.ElapsedTime) && std::isfinite(v.Velocity) && std::isfinite(v.Acceleration));
}

void CheckSmoothed(bool AOk, const TSmoothedCurves &C)
{
    if (!AOk) {
        FUZZ_CHECK(C.Time.empty() && C.Velocity.empty() && C.Acceleration.empty() && C.Difference.empty());
        return;
    }
    FUZZ_CHECK(std::isfinite(C.TotalDistance) && std::isfinite(C.TotalTime));
    FUZZ_CHECK(C.Time.size() <= kMostSamples && C.Velocity.size() <= kMostSamples);
    FUZZ_CHECK(C.Acceleration.size() <= kMostSamples);
    for (const TTimeSample &s : C.Time)
        FUZZ_CHECK(std::isfinite(s.X) && std::isfinite(s.T));
    for (const TVelocitySample &s : C.Velocity)
        FUZZ_CHECK(std::isfinite(s.X) && std::isfinite(s.V));
    for (const TAccelerationSample &s : C.Acceleration)
        FUZZ_CHECK(std::isfinite(s.X) && std::isfinite(s.V) && std::isfinite(s.A));
    FUZZ_CHECK(C.DifferenceState != TDifferenceState::dsNotComputed);
    if (C.DifferenceState != TDifferenceState::dsDone)
        FUZZ_CHECK(C.Difference.empty());
    FUZZ_CHECK(C.Difference.size() <= size_t(TMotionCurves::DifferenceResolution) + 1);
    for (const TDifferenceSample &s : C.Difference)
        FUZZ_CHECK(std::isfinite(s.U) && std::isfinite(s.Value));
}

bool SameSegments(const TSegmentValues &A, const TSegmentValues &B)
{
    if (A.Segments.size() != B.Segments.size() || !Same(A.TotalDistance, B.TotalDistance) || !Same(A.TotalTime, B.TotalTime))
        return false;
    for (size_t i = 0; i < A.Segments.size(); ++i) {
        const TSegmentValue &a = A.Segments[i], &b = B.Segments[i];
        if (!Same(a.Length, b.Length) || !Same(a.Time, b.Time) || !Same(a.Distance, b.Distance)
            || !Same(a.ElapsedTime, b.ElapsedTime) || !Same(a.Velocity, b.Velocity) || !Same(a.Acceleration, b.Acceleration))
            return false;
    }
    return true;
}

bool SameCurves(const TSmoothedCurves &A, const TSmoothedCurves &B)
{
    if (A.Time.size() != B.Time.size() || A.Velocity.size() != B.Velocity.size()
        || A.Acceleration.size() != B.Acceleration.size() || A.Difference.size() != B.Difference.size()
        || A.DifferenceState != B.DifferenceState)
        return false;
    for (size_t i = 0; i < A.Time.size(); ++i)
        if (!Same(A.Time[i].X, B.Time[i].X) || !Same(A.Time[i].T, B.Time[i].T))
            return false;
    for (size_t i = 0; i < A.Velocity.size(); ++i)
        if (!Same(A.Velocity[i].X, B.Velocity[i].X) || !Same(A.Velocity[i].V, B.Velocity[i].V))
            return false;
    for (size_t i = 0; i < A.Acceleration.size(); ++i)
        if (!Same(A.Acceleration[i].X, B.Acceleration[i].X) || !Same(A.Acceleration[i].V, B.Acceleration[i].V)
            || !Same(A.Acceleration[i].A, B.Acceleration[i].A))
            return false;
    for (size_t i = 0; i < A.Difference.size(); ++i)
        if (!Same(A.Difference[i].U, B.Difference[i].U) || !Same(A.Difference[i].Value, B.Difference[i].Value))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    TReader in(AData, ASize);
    TLSResult r;
    r.ReflectorCount = in.Byte() % (TLSResult::MaxReflectors + 1);
    for (int j = 0; j < r.SegmentCount(); ++j) {
        r.ReflectorDistances[size_t(j)] = in.Value(1.0, 5.0);
        r.ReflectorTimesMs[size_t(j)] = in.Value(100.0, 1000.0);
    }

    TMotionCurves curves;
    TSegmentValues segments;
    TSmoothedCurves smoothed;
    const bool segmentsOk = curves.CalcSegmentValues(r, segments);
    CheckSegments(segmentsOk, r, segments);
    const bool smoothedOk = curves.CalcSmoothedCurves(r, smoothed);
    CheckSmoothed(smoothedOk, smoothed);

    // Another measurement in between, as in a redraw, then the same again
    // into the outputs the other one filled.
    TLSResult other;
    other.ReflectorCount = 6;
    for (int j = 0; j < 5; ++j) {
        other.ReflectorDistances[size_t(j)] = 5.0;
        other.ReflectorTimesMs[size_t(j)] = 1500.0 - 100.0 * j;
    }
    TSegmentValues segmentsAgain;
    TSmoothedCurves smoothedAgain;
    FUZZ_CHECK(curves.CalcSegmentValues(other, segmentsAgain));
    FUZZ_CHECK(curves.CalcSmoothedCurves(other, smoothedAgain));
    FUZZ_CHECK(curves.CalcSegmentValues(r, segmentsAgain) == segmentsOk);
    FUZZ_CHECK(curves.CalcSmoothedCurves(r, smoothedAgain) == smoothedOk);
    FUZZ_CHECK(SameSegments(segments, segmentsAgain));
    FUZZ_CHECK(SameCurves(smoothed, smoothedAgain));
    return 0;
}
