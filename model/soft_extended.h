// The extended type in software: sign, exponent and a 64-bit significand with its leading bit,
// as the x87 keeps them; every operation works in 128-bit integers and rounds in one place,
// Round, to nearest with ties to even. The model never leaves the normal range (its values lie
// between about 1e-30 and 1e16), so a result outside it, an infinity or a NaN stops the program
// in OutOfRange instead of being carried on.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace velantor {

struct SoftExtended;

namespace soft {

using U128 = unsigned __int128;

/// Stops the program: the model produced what the extended type's normal range cannot hold.
[[noreturn]] void OutOfRange();

/// Smallest and largest exponent of a normal value, as the x87's.
inline constexpr int32_t kMinExponent = -16382, kMaxExponent = 16383;

/// The nearest extended value, ties to even, to (-1)^negative x magnitude x 2^exponent.
constexpr SoftExtended Round(bool negative, U128 magnitude, int32_t exponent);

} // namespace soft

struct SoftExtended {
    /// The value is (-1)^Negative x Significand x 2^(Exponent - 63); the leading bit of a
    /// non-zero Significand is set, and a zero has Significand 0 (all bits zero is +0).
    uint64_t Significand = 0;
    int32_t Exponent = 0;
    bool Negative = false;

    constexpr SoftExtended() = default;
    constexpr SoftExtended(int v) : SoftExtended(static_cast<long long>(v)) {}
    constexpr SoftExtended(long v) : SoftExtended(static_cast<long long>(v)) {}
    constexpr SoftExtended(long long v) {
        // Exact: the magnitude shifted up to its leading bit.
        Negative = v < 0;
        const uint64_t magnitude =
            Negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        if (magnitude != 0) {
            const int zeros = std::countl_zero(magnitude);
            Significand = magnitude << zeros;
            Exponent = 63 - zeros;
        }
    }
    constexpr SoftExtended(unsigned v) : SoftExtended(static_cast<long long>(v)) {}
    /// Exact: every finite double is an extended value.
    constexpr SoftExtended(double v) {
        // The builtin, as the web build's library has no std::bit_cast.
        const uint64_t bits = __builtin_bit_cast(uint64_t, v);
        const int32_t biased = static_cast<int32_t>((bits >> 52) & 0x7ff);
        const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
        if (biased == 0x7ff)
            soft::OutOfRange();
        Negative = bits >> 63;
        if (biased != 0) {
            Significand = (fraction | (uint64_t{1} << 52)) << 11;
            Exponent = biased - 1023;
        } else if (fraction != 0) { // below the doubles' normal range, still normal here
            const int zeros = std::countl_zero(fraction);
            Significand = fraction << zeros;
            Exponent = -1022 - (zeros - 11);
        }
    }

    /// For the tests' literals: exact where long double is the x87's type, elsewhere the
    /// binary128 value rounded once. The model itself writes its constants as bit patterns.
    SoftExtended(long double v);

    /// The x87 bit pattern: sign and biased exponent in 16 bits, the significand in 64.
    static constexpr SoftExtended FromBits(uint16_t signExponent, uint64_t significand) {
        SoftExtended x;
        x.Negative = (signExponent & 0x8000) != 0;
        x.Significand = significand;
        x.Exponent = significand == 0 ? 0 : (signExponent & 0x7fff) - 16383;
        if ((signExponent & 0x7fff) == 0x7fff || (significand != 0 && !(significand >> 63)))
            soft::OutOfRange();
        return x;
    }
    constexpr uint16_t SignExponentBits() const {
        return static_cast<uint16_t>((Negative ? 0x8000 : 0) |
                                     (Significand == 0 ? 0 : Exponent + 16383));
    }

    /// Rounded to nearest, ties to even.
    explicit constexpr operator double() const;

