// Tube lengths, gap positions and the tables of the gap test.
#include "model/line.h"

#include <limits>

namespace velantor {

double TubeLength[11] = {};
double GapWidth = 0;
double GapFactor = 0;
long double GapVoltage = 0;
long double GapForce = 0;
long double Acceleration = 0;

namespace line_tables {
long double Low[10] = {};
long double High[10] = {};
int8_t Near[kBuckets] = {};
// A NaN frequency equals nothing, so the first use computes.
TPhaseCos RunTimeCos = {std::numeric_limits<double>::quiet_NaN(), 0, 0};
TPhaseCos RfClockCos = RunTimeCos;
} // namespace line_tables

namespace {
double Gap[10] = {};

// A phase in radians as degrees in (-180, 180].
long double WrappedDegrees(long double phase) {
    phase = std::fmod(phase, TwoPi);
    if (phase > TwoPi / 2)
        phase -= TwoPi;
    else if (phase <= -TwoPi / 2)
        phase += TwoPi;
    return phase * 360.0L / TwoPi;
}
} // namespace

void InitTubeLengths() {
    using namespace line_tables;
    TubeLength[1] = 0.10942368;
    for (int k = 2; k <= 10; ++k)
        TubeLength[k] = static_cast<double>(std::sqrt(static_cast<long double>(k)) * TubeLength[1]);

    Gap[1] = static_cast<double>(3.0L * TubeLength[1]);
    for (int k = 2; k <= 9; ++k)
        Gap[k] = static_cast<double>(static_cast<long double>(Gap[k - 1]) + TubeLength[k]);
    for (int k = 1; k <= 9; ++k) {
        Low[k] = Gap[k] - 0.005L;
        High[k] = Gap[k] + 0.005L;
        for (int b = static_cast<int>(Low[k] * 100) - 1; b <= static_cast<int>(High[k] * 100) + 1;
             ++b)
            Near[b] = static_cast<int8_t>(k);
    }
}

double GapPosition(int k) { return Gap[k]; }

long double PhaseToCrestDegrees(int k, double t) {
    // The voltage is -Factor(k) x UAmplitude x cos(2 pi f t): the crest lies at a phase of pi for
    // a positive factor and of 0 for a negative one.
    const long double crest = line_tables::Factor[k] > 0 ? TwoPi / 2 : 0.0L;
    return WrappedDegrees((TwoPi * Frequency) * t - crest);
}

long double GeneratorPhaseDegrees(double t) { return WrappedDegrees((TwoPi * Frequency) * t); }

} // namespace velantor
