// The model's decimal constants, written as bit patterns, are the extended values nearest to their
// decimals: on the x87 the compiler's long double literals are exactly those.
#include "model/extended_constants.h"

#include <gtest/gtest.h>

#if !VELANTOR_SOFT_EXTENDED

namespace velantor {
namespace {

TEST(ExtendedConstants, AreTheNearestValuesOfTheirDecimals) {
    const struct {
        Extended Bits;
        long double Literal;
        const char* Name;
    } cases[] = {
        {kProtonMass, 1.67262158e-27L, "proton mass"},
        {kDeuteronMass, 3.34358348e-27L, "deuteron mass"},
        {kTritonMass, 5.0073563e-27L, "triton mass"},
        {kElementaryCharge, 1.6021764e-19L, "charge"},
        {kTimeStepUnit, 2.5e-12L, "time step unit"},
        {kInjectionInterval, 4e-10L, "injection interval"},
        {TwoPi, 6.283185307179586476925286766559L, "2 pi"},
        {kSignMargin, 4e-9L, "sign margin"},
        {kSignMarginGrowth, 1.2e-16L, "sign margin growth"},
        {SingleRunEnd, 2.79L, "single run end"},
        {BunchRunEnd, 2.8L, "bunch run end"},
        {kHalfGapWindow, 0.005L, "half gap window"},
        {kFreshRowTop, 0.1284L, "fresh row top"},
        {kSingleRow, 0.1803L, "single row"},
        {kVariableTraceScale, 0.7L, "variable trace scale"},
        {kInjectionCosine, 0.99L, "injection cosine"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Bits, c.Literal) << c.Name;
}

} // namespace
} // namespace velantor

#endif
