// The pixel rounding of the runs: nearest integer, halves to even, like rint in the default mode.
#include "model/run_step.h"

#include <gtest/gtest.h>

namespace velantor {
namespace {

TEST(RoundToPixel, HalvesGoToEven) {
    const struct {
        Extended Value;
        int32_t Pixel;
    } cases[] = {
        {0.5L, 0},   {1.5L, 2},     {2.5L, 2},  {-0.5L, 0},  {-1.5L, -2},          {-2.5L, -2},
        {65.5L, 66}, {120.5L, 120}, {-0.4L, 0}, {-3.0L, -3}, {999.49999999L, 999}, {1024.5L, 1024},
        {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundToPixel(c.Value), c.Pixel) << static_cast<double>(c.Value);
}

// Positions of the line in metres, times 366 pixels per metre, worked by hand. The quarter metres
// are exact binary numbers, so 366 x 0.75 is the tie 274.5 itself.
TEST(RoundToPixel, AtWorkedLinePositions) {
    const struct {
        Extended X;
        int32_t Pixel;
        const char* Why;
    } cases[] = {
        {0.1803L, 66, "65.9898: the single particle's row"},
        {0.1284L, 47, "46.9944: the top fresh row"},
        {0.2321L, 85, "84.9486: the bottom fresh row"},
        {0.21884736L, 80, "80.098: the entrance"},
        {0.32827104L, 120, "120.147: gap 1"},
        {0.15L, 55, "54.9"},
        {0.25L, 92, "tie 91.5 goes to even"},
        {0.75L, 274, "tie 274.5 goes to even"},
        {1.25L, 458, "tie 457.5 goes to even"},
        {1.75L, 640, "tie 640.5 goes to even"},
        {2.79L, 1021, "1021.14: the single run's end"},
        {2.8L, 1025, "1024.8: the bunch run's end"},
        {-0.001L, 0, "-0.366"},
        {-0.005L, -2, "-1.83: turned back"},
        {-0.25L, -92, "tie -91.5 goes to even"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToPixel(366.0L * c.X), c.Pixel) << c.Why;
}

} // namespace
} // namespace velantor