    constexpr SoftExtended operator-() const {
        SoftExtended x = *this;
        x.Negative = !x.Negative;
        return x;
    }

    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return a + -b; }
    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
        if (a.Significand == 0 || b.Significand == 0)
            return SoftExtended::Zero(a.Negative != b.Negative);
        return soft::Round(a.Negative != b.Negative,
                           static_cast<soft::U128>(a.Significand) * b.Significand,
                           a.Exponent + b.Exponent - 126);
    }
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b);

    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
        if (a.Significand == 0 && b.Significand == 0)
            return true; // +0 == -0
        return a.Negative == b.Negative && a.Exponent == b.Exponent &&
               a.Significand == b.Significand;
    }
    friend constexpr std::strong_ordering operator<=>(SoftExtended a, SoftExtended b) {
        if (a.Significand == 0 && b.Significand == 0)
            return std::strong_ordering::equal;
        if (a.Negative != b.Negative)
            return a.Negative ? std::strong_ordering::less : std::strong_ordering::greater;
        // Same sign: compare the magnitudes, zero below every other value.
        const auto magnitude = [](SoftExtended x) {
            return x.Significand == 0
                       ? soft::U128{0}
                       : (static_cast<soft::U128>(x.Exponent + 20000) << 64) | x.Significand;
        };
        const std::strong_ordering m = magnitude(a) <=> magnitude(b);
        return a.Negative ? 0 <=> m : m;
    }

    static constexpr SoftExtended Zero(bool negative) {
        SoftExtended x;
        x.Negative = negative;
        return x;
    }
};

namespace soft {

constexpr SoftExtended Round(bool negative, U128 magnitude, int32_t exponent) {
    if (magnitude == 0)
        return SoftExtended::Zero(negative);
    // Leading bit to bit 127: the upper 64 bits are the significand, the lower decide.
    const int lead =
        127 - (magnitude >> 64 != 0 ? std::countl_zero(static_cast<uint64_t>(magnitude >> 64))
                                    : 64 + std::countl_zero(static_cast<uint64_t>(magnitude)));
    const int shift = 127 - lead;
    magnitude <<= shift;
    uint64_t significand = static_cast<uint64_t>(magnitude >> 64);
    const uint64_t rest = static_cast<uint64_t>(magnitude);
    int32_t e = exponent - shift + 127;
    constexpr uint64_t half = uint64_t{1} << 63;
    if (rest > half || (rest == half && (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = half;
            ++e;
        }
    }
    if (e < kMinExponent || e > kMaxExponent)
        OutOfRange();
    SoftExtended x;
    x.Negative = negative;
    x.Significand = significand;
    x.Exponent = e;
    return x;
}

} // namespace soft

constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    if (b.Significand == 0)
        return a.Significand == 0 ? SoftExtended::Zero(a.Negative && b.Negative) : a;
    if (a.Significand == 0)
        return b;
    // a is the larger magnitude.
    if (a.Exponent < b.Exponent || (a.Exponent == b.Exponent && a.Significand < b.Significand)) {
        const SoftExtended t = a;
        a = b;
        b = t;
    }
    // 62 bits below the significands; b's bits shifted past them are kept as one sticky bit,
    // enough for the rounding, since a cancellation of more than one bit is exact.
    const soft::U128 big = static_cast<soft::U128>(a.Significand) << 62;
    const int distance = a.Exponent - b.Exponent;
    soft::U128 small = static_cast<soft::U128>(b.Significand) << 62;
    if (distance >= 127) {
        small = 1;
    } else if (distance > 0) {
        const bool sticky = (small & ((soft::U128{1} << distance) - 1)) != 0;
        small = (small >> distance) | (sticky ? 1 : 0);
    }
    if (a.Negative == b.Negative)
        return soft::Round(a.Negative, big + small, a.Exponent - 125);
    if (big == small)
        return SoftExtended::Zero(false); // x - x is +0
    return soft::Round(a.Negative, big - small, a.Exponent - 125);
}

constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    if (b.Significand == 0)
        soft::OutOfRange();
    if (a.Significand == 0)
        return SoftExtended::Zero(a.Negative != b.Negative);
    // Two 64-bit quotient digits by long division, the first of them with its leading bit set,
    // and the remainder as a sticky bit.
    const bool shifted = a.Significand >= b.Significand;
    const soft::U128 n1 = static_cast<soft::U128>(a.Significand) << (shifted ? 63 : 64);
    const uint64_t q1 = static_cast<uint64_t>(n1 / b.Significand);
    const soft::U128 n2 = (n1 % b.Significand) << 64;
    const uint64_t q2 = static_cast<uint64_t>(n2 / b.Significand);
    const bool sticky = n2 % b.Significand != 0;
    const soft::U128 q = (static_cast<soft::U128>(q1) << 64) | q2 | (sticky ? 1 : 0);
    return soft::Round(a.Negative != b.Negative, q,
                       a.Exponent - b.Exponent - (shifted ? 127 : 128));
}

