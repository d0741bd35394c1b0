// The model's extended type: 64-bit significand, every operation rounded to nearest with ties to
// even. Where long double is the x87's 80-bit type it is long double itself; elsewhere (and on
// x86-64 when VELANTOR_SOFT_EXTENDED is set) it is the software type of model/soft_extended.h.
#pragma once

#include "model/decimal.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if VELANTOR_SOFT_EXTENDED
#include "model/soft_extended.h"
#endif

namespace velantor {

/// An extended value's 80 bits as the x87 keeps them in memory: the significand, then sign and
/// biased exponent.
struct TExtendedBits {
    uint64_t Significand;
    uint16_t SignExponent;
};

/// The exponent bias of those bits, and the significand's leading bit (alone, at the top
/// exponent: the infinity).
inline constexpr int32_t kExponentBias = 16383;
inline constexpr uint64_t kTopBit = uint64_t{1} << 63;

#if VELANTOR_SOFT_EXTENDED

using Extended = SoftExtended;

constexpr Extended ExtendedFromBits(uint16_t signExponent, uint64_t significand) {
    return SoftExtended::FromBits(signExponent, significand);
}

using soft::LrintProduct;

inline TBinaryValue BinaryOf(Extended x) {
    // A zero as before subnormals existed here; a subnormal at the smallest normal exponent.
    const int32_t exponent = x.Significand == 0                    ? 0
                             : x.Exponent() == soft::kZeroExponent ? soft::kMinExponent
                                                                   : x.Exponent();
    return {x.Negative(), x.Significand, exponent - 63};
}

inline TExtendedBits BitsOf(Extended x) {
    return {x.Significand, x.SignExponentBits()};
}

/// The value of a normal number's bits at run time (ExtendedFromBits makes constants).
inline Extended ExtendedFromWords(uint16_t signExponent, uint64_t significand) {
    return SoftExtended::Make(signExponent, significand);
}

#else

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double is not the 80-bit extended type: build with VELANTOR_SOFT_EXTENDED");

using Extended = long double;

/// The x87 bit pattern as a long double; the powers of two are exact, so the value is too.
constexpr Extended ExtendedFromBits(uint16_t signExponent, uint64_t significand) {
    long double v = static_cast<long double>(significand);
    for (int e = (signExponent & 0x7fff) - 16383 - 63; e != 0; e += e < 0 ? 1 : -1)
        v = e < 0 ? v / 2 : v * 2;
    return signExponent & 0x8000 ? -v : v;
}

// glibc's cosl on x86-64 is portable code, not the x87 instruction, and not always correctly
// rounded; the model's results are those of this cosine all the same.
inline Extended Cos(Extended x) {
    return std::cos(x);
}
inline Extended Sqrt(Extended x) {
    return std::sqrt(x);
}
inline Extended Nearbyint(Extended x) {
    return std::nearbyint(x);
}
inline Extended Floor(Extended x) {
    return std::floor(x);
}
inline Extended Fabs(Extended x) {
    return std::fabs(x);
}
inline Extended Fmod(Extended x, Extended y) {
    return std::fmod(x, y);
}
inline Extended NextAfter(Extended x, Extended toward) {
    return std::nextafter(x, toward);
}
/// Rounds in the current mode, which is the default one; built with -fno-math-errno it is a single
/// integer store of the x87 (fistp).
inline int64_t Lrint(Extended x) {
    return std::lrint(x);
}
inline int64_t Trunc(Extended x) {
    return static_cast<int64_t>(x);
}

/// x + a x b with the product rounded first (the software type does it in one kernel).
inline Extended AddProduct(Extended x, Extended a, Extended b) {
    return x + a * b;
}
/// Lrint(k x x), the product rounded to extended first.
inline int64_t LrintProduct(uint32_t k, Extended x) {
    return Lrint(static_cast<long double>(k) * x);
}

inline bool IsFinite(Extended x) {
    return std::isfinite(x);
}
inline bool IsZero(Extended x) {
    return x == 0;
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

// By reference: the bits of a value in memory are read with integer loads, no 80-bit load.
inline TExtendedBits BitsOf(const Extended& x) {
    TExtendedBits bits;
    std::memcpy(&bits.Significand, &x, 8);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return bits;
}

inline Extended ExtendedFromWords(uint16_t signExponent, uint64_t significand) {
    long double v = 0;
    std::memcpy(&v, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &signExponent, 2);
    return v;
}

// c < x, 0 < x <= c and x < 0 for a positive finite c from the bits, as the software type
// compares them: an x in memory needs no 80-bit load then, which the step's tests would make
// several times. The positive values are in the order of their exponent and significand words and
// the negative ones in the reverse order above them; the infinity has the significand 2^63, a NaN
// any other at the top exponent (the x87's arithmetic makes no unnormals).
inline bool Above(const Extended& x, const Extended& c) {
    const TExtendedBits b = BitsOf(x), k = BitsOf(c);
    return (b.SignExponent > k.SignExponent ||
            (b.SignExponent == k.SignExponent && b.Significand > k.Significand)) &&
           (b.SignExponent < 0x7fff || (b.SignExponent == 0x7fff && b.Significand == kTopBit));
}
inline bool AboveZeroAtMost(const Extended& x, const Extended& c) {
    const TExtendedBits b = BitsOf(x), k = BitsOf(c);
    return (b.SignExponent < k.SignExponent ||
            (b.SignExponent == k.SignExponent && b.Significand <= k.Significand)) &&
           (b.SignExponent | b.Significand) != 0;
}
inline bool BelowZero(const Extended& x) {
    const TExtendedBits b = BitsOf(x);
    return b.SignExponent >= 0x8000 && (b.SignExponent != 0x8000 || b.Significand != 0) &&
           (b.SignExponent != 0xffff || b.Significand == kTopBit);
}

#endif

/// IsZero from the bits: for a value in memory quicker than the x87's compare, which loads it.
inline bool IsZeroBits(const Extended& x) {
    const TExtendedBits bits = BitsOf(x);
    return bits.Significand == 0 && (bits.SignExponent & 0x7fff) == 0;
}

/// IsFinite from the bits, alike.
inline bool IsFiniteBits(const Extended& x) {
    return (BitsOf(x).SignExponent & 0x7fff) != 0x7fff;
}

} // namespace velantor
