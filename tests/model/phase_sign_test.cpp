// The polarity test's sign of the generator cosine against the sign of the cosine itself, over
// every clock value of long runs and right beside the cosine's zeros.
#include "model/line.h"
#include "model/species.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velantor::test {
namespace {

int PlainSign(Extended t) {
    const Extended c = GeneratorPhaseCos(t);
    return (c > 0) - (c < 0);
}

struct TSignCase {
    const char* Name;
    int FrequencyPosition;
    Extended Step; // s between two clock values, as a speed position gives
};

class PhaseSignTest : public ::testing::TestWithParam<TSignCase> {};

TEST_P(PhaseSignTest, AgreesWithTheCosinesSign) {
    UpdateFrequency(GetParam().FrequencyPosition);
    TPhaseCos kept = {std::nan(""), 0, 0};
    Extended clock = 0;
    for (int k = 0; k < 200000; ++k, clock = clock + GetParam().Step)
        ASSERT_EQ(CachedPhaseCosSign(kept, clock), PlainSign(clock)) << k;

    // Beside each zero (n + 1/4 and n + 3/4 turns), a few units in the last place either way.
    for (int n = 0; n < 2000; ++n)
        for (Extended quarter : {0.25L, 0.75L}) {
            Extended t = (n + quarter) / Frequency;
            for (int i = 0; i < 8; ++i)
                t = NextAfter(t, 0);
            for (int i = 0; i < 16; ++i, t = NextAfter(t, 1))
                ASSERT_EQ(CachedPhaseCosSign(kept, t), PlainSign(t)) << n << " " << i;
        }
}

INSTANTIATE_TEST_SUITE_P(Clocks, PhaseSignTest,
                         testing::Values(TSignCase{"preset_speed_120", 2000, 3e-10L},
                                         TSignCase{"deuteron_preset_speed_1", 1415, 2.5e-12L},
                                         TSignCase{"lowest_frequency_speed_400", 500, 1e-9L},
                                         TSignCase{"highest_frequency_speed_7", 4000, 7 * 2.5e-12L},
                                         TSignCase{"odd_position_speed_333", 3333, 333 * 2.5e-12L}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace velantor::test
