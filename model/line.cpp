// Tube lengths, gap positions and the gap field.
#include "line.h"

#include "species.h"

#include <cmath>

namespace velantor {

double TubeLength[11] = {};
double GapWidth = 0;
double GapFactor = 0;
long double GapVoltage = 0;
long double GapForce = 0;
long double Acceleration = 0;

namespace {

constexpr long double kHalfGap = 0.005L;
constexpr double kGapFactor[10] = {0, 1.002, -1.002, 1.001, -1.001, 1.001,
                                   -1.001, 1.001, -1.001, 1.001};

double Gap[10] = {};
// The window bounds Gk -/+ 0.005 in extended precision, computed once with the positions.
long double GapLow[10] = {};
long double GapHigh[10] = {};

} // namespace

void InitTubeLengths() {
    TubeLength[1] = 0.10942368;
    for (int k = 2; k <= 10; ++k)
        TubeLength[k] = static_cast<double>(std::sqrt(static_cast<long double>(k)) * TubeLength[1]);

    Gap[1] = static_cast<double>(3.0L * TubeLength[1]);
    for (int k = 2; k <= 9; ++k)
        Gap[k] = static_cast<double>(static_cast<long double>(Gap[k - 1]) + TubeLength[k]);
    for (int k = 1; k <= 9; ++k) {
        GapLow[k] = Gap[k] - kHalfGap;
        GapHigh[k] = Gap[k] + kHalfGap;
    }
}

double GapPosition(int k) { return Gap[k]; }

bool InGap(double x) {
    // The windows are disjoint, so the first match is the only one.
    for (int k = 1; k <= 9; ++k) {
        if (GapLow[k] < x && x <= GapHigh[k]) {
            GapFactor = kGapFactor[k];
            return true;
        }
    }
    return false;
}

bool EvaluateGapField(long double x, double t, int p) {
    const bool inGap = InGap(static_cast<double>(x));
    if (inGap)
        GapVoltage = std::cos((TwoPi * Frequency) * t) *
                     (((-static_cast<long double>(GapFactor)) * p) * 10.0L);
    else
        GapVoltage = 0;
    GapForce = (Charge * GapVoltage) / GapWidth;
    Acceleration = GapForce / Mass;
    return inGap;
}

} // namespace velantor
