// The pixel rounding of the runs: nearest integer, halves to even, like rint in the default mode.
#include "model/run_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace velantor {
namespace {

TEST(RoundToPixel, HalvesGoToEven) {
    const struct {
        long double Value;
        int32_t Pixel;
    } cases[] = {{0.5L, 0},   {1.5L, 2},     {2.5L, 2},   {-0.5L, 0},   {-1.5L, -2},
                 {-2.5L, -2}, {65.5L, 66},   {120.5L, 120}, {-0.4L, 0},  {-3.0L, -3},
                 {999.49999999L, 999}, {1024.5L, 1024}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundToPixel(c.Value), c.Pixel) << static_cast<double>(c.Value);
}

TEST(RoundToPixel, AgreesWithRintOnLinePositions) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> u(-0.1, 3.0);
    for (int n = 0; n < 200000; ++n) {
        const long double v = 366.0L * u(rng);
        ASSERT_EQ(RoundToPixel(v), static_cast<int32_t>(std::rint(v))) << static_cast<double>(v);
    }
}

} // namespace
} // namespace velantor
