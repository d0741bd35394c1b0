// The drift-tube line: ten tube lengths in resonance with the design proton, the nine gap
// positions between them, and the alternating field a particle meets inside a gap.
#pragma once

// The inline code below is compiled into every consumer and must round there exactly as in the
// model: the model target's floating-point flags come with its usage requirements, and this
// definition only together with them.
#if !defined(VELANTOR_MODEL_FLOAT_FLAGS) || defined(__FAST_MATH__) || !defined(__NO_MATH_ERRNO__)
#error "compiled without the model's floating-point flags: link the target velantor_model"
#endif

#include "model/extended_constants.h"
#include "model/species.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace velantor {

extern double TubeLength[11]; ///< m, entries 1..10 (entry 0 unused)
extern double GapWidth;       ///< m, set by each run at its start

extern double GapFactor;      ///< signed factor of the gap the last positive test found
extern Extended GapVoltage;   ///< model V across that gap, positive when it pushes forward
extern Extended GapForce;     ///< N
extern Extended Acceleration; ///< m/s^2

/// cos(2 pi x Frequency x t) in extended precision: the phase of the generator at model time t.
inline Extended GeneratorPhaseCos(Extended t) {
    return Cos((TwoPi * Frequency) * t);
}

/// The last generator cosine of one clock with the exact Frequency and t it was computed for.
struct TPhaseCos {
    double Frequency;
    Extended Time;
    Extended Value;
};

/// GeneratorPhaseCos(t), computed only when Frequency or t differs from the kept one: a step
/// asks for the same phase several times, and a pump in between may change Frequency.
inline Extended CachedPhaseCos(TPhaseCos& kept, Extended t) {
    if (Frequency != kept.Frequency || t != kept.Time)
        kept = TPhaseCos{Frequency, t, GeneratorPhaseCos(t)};
    return kept.Value;
}

/// The sign (-1, 0, +1) of GeneratorPhaseCos(t), for a test that needs no more. The phase in
/// turns decides it without the cosine unless it lies near a zero, where the cosine from `kept`
/// does. The turns are off by about 3e-19 of themselves (the division and TwoPi's rounding); the
/// margin, 1e-9 turns and a hundred times that error, grows with them, so it holds at any t.
inline int CachedPhaseCosSign(TPhaseCos& kept, Extended t) {
    const Extended turns = (TwoPi * Frequency) * t / TwoPi;
    const Extended quarters = 4 * (turns - Floor(turns)); // cos > 0 below 1 and above 3
    const Extended margin = kSignMargin + kSignMarginGrowth * Fabs(turns);
    if (Fabs(quarters - 1) > margin && Fabs(quarters - 3) > margin)
        return quarters < 1 || quarters > 3 ? 1 : -1;
    const Extended cosine = CachedPhaseCos(kept, t);
    return (cosine > 0) - (cosine < 0);
}

/// L1 = 0.10942368 m and Lk = sqrt(k) x L1; also fixes the gap positions and windows.
void InitTubeLengths();

/// Centre of gap k (1..9) in metres: running double sums 3 L1 + L2 + ... + Lk.
double GapPosition(int k);

/// The entrance of the line, where tube 1 begins: 2 x L1 in m. Doubling is exact, so the double
/// is the extended product, and a double is cheaper to compare with than an extended constant.
inline double LineEntrance() {
    return 2 * TubeLength[1];
}

/// The gap (1..9) whose window (Gk - 0.005, Gk + 0.005] holds x, or 0; changes nothing.
inline int GapAt(double x);

/// True when x lies in a gap window; then GapFactor is that gap's.
inline bool InGap(double x);

/// The phase of gap k's voltage at model time t from its accelerating crest, in degrees from
/// -180 (exclusive) to 180; negative before the crest.
Extended PhaseToCrestDegrees(int k, double t);

/// The phase of the generator, cos(2 pi f t), at model time t from its maximum, in degrees from
/// -180 (exclusive) to 180; negative before the maximum.
Extended GeneratorPhaseDegrees(double t);

/// The field a particle at x meets at model time t with the voltage position p.
struct TGapField {
    bool In;               ///< x lies in a gap window; then GapFactor is that gap's
    Extended Voltage;      ///< GapVoltage, 0 outside the gaps
    Extended Force;        ///< GapForce
    Extended Acceleration; ///< Acceleration
};

/// The gap test and the field at x, t, p, with GapFactor set on a match but the three field
/// quantities not stored: a run stores them itself and integrates with the value it holds.
inline TGapField GapField(const Extended& x, double t, int p);

/// Sets GapVoltage, GapForce and Acceleration for a particle at x at model time t with the
/// voltage position p; true when x is in a gap.
inline bool EvaluateGapField(Extended x, double t, int p);