constexpr SoftExtended::operator double() const {
    if (Significand == 0)
        return Negative ? -0.0 : 0.0;
    // 53 bits, ties to even on the 11 below.
    uint64_t m = Significand >> 11;
    const uint64_t rest = Significand & 0x7ff;
    int32_t e = Exponent;
    if (rest > 0x400 || (rest == 0x400 && (m & 1) != 0)) {
        if (++m == uint64_t{1} << 53) {
            m >>= 1;
            ++e;
        }
    }
    if (e < -1022 || e > 1023)
        soft::OutOfRange();
    const uint64_t bits = (uint64_t{Negative} << 63) | (static_cast<uint64_t>(e + 1023) << 52) |
                          (m & ((uint64_t{1} << 52) - 1));
    return __builtin_bit_cast(double, bits);
}

/// Correctly rounded square root; a negative argument is out of range.
SoftExtended Sqrt(SoftExtended x);
/// Correctly rounded cosine.
SoftExtended Cos(SoftExtended x);
/// The exact remainder x - n y with n = trunc(x / y), the sign of x.
SoftExtended Fmod(SoftExtended x, SoftExtended y);

// The integer roundings run for every marker of every step, so they are inline.
namespace soft {

// The integer part of |x| and the bits below it: fraction / 2^fractionBits, for Exponent < 63;
// below one half the fraction is only known not to be zero.
struct TSplit {
    uint64_t Integer;
    uint64_t Fraction;
    int FractionBits; // 1..64
};

inline TSplit Split(SoftExtended x) {
    const int bits = 63 - x.Exponent;
    if (bits >= 64)
        return {0, x.Significand, 64};
    return {x.Significand >> bits, x.Significand & ((uint64_t{1} << bits) - 1), bits};
}

inline bool IsInteger(SoftExtended x) {
    return x.Significand == 0 || x.Exponent >= 63;
}

} // namespace soft

/// The nearest integer, halves to even.
inline SoftExtended Nearbyint(SoftExtended x) {
    if (soft::IsInteger(x))
        return x;
    if (x.Exponent < -1)
        return SoftExtended::Zero(x.Negative); // below one half
    const soft::TSplit s = soft::Split(x);
    const uint64_t half = uint64_t{1} << (s.FractionBits - 1);
    uint64_t n = s.Integer;
    if (s.Fraction > half || (s.Fraction == half && (n & 1) != 0))
        ++n;
    return n == 0 ? SoftExtended::Zero(x.Negative) : soft::Round(x.Negative, n, 0);
}

/// The largest integer not above x.
inline SoftExtended Floor(SoftExtended x) {
    if (soft::IsInteger(x))
        return x;
    const soft::TSplit s = soft::Split(x);
    if (s.Fraction == 0)
        return x;
    const uint64_t n = x.Negative ? s.Integer + 1 : s.Integer;
    return n == 0 ? SoftExtended::Zero(x.Negative) : soft::Round(x.Negative, n, 0);
}

/// Truncated toward zero (|x| below 2^63).
inline int64_t Trunc(SoftExtended x) {
    if (x.Significand == 0)
        return 0;
    if (x.Exponent >= 63)
        soft::OutOfRange();
    const int64_t n = static_cast<int64_t>(soft::Split(x).Integer);
    return x.Negative ? -n : n;
}

/// The nearest integer, halves to even, as an integer (|x| below 2^63).
inline int64_t Lrint(SoftExtended x) {
    return Trunc(Nearbyint(x));
}

/// The neighbour of x in the direction of toward (x itself when they are equal).
SoftExtended NextAfter(SoftExtended x, SoftExtended toward);

inline SoftExtended Fabs(SoftExtended x) {
    x.Negative = false;
    return x;
}
inline bool IsFinite(SoftExtended) {
    return true;
}
inline bool IsNaN(SoftExtended) {
    return false;
}
inline bool SignBit(SoftExtended x) {
    return x.Negative;
}

} // namespace velantor
