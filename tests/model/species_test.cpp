// Species constants, settings conversions, the preset and the texts.
#include "model/species.h"
#include "model/texts.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace velantor {
namespace {

TEST(Numerics, TheExtendedTypeHasA64BitSignificand) {
    // Every result of the model depends on a 64-bit significand, rounded to nearest even.
    const Extended one = 1, ulp = Extended(1) / (Extended(1 << 30) * (1 << 30) * 8);
    // Because 2^30 · 2^30 · 8 = 2^63, ulp is 2^-63. That is the last significand bit at 1 in a
    // 64-bit significand, so adding it must change the value.
    EXPECT_NE(one + ulp, one);
    // 1 + 2^-64 lies exactly halfway between 1 and 1 + 2^-63, so round to nearest even keeps 1.
    EXPECT_EQ(one + ulp / 2, one) << "the tie goes to the even 1";
    // The left side is evaluated as (1 + 2^-63) + 2^-64, a tie between an odd last bit and 1 +
    // 2^-62, so it must round up.
    EXPECT_EQ(one + ulp + ulp / 2, one + 2 * ulp) << "the tie goes to the even 1 + 2^-62";
}

struct TSpeedCase {
    Species S;
    double Expected;
};

// The bit patterns are compared, so a difference in the very last bit fails. The speed is
// recomputed after each SelectSpecies because selecting alone leaves InjectionSpeed unchanged, as
// the Species test below shows.
TEST(InjectionSpeed, AtVoltagePosition100ToTheLastBit) {
    const TSpeedCase cases[] = {{Species::Proton, 437694.72752591426},
                                {Species::Deuteron, 309573.71406269696},
                                {Species::Triton, 252968.19127593195}};
    for (const auto& c : cases) {
        SelectSpecies(c.S);
        ComputeInjectionSpeed(100);
        EXPECT_EQ(std::bit_cast<uint64_t>(InjectionSpeed), std::bit_cast<uint64_t>(c.Expected))
            << "species " << static_cast<int>(c.S) << " gives " << InjectionSpeed;
    }
}

// 160 / position rounded half to even, in exact integer arithmetic.
int ExactStepsPerInjection(int position) {
    const int q = 160 / position, r = 160 % position;
    // This rounds up when the remainder exceeds half the position, or equals it with an odd
    // quotient. For position 64, q is 2 and r is 32, a tie with even q, so 2. For position 3, q is
    // 53 and r is 1, so 53.
    if (2 * r > position || (2 * r == position && q % 2 == 1))
        return q + 1;
    return q;
}

// Every position is checked against exact integer rounding, so a floating-point error at the ties
// 64 and 320 cannot pass unnoticed.
TEST(TimeStep, StepsPerInjectionForEverySpeedPosition) {
    for (int position = 1; position <= 400; ++position) {
        UpdateTimeStep(position);
        EXPECT_EQ(StepsPerInjection, ExactStepsPerInjection(position)) << "position " << position;
    }
}

TEST(TimeStep, TiesAndEndsOfTheRange) {
    const struct {
        int Position, Steps;
        const char* Why;
    } cases[] = {{1, 160, "smallest step"},     {64, 2, "tie 2.5 goes to even"},
                 {120, 1, "start value"},       {320, 0, "tie 0.5 goes to even"},
                 {400, 0, "largest step"},      {3, 53, "53.33 rounds down"},
                 {107, 1, "1.495 rounds down"}, {106, 2, "1.509 rounds up"}};
    for (const auto& c : cases) {
        UpdateTimeStep(c.Position);
        EXPECT_EQ(StepsPerInjection, c.Steps) << c.Why;
    }
    // Position 1 gives a time step of 2.5e-12 and position 120 gives 3e-10, which is 120 times as
    // much.
    UpdateTimeStep(1);
    EXPECT_EQ(TimeStep, 2.5e-12L);
    UpdateTimeStep(120);
    // The extended value is cast to double because only its rounding to double is required to
    // equal the double literal 3e-10.
    EXPECT_EQ(static_cast<double>(TimeStep), 3e-10);
}

TEST(Species, SelectingChangesOnlyMassAndCharge) {
    SelectSpecies(Species::Proton);
    UpdateFrequency(1234);
    ComputeInjectionSpeed(100);
    const double frequency = Frequency, speed = InjectionSpeed;
    const Extended charge = Charge;
    // Triton is selected twice in a row to cover a repeated selection, and the loop ends back on
    // Proton. Charge is expected equal for all three species.
    for (Species s : {Species::Deuteron, Species::Triton, Species::Triton, Species::Proton}) {
        SelectSpecies(s);
        EXPECT_EQ(Charge, charge);
        EXPECT_EQ(Frequency, frequency);
        EXPECT_EQ(InjectionSpeed, speed);
    }
    SelectSpecies(Species::Deuteron);
    EXPECT_EQ(Mass, 3.34358348e-27L);
}

// DecimalSeparator is shared global state that the texts read, so it is set before any text is
// compared. The text is the Hz value divided by 10^5 with two decimals, e.g. 1415000 gives 14.15.
TEST(Frequency, PositionsAndTexts) {
    DecimalSeparator = ".";
    const struct {
        int Position;
        double Hz;
        const char* Text;
    } cases[] = {{500, 500000, "5.00"},
                 {2000, 2000000, "20.00"},
                 {1415, 1415000, "14.15"},
                 {1156, 1156000, "11.56"},
                 {4000, 4000000, "40.00"}};
    for (const auto& c : cases) {
        UpdateFrequency(c.Position);
        EXPECT_EQ(Frequency, c.Hz);
        EXPECT_EQ(FrequencyText(Frequency), c.Text);
    }
}

// Every preset sets the voltage position to 100; only the frequency position depends on the
// species.
TEST(Preset, PositionsBySpecies) {
    const struct {
        Species S;
        int Frequency;
    } cases[] = {{Species::Proton, 2000}, {Species::Deuteron, 1415}, {Species::Triton, 1156}};
    for (const auto& c : cases) {
        const TPresetPositions p = OptimalPreset(c.S);
        EXPECT_EQ(p.Voltage, 100);
        EXPECT_EQ(p.Frequency, c.Frequency);
    }
}

TEST(Texts, ExamplesAndRounding) {
    DecimalSeparator = ".";
    EXPECT_EQ(VoltageText(100), "100");
    EXPECT_EQ(VoltageText(10), "10");
    EXPECT_EQ(FinalSpeedText(437694.72752591426L), "4.3769");
    EXPECT_EQ(FinalSpeedText(1384900), "13.8490") << "four decimals kept, trailing zero written";
    EXPECT_EQ(FlightTimeText(3.08e-6), "0.308");
    // 1.2345678e-3 · 10^5 = 123.45678 is cut to 5 significant digits, giving 123.46, then padded
    // to 3 decimals.
    EXPECT_EQ(FlightTimeText(1.2345678e-3), "123.460") << "5 significant digits, then 3 decimals";

    const struct {
        Extended Value;
        int D, P;
        const char* Text;
        const char* Why;
    } cases[] = {
        {0.125L, 2, 8, "0.13", "an exact half goes away from zero"},
        {-0.125L, 2, 8, "-0.13", "also when negative"},
        {2.5L, 0, 8, "3", "no decimals, no separator"},
        {0.124999L, 2, 8, "0.12", "below the half"},
        {99.995L, 2, 8, "100.00", "carry into a new digit"},
        {0, 3, 5, "0.000", "zero"},
        {12345.678L, 3, 5, "12346.000", "significant digits win over decimals"},
        {0.0004L, 3, 5, "0.000", "rounded away entirely"},
    };
    // FixedText(value, D, P) rounds half away from zero at D decimals, or at P significant digits
    // where that keeps fewer, then pads with zeros to D decimals. For example, 12345.678 with P 5
    // gives 12346 followed by .000.
    for (const auto& c : cases)
        EXPECT_EQ(FixedText(c.Value, c.D, c.P), c.Text) << c.Why;
}

TEST(Texts, UseTheLocaleSeparator) {
    DecimalSeparator = ",";
    EXPECT_EQ(FrequencyText(2000000), "20,00");
    EXPECT_EQ(FinalSpeedText(1384900), "13,8490");
    EXPECT_EQ(VoltageText(100), "100");
    // The separator is restored because later tests in the same run read the shared global.
    DecimalSeparator = ".";
}

} // namespace
} // namespace velantor
