// Tube lengths, gap positions, the gap test and the gap field.
#include "model/line.h"
#include "model/species.h"
#include "model/start_up.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace velantor {
namespace {

class LineTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartUpModel(2000);
        GapWidth = 0.01;
    }
};

uint64_t Bits(double d) {
    return std::bit_cast<uint64_t>(d);
}

TEST_F(LineTest, TubeLengthsAreTheTabulatedDoubles) {
    const double expected[11] = {0,
                                 0.10942368,
                                 0.15474845230077358,
                                 0.1895273733111584,
                                 0.21884736,
                                 0.24467878682818417,
                                 0.26803218177758875,
                                 0.2895078448215122,
                                 0.30949690460154716,
                                 0.32827103999999996,
                                 0.3460280587574135};
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(Bits(TubeLength[k]), Bits(expected[k])) << "tube " << k;
    // A double-precision product misses in the last place for k = 2, 3, 5, 8.
    EXPECT_NE(Bits(std::sqrt(2.0) * 0.10942368), Bits(TubeLength[2]));
}

TEST_F(LineTest, GapPositionsAreRunningDoubleSums) {
    const double expected[10] = {0,
                                 0.32827103999999996,
                                 0.48301949230077357,
                                 0.672546865611932,
                                 0.89139422561193205,
                                 1.1360730124401162,
                                 1.404105194217705,
                                 1.6936130390392172,
                                 2.0031099436407644,
                                 2.3313809836407646};
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(Bits(GapPosition(k)), Bits(expected[k])) << "gap " << k;
    EXPECT_EQ(std::nearbyint(366.0L * 2 * TubeLength[1]), 80) << "tube 1 starts at column 80";
    EXPECT_EQ(std::nearbyint(366.0L * (GapPosition(9) + TubeLength[10])), 980);
}

TEST_F(LineTest, GapTestInsideAndOutside) {
    const struct {
        int Gap;
        double Offset;
        bool In;
        double Factor;
    } cases[] = {
        {1, 0, true, 1.002},     {2, 0, true, -1.002},      {9, 0, true, 1.001},
        {3, 0.004, true, 1.001}, {4, -0.004, true, -1.001}, {5, 0.006, false, 0},
        {6, -0.006, false, 0},
    };
    for (const auto& c : cases) {
        GapFactor = 42;
        const bool in = InGap(GapPosition(c.Gap) + c.Offset);
        EXPECT_EQ(in, c.In) << "gap " << c.Gap << " offset " << c.Offset;
        EXPECT_EQ(GapFactor, c.In ? c.Factor : 42) << "gap " << c.Gap;
    }
}

TEST_F(LineTest, WindowExcludesItsLowerAndIncludesItsUpperBound) {
    for (int k = 1; k <= 9; ++k) {
        const Extended low = GapPosition(k) - 0.005L, high = GapPosition(k) + 0.005L;
        double lastIn = static_cast<double>(high);
        if (lastIn > high)
            lastIn = std::nextafter(lastIn, 0.0);
        double firstIn = static_cast<double>(low);
        if (firstIn <= low)
            firstIn = std::nextafter(firstIn, 10.0);
        EXPECT_TRUE(InGap(lastIn)) << "gap " << k;
        EXPECT_FALSE(InGap(std::nextafter(lastIn, 10.0))) << "gap " << k;
        EXPECT_TRUE(InGap(firstIn)) << "gap " << k;
        EXPECT_FALSE(InGap(std::nextafter(firstIn, 0.0))) << "gap " << k;
    }
}

// The gap test as written out: every gap's bounds from its double centre, lower bound excluded,
// upper included, all nine tested.
int PlainGapTest(double x) {
    int found = 0;
    for (int k = 1; k <= 9; ++k)
        if (GapPosition(k) - 0.005L < x && x <= GapPosition(k) + 0.005L)
            found = k;
    return found;
}

TEST_F(LineTest, FastGapTestAgreesWithThePlainOne) {
    std::vector<double> xs = {-1.0, -0.0, 0.0, 2.999999999999999, 3.0, 3.5, 1e300};
    for (int k = 1; k <= 9; ++k)
        for (double edge : {GapPosition(k) - 0.005, GapPosition(k) + 0.005}) {
            double below = edge, above = edge;
            for (int n = 0; n < 4; ++n) {
                xs.push_back(below);
                xs.push_back(above);
                below = std::nextafter(below, 0.0);
                above = std::nextafter(above, 10.0);
            }
        }
    for (int i = 0; i <= 3000000; ++i)
        xs.push_back(i * 1e-6);
    for (double x : xs) {
        GapFactor = 0;
        const bool in = InGap(x);
        const int k = PlainGapTest(x);
        ASSERT_EQ(in, k != 0) << x;
        if (in) {
            ASSERT_EQ(GapFactor, k % 2 ? (k <= 2 ? 1.002 : 1.001) : (k <= 2 ? -1.002 : -1.001));
            EXPECT_EQ(GapAt(x), k) << x;
        } else {
            EXPECT_EQ(GapAt(x), 0) << x;
        }
    }
}

