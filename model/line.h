// The drift-tube line: ten tube lengths in resonance with the design proton, the nine gap
// positions between them, and the alternating field a particle meets inside a gap.
#pragma once

namespace velantor {

extern double TubeLength[11]; ///< m, entries 1..10 (entry 0 unused)
extern double GapWidth;       ///< m, set by each run at its start

extern double GapFactor;         ///< signed factor of the gap the last positive test found
extern long double GapVoltage;   ///< model V across that gap, positive when it pushes forward
extern long double GapForce;     ///< N
extern long double Acceleration; ///< m/s^2

/// Extended-precision 2 pi, shared by every phase of the model.
inline constexpr long double TwoPi = 6.283185307179586476925286766559L;

/// L1 = 0.10942368 m and Lk = sqrt(k) x L1; also fixes the gap positions.
void InitTubeLengths();

/// Centre of gap k (1..9) in metres: running double sums 3 L1 + L2 + ... + Lk.
double GapPosition(int k);

/// True when x lies in a gap window (Gk - 0.005, Gk + 0.005]; then GapFactor is that gap's.
bool InGap(double x);

/// Sets GapVoltage, GapForce and Acceleration for a particle at x at model time t with the
/// voltage position p; true when x is in a gap.
bool EvaluateGapField(long double x, double t, int p);

} // namespace velantor
