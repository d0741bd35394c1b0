// The model's extended type: 64-bit significand, every operation rounded to nearest with ties to
// even. Where long double is the x87's 80-bit type it is long double itself; elsewhere (and on
// x86-64 when VELANTOR_SOFT_EXTENDED is set) it is the software type of model/soft_extended.h.
#pragma once

#include "model/decimal.h"

#include <cmath>
#include <cstdint>
#include <limits>

#if VELANTOR_SOFT_EXTENDED
#include "model/soft_extended.h"
#endif

namespace velantor {

#if VELANTOR_SOFT_EXTENDED

using Extended = SoftExtended;

#else

#if !defined(__EMSCRIPTEN__) // the web build computes in binary128 until the software type lands
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double is not the 80-bit extended type: build with VELANTOR_SOFT_EXTENDED");
#endif

using Extended = long double;

inline bool IsFinite(Extended x) {
    return std::isfinite(x);
}
inline bool IsNaN(Extended x) {
    return std::isnan(x);
}
inline bool SignBit(Extended x) {
    return std::signbit(x);
}

/// The finite x as sign, significand and power of two; frexp and the scaling by 2^64 are exact.
inline TBinaryValue BinaryOf(Extended x) {
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(x), &exponent);
    return {std::signbit(x), static_cast<uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
}

#endif

} // namespace velantor
