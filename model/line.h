// The drift-tube line: ten tube lengths in resonance with the design proton, the nine gap
// positions between them, and the alternating field a particle meets inside a gap.
#pragma once

// The inline code below is compiled into every consumer and must round there exactly as in the
// model: the model target's floating-point flags come with its usage requirements, and this
// definition only together with them.
#if !defined(VELANTOR_MODEL_FLOAT_FLAGS) || defined(__FAST_MATH__) || !defined(__NO_MATH_ERRNO__)
#error "compiled without the model's floating-point flags: link the target velantor_model"
#endif

#include "model/species.h"

#include <cmath>
#include <cstdint>

namespace velantor {

extern double TubeLength[11]; ///< m, entries 1..10 (entry 0 unused)
extern double GapWidth;       ///< m, set by each run at its start

extern double GapFactor;         ///< signed factor of the gap the last positive test found
extern long double GapVoltage;   ///< model V across that gap, positive when it pushes forward
extern long double GapForce;     ///< N
extern long double Acceleration; ///< m/s^2

/// Extended-precision 2 pi, shared by every phase of the model.
inline constexpr long double TwoPi = 6.283185307179586476925286766559L;

/// cos(2 pi x Frequency x t) in extended precision: the phase of the generator at model time t.
inline long double GeneratorPhaseCos(long double t) { return std::cos((TwoPi * Frequency) * t); }

/// The last generator cosine of one clock with the exact Frequency and t it was computed for.
struct TPhaseCos {
    double Frequency;
    long double Time;
    long double Value;
};

/// GeneratorPhaseCos(t), computed only when Frequency or t differs from the kept one: a step
/// asks for the same phase several times, and a pump in between may change Frequency.
inline long double CachedPhaseCos(TPhaseCos& kept, long double t) {
    if (Frequency != kept.Frequency || t != kept.Time)
        kept = TPhaseCos{Frequency, t, GeneratorPhaseCos(t)};
    return kept.Value;
}

/// The sign (-1, 0, +1) of GeneratorPhaseCos(t), for a test that needs no more. The phase in
/// turns decides it without the cosine unless it lies near a zero, where the cosine from `kept`
/// does. The turns are off by about 3e-19 of themselves (the division and TwoPi's rounding); the
/// margin, 1e-9 turns and a hundred times that error, grows with them, so it holds at any t.
inline int CachedPhaseCosSign(TPhaseCos& kept, long double t) {
    const long double turns = (TwoPi * Frequency) * t / TwoPi;
    const long double quarters = 4 * (turns - std::floor(turns)); // cos > 0 below 1 and above 3
    const long double margin = 4e-9L + 1.2e-16L * std::fabs(turns);
    if (std::fabs(quarters - 1) > margin && std::fabs(quarters - 3) > margin)
        return quarters < 1 || quarters > 3 ? 1 : -1;
    const long double cosine = CachedPhaseCos(kept, t);
    return (cosine > 0) - (cosine < 0);
}

/// Where the single particle has passed the far end of the line, m.
inline constexpr long double SingleRunEnd = 2.79L;
/// Beyond this a bunch particle has left the line, m.
inline constexpr long double BunchRunEnd = 2.8L;

/// L1 = 0.10942368 m and Lk = sqrt(k) x L1; also fixes the gap positions and windows.
void InitTubeLengths();

/// Centre of gap k (1..9) in metres: running double sums 3 L1 + L2 + ... + Lk.
double GapPosition(int k);

/// The entrance of the line, where tube 1 begins: 2 x L1 in m.
inline long double LineEntrance() { return 2.0L * TubeLength[1]; }

/// The gap (1..9) whose window (Gk - 0.005, Gk + 0.005] holds x, or 0; changes nothing.
inline int GapAt(double x);

/// True when x lies in a gap window; then GapFactor is that gap's.
inline bool InGap(double x);

/// The phase of gap k's voltage at model time t from its accelerating crest, in degrees from
/// -180 (exclusive) to 180; negative before the crest.
long double PhaseToCrestDegrees(int k, double t);

/// The phase of the generator, cos(2 pi f t), at model time t from its maximum, in degrees from
/// -180 (exclusive) to 180; negative before the maximum.
long double GeneratorPhaseDegrees(double t);

/// Sets GapVoltage, GapForce and Acceleration for a particle at x at model time t with the
/// voltage position p; true when x is in a gap.
inline bool EvaluateGapField(long double x, double t, int p);

// The gap test and field run once per particle and step, so they are inline, over tables that
// InitTubeLengths fills once.
namespace line_tables {

inline constexpr double Factor[10] = {0, 1.002, -1.002, 1.001, -1.001, 1.001,
                                      -1.001, 1.001, -1.001, 1.001};
/// The window bounds Gk -/+ 0.005 in extended precision.
extern long double Low[10];
extern long double High[10];
/// For each centimetre of the line, the one gap whose window lies in or next to it (0: none),
/// so that a position is compared with a single window; the gaps are at least 15 cm apart.
inline constexpr int kBuckets = 300;
extern int8_t Near[kBuckets];
/// The cosine at RunTime, shared by all particles of a step and the bunch run's injection window
/// after it; and the one at RfClock, shared by the polarity test and the trace point.
extern TPhaseCos RunTimeCos, RfClockCos;

} // namespace line_tables

inline int GapAt(double x) {
    using namespace line_tables;
    // Cheap double compares and one table look-up reject the positions in the tubes.
    const double bucket = x * 100;
    if (!(bucket >= 0 && bucket < kBuckets))
        return 0;
    const int k = Near[static_cast<int>(bucket)];
    return k != 0 && Low[k] < x && x <= High[k] ? k : 0;
}

inline bool InGap(double x) {
    const int k = GapAt(x);
    if (k != 0)
        GapFactor = line_tables::Factor[k];
    return k != 0;
}

inline bool EvaluateGapField(long double x, double t, int p) {
    using namespace line_tables;
    if (!InGap(static_cast<double>(x))) {
        // Charge x 0 / GapWidth / Mass is exactly +0: no need to divide.
        GapVoltage = 0;
        GapForce = 0;
        Acceleration = 0;
        return false;
    }
    const long double cosine = CachedPhaseCos(RunTimeCos, t);
    // (-GapFactor x p) x 10 and -GapFactor x (10 p) are both exact in extended precision: a
    // double factor times an integer below 2^11 fits the 64-bit significand.
    GapVoltage = cosine * (-static_cast<long double>(GapFactor) * UAmplitude(p));
    GapForce = (Charge * GapVoltage) / GapWidth;
    Acceleration = GapForce / Mass;
    return true;
}

} // namespace velantor