TEST_F(LineTest, GapTestOnTheExtendedPositionIsTheTestOnItsDouble) {
    // The test from the bits of x rejects without rounding; where it does, the double of x lies
    // in no window. Extended positions a few steps from each window's first and last double,
    // where the rounding to double decides, a sweep along the line, and the special values.
    std::vector<Extended> xs = {Extended(0),
                                -Extended(0),
                                Extended(-1),
                                Extended(1e300) * 1e300,
                                (Extended(1e300) * 1e300) * 0,
                                ExtendedFromBits(0, 1)};
    for (int k = 1; k <= 9; ++k)
        for (const double edge : {line_tables::FirstIn[k], line_tables::LastIn[k]})
            for (const double side : {0.0, 10.0}) {
                Extended x = edge;
                for (int n = 0; n < 2100; ++n, x = NextAfter(x, Extended(side)))
                    if (n < 8 || n % 64 == 0 || (n > 1000 && n < 1060))
                        xs.push_back(x);
            }
    for (int i = 0; i <= 300000; ++i)
        xs.push_back(Extended(i) * Extended(1e-5) + Extended(1e-9) / 3);
    for (const Extended& x : xs)
        ASSERT_EQ(InGapAt(x), InGap(static_cast<double>(x))) << static_cast<double>(x);
}

TEST_F(LineTest, NoFieldOutsideTheGaps) {
    for (double x : {0.0, 0.2, 2.5, 2.79}) {
        GapFactor = 7;
        GapVoltage = GapForce = Acceleration = 99;
        EXPECT_FALSE(EvaluateGapField(x, 1e-7, 100)) << x;
        EXPECT_EQ(GapFactor, 7);
        EXPECT_EQ(GapVoltage, 0);
        EXPECT_EQ(GapForce, 0);
        EXPECT_EQ(Acceleration, 0);
    }
}

TEST_F(LineTest, FieldAtTimeZeroBrakesInGap1AndPushesInGap2) {
    EXPECT_TRUE(EvaluateGapField(GapPosition(1), 0, 100));
    const Extended v1 = -static_cast<Extended>(1.002) * 100 * 10;
    EXPECT_EQ(GapVoltage, v1);
    EXPECT_EQ(GapForce, Charge * v1 / static_cast<Extended>(0.01));
    EXPECT_EQ(Acceleration, GapForce / Mass);
    EXPECT_LT(Acceleration, 0);

    EXPECT_TRUE(EvaluateGapField(GapPosition(2), 0, 100));
    EXPECT_EQ(GapVoltage, -v1);
    EXPECT_GT(Acceleration, 0);
}

// The gap voltage is written (-GapFactor x p) x 10; the field multiplies by UAmplitude(p) = 10 p
// instead, which agrees to the bit only because both products are exact. At t = 0 the cosine is
// 1, so GapVoltage is that product, for every voltage position in every gap.
TEST_F(LineTest, GapVoltageWithTheAmplitudeIsTheWrittenProductAtEveryPosition) {
    for (int k = 1; k <= 9; ++k) {
        EvaluateGapField(GapPosition(k), 0, 100);
        const Extended factor = -static_cast<Extended>(GapFactor);
        for (int p = 10; p <= 200; ++p) {
            EvaluateGapField(GapPosition(k), 0, p);
            ASSERT_EQ(GapVoltage, (factor * p) * 10.0L) << "gap " << k << ", position " << p;
        }
    }
}

TEST_F(LineTest, QuarterPeriodHasNoVoltage) {
    const double quarter = 1 / (4 * Frequency);
    for (int k = 1; k <= 9; ++k) {
        EvaluateGapField(GapPosition(k), quarter, 200);
        EXPECT_NEAR(static_cast<double>(GapVoltage), 0, 1e-9) << "gap " << k;
    }
}

TEST_F(LineTest, PhaseFollowsTheFrequencyOfTheMoment) {
    // Half a period at 2 MHz: gap 1 pushes with the full amplitude.
    EvaluateGapField(GapPosition(1), 2.5e-7, 100);
    EXPECT_NEAR(static_cast<double>(GapVoltage), 1002, 1e-9);
    // The same moment at 1 MHz is a quarter period: no voltage, no memory of the old phase.
    UpdateFrequency(1000);
    EvaluateGapField(GapPosition(1), 2.5e-7, 100);
    EXPECT_NEAR(static_cast<double>(GapVoltage), 0, 1e-9);
}

TEST_F(LineTest, GeneratorPhaseFromItsMaximum) {
    // At 2 MHz one period is 5e-7 s; the phase is measured from the nearest maximum of cos.
    const struct {
        double T;
        double Degrees;
    } cases[] = {{0, 0}, {1.25e-7, 90}, {3.75e-7, -90}, {5e-7 + 1e-8, 7.2}, {-1e-8, -7.2}};
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(GeneratorPhaseDegrees(c.T)), c.Degrees, 1e-9) << c.T;
}

} // namespace
} // namespace velantor