// The gap test and field run once per particle and step, so they are inline, over tables that
// InitTubeLengths fills once.
namespace line_tables {

inline constexpr double Factor[10] = {0,     1.002,  -1.002, 1.001,  -1.001,
                                      1.001, -1.001, 1.001,  -1.001, 1.001};
/// The doubles that gap k's window (Gk - 0.005, Gk + 0.005], bounds in extended precision,
/// holds first and last: for a double x the window test is FirstIn <= x <= LastIn, in doubles.
extern double FirstIn[10];
extern double LastIn[10];
/// For each centimetre of the line, the one gap whose window lies in or next to it (0: none),
/// so that a position is compared with a single window; the gaps are at least 15 cm apart.
inline constexpr int kBuckets = 300;
extern int8_t Near[kBuckets];
/// The cosine at RunTime, shared by all particles of a step and the bunch run's injection window
/// after it; and the one at RfClock, shared by the polarity test and the trace point.
extern TPhaseCos RunTimeCos, RfClockCos;
/// The test before the rounding to double: the positive values with exponents from
/// kCellExponentLow on, in cells of the exponent and the significand's eight bits below its
/// leading one; a cell is true when the doubles of its values may reach a gap window, and false
/// when they cannot, which rejects a position without rounding it (nine in ten), from the words
/// of the position in memory: for the x87 without an 80-bit load.
inline constexpr int kCellExponentLow = -24, kCellExponents = 26;
extern bool CellNearGap[kCellExponents * 256];

} // namespace line_tables

[[gnu::always_inline]] inline int GapAt(double x) {
    using namespace line_tables;
    // Cheap double compares and one table look-up reject the positions in the tubes.
    const double bucket = x * 100;
    if (!(bucket >= 0 && bucket < kBuckets))
        return 0;
    const int k = Near[static_cast<int>(bucket)];
    return k != 0 && FirstIn[k] <= x && x <= LastIn[k] ? k : 0;
}

[[gnu::always_inline]] inline bool InGap(double x) {
    const int k = GapAt(x);
    if (k != 0)
        GapFactor = line_tables::Factor[k];
    return k != 0;
}

/// The field inside a gap, at model time t with the voltage position p (GapFactor set).
inline TGapField FieldInGap(double t, int p) {
    using namespace line_tables;
    const Extended cosine = CachedPhaseCos(RunTimeCos, t);
    // (-GapFactor x p) x 10 and -GapFactor x (10 p) are both exact in extended precision: a
    // double factor times an integer below 2^11 fits the 64-bit significand.
    const Extended voltage = cosine * (-Extended(GapFactor) * UAmplitude(p));
    const Extended force = (Charge * voltage) / GapWidth;
    return TGapField{true, voltage, force, force / Mass};
}

/// FieldInGap out of line: the software type's field is long, and the step's loop stays small
/// without it (about one step in thirty is in a gap). The x87's is short, and a call would make
/// the loop store and load its registers, 80-bit loads and slow.
TGapField FieldInGapOutOfLine(double t, int p);

/// The gap test on x rounded to double (InGap: GapFactor set in a gap); the positions far from
/// every gap are rejected first from the bits of x.
[[gnu::always_inline]] inline bool InGapAt(const Extended& x) {
    // A sign bit puts the cell beyond the table, and the test below decides.
    const TExtendedBits bits = BitsOf(x);
    const uint32_t cell = static_cast<uint32_t>(static_cast<int32_t>(bits.SignExponent) -
                                                kExponentBias - line_tables::kCellExponentLow);
    if (cell < line_tables::kCellExponents &&
        !line_tables::CellNearGap[(cell << 8) | ((bits.Significand >> 55) & 0xff)])
        return false;
    return InGap(static_cast<double>(x));
}

/// The field after a gap test that found x in a gap.
[[gnu::always_inline]] inline TGapField FieldAfterGapTest(double t, int p) {
    if constexpr (VELANTOR_SOFT_EXTENDED)
        return FieldInGapOutOfLine(t, p);
    else
        return FieldInGap(t, p);
}

[[gnu::always_inline]] inline TGapField GapField(const Extended& x, double t, int p) {
    // Outside the gaps Charge x 0 / GapWidth / Mass is exactly +0: no need to divide.
    if (!InGapAt(x))
        return TGapField{false, 0, 0, 0};
    return FieldAfterGapTest(t, p);
}

/// Stores the three field quantities of an evaluation. Outside the gaps they are +0, whose bits
/// are all zero: plain stores then, instead of three slow 80-bit stores of the x87.
[[gnu::always_inline]] inline void KeepGapField(const TGapField& field) {
    if (field.In) {
        GapVoltage = field.Voltage;
        GapForce = field.Force;
        Acceleration = field.Acceleration;
    } else {
        std::memset(static_cast<void*>(&GapVoltage), 0, sizeof GapVoltage);
        std::memset(static_cast<void*>(&GapForce), 0, sizeof GapForce);
        std::memset(static_cast<void*>(&Acceleration), 0, sizeof Acceleration);
    }
}

inline bool EvaluateGapField(Extended x, double t, int p) {
    const TGapField field = GapField(x, t, p);
    KeepGapField(field);
    return field.In;
}

} // namespace velantor
