// Tube lengths, gap positions and the tables of the gap test.
#include "model/line.h"

#include <cmath>
#include <limits>

namespace velantor {

double TubeLength[11] = {};
double GapWidth = 0;
double GapFactor = 0;
Extended GapVoltage = 0;
Extended GapForce = 0;
Extended Acceleration = 0;

namespace line_tables {
double FirstIn[10] = {};
double LastIn[10] = {};
int8_t Near[kBuckets] = {};
bool CellNearGap[kCellExponents * 256] = {};
// A NaN frequency equals nothing, so the first use computes.
TPhaseCos RunTimeCos = {std::numeric_limits<double>::quiet_NaN(), 0, 0};
TPhaseCos RfClockCos = RunTimeCos;
} // namespace line_tables

namespace {
double Gap[10] = {};

// A phase in radians as degrees in (-180, 180].
Extended WrappedDegrees(Extended phase) {
    phase = Fmod(phase, TwoPi);
    if (phase > TwoPi / 2)
        phase -= TwoPi;
    else if (phase <= -TwoPi / 2)
        phase += TwoPi;
    return phase * 360 / TwoPi;
}
} // namespace

void InitTubeLengths() {
    using namespace line_tables;
    TubeLength[1] = 0.10942368;
    for (int k = 2; k <= 10; ++k)
        TubeLength[k] = static_cast<double>(Sqrt(Extended(k)) * TubeLength[1]);

    Gap[1] = static_cast<double>(Extended(3) * TubeLength[1]);
    for (int k = 2; k <= 9; ++k)
        Gap[k] = static_cast<double>(Extended(Gap[k - 1]) + TubeLength[k]);
    for (int k = 1; k <= 9; ++k) {
        const Extended low = Gap[k] - kHalfGapWindow, high = Gap[k] + kHalfGapWindow;
        FirstIn[k] = static_cast<double>(low);
        if (FirstIn[k] <= low)
            FirstIn[k] = std::nextafter(FirstIn[k], 10.0);
        LastIn[k] = static_cast<double>(high);
        if (LastIn[k] > high)
            LastIn[k] = std::nextafter(LastIn[k], 0.0);
        for (int b = static_cast<int>(Trunc(low * 100)) - 1;
             b <= static_cast<int>(Trunc(high * 100)) + 1; ++b)
            Near[b] = static_cast<int8_t>(k);
    }
    // A cell holds the values from its first, lo, up to the next cell's first, hi, exclusive;
    // rounding is monotonic, so their doubles lie from double(lo) to double(hi).
    for (int c = 0; c < kCellExponents * 256; ++c) {
        const int32_t biased = c / 256 + kCellExponentLow + kExponentBias;
        const uint64_t top = kTopBit | (static_cast<uint64_t>(c % 256) << 55);
        const Extended lo = ExtendedFromWords(static_cast<uint16_t>(biased), top);
        const Extended hi =
            c % 256 == 255
                ? ExtendedFromWords(static_cast<uint16_t>(biased + 1), kTopBit)
                : ExtendedFromWords(static_cast<uint16_t>(biased), top + (uint64_t{1} << 55));
        const double first = static_cast<double>(lo), last = static_cast<double>(hi);
        bool near = false;
        for (int k = 1; k <= 9; ++k)
            near = near || (first <= LastIn[k] && FirstIn[k] <= last);
        CellNearGap[c] = near;
    }
}

TGapField FieldInGapOutOfLine(double t, int p) {
    return FieldInGap(t, p);
}

double GapPosition(int k) {
    return Gap[k];
}

Extended PhaseToCrestDegrees(int k, double t) {
    // The voltage is -Factor(k) x UAmplitude x cos(2 pi f t): the crest lies at a phase of pi for
    // a positive factor and of 0 for a negative one.
    const Extended crest = line_tables::Factor[k] > 0 ? TwoPi / 2 : Extended(0);
    return WrappedDegrees((TwoPi * Frequency) * t - crest);
}

Extended GeneratorPhaseDegrees(double t) {
    return WrappedDegrees((TwoPi * Frequency) * t);
}

} // namespace velantor
