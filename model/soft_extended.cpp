// The software extended type's functions beyond the four operations: square root, cosine,
// rounding to integers and the exact remainder.
#include "model/soft_extended.h"

#include <cmath>
#include <cstdlib>

namespace velantor {

using soft::U128;

namespace soft {

void OutOfRange() {
    std::abort();
}

} // namespace soft

SoftExtended::SoftExtended(long double v) {
    if (!std::isfinite(v))
        soft::OutOfRange();
    if (v == 0) {
        *this = Zero(std::signbit(v));
        return;
    }
    // The significand in two 64-bit halves; a binary128 one has 49 bits more at most, all of
    // them in the second half.
    int exponent = 0;
    const long double scaled = std::ldexp(std::frexp(std::fabs(v), &exponent), 64);
    const long double whole = std::floor(scaled);
    const uint64_t high = static_cast<uint64_t>(whole);
    const uint64_t low = static_cast<uint64_t>(std::ldexp(scaled - whole, 64));
    *this = soft::Round(std::signbit(v), (static_cast<U128>(high) << 64) | low, exponent - 128);
}

SoftExtended NextAfter(SoftExtended x, SoftExtended toward) {
    if (x == toward)
        return toward;
    if (x.Significand == 0) {
        x = SoftExtended::FromBits(static_cast<uint16_t>(toward < x ? 0x8001 : 0x0001),
                                   uint64_t{1} << 63); // the smallest normal value
        return x;
    }
    // Away from zero or toward it, in the significand and carried into the exponent.
    if ((toward > x) != x.Negative) {
        if (++x.Significand == 0) {
            x.Significand = uint64_t{1} << 63;
            ++x.Exponent;
        }
    } else if (--x.Significand < uint64_t{1} << 63) {
        x.Significand = ~uint64_t{0};
        --x.Exponent;
    }
    if (x.Exponent < soft::kMinExponent || x.Exponent > soft::kMaxExponent)
        soft::OutOfRange();
    return x;
}

namespace {

// Bit i of the significand, 0 outside it.
int BitAt(uint64_t m, int i) {
    return i >= 0 && i < 64 ? static_cast<int>((m >> i) & 1) : 0;
}

} // namespace

SoftExtended Sqrt(SoftExtended x) {
    if (x.Significand == 0)
        return x;
    if (x.Negative)
        soft::OutOfRange();
    // x = R x 2^(E - k) with R = Significand x 2^k of 131 or 132 bits and E - k even: the root of
    // R, bit by bit, has 66 bits, two below the significand, and the remainder is the sticky bit.
    const int32_t e = x.Exponent - 63;
    const int k = (e - 67) % 2 == 0 ? 67 : 68;
    U128 root = 0, remainder = 0;
    for (int pair = 0; pair < 66; ++pair) {
        const int high = 131 - 2 * pair - k;
        remainder = (remainder << 2) | static_cast<U128>(BitAt(x.Significand, high) << 1 |
                                                         BitAt(x.Significand, high - 1));
        const U128 trial = (root << 2) | 1;
        root <<= 1;
        if (remainder >= trial) {
            remainder -= trial;
            root |= 1;
        }
    }
    return soft::Round(false, root | (remainder != 0 ? 1 : 0), (e - k) / 2);
}

SoftExtended Fmod(SoftExtended x, SoftExtended y) {
    if (y.Significand == 0)
        soft::OutOfRange();
    if (x.Significand == 0 || x.Exponent < y.Exponent ||
        (x.Exponent == y.Exponent && x.Significand < y.Significand))
        return x;
    // The remainder of Significand(x) x 2^(Ex - Ey) by Significand(y), one bit at a time.
    U128 r = x.Significand % y.Significand;
    for (int32_t i = y.Exponent; i < x.Exponent; ++i)
        r = (r << 1) % y.Significand;
    return r == 0 ? SoftExtended::Zero(x.Negative) : soft::Round(x.Negative, r, y.Exponent - 63);
}

namespace {

// Fixed-point numbers with 128 fraction bits.
struct TWide {
    U128 High, Low;
};

TWide Multiply(U128 a, U128 b) {
    const U128 mask = ~uint64_t{0};
    const U128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
    const U128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const U128 middle = (p00 >> 64) + (p01 & mask) + (p10 & mask);
    return {p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64), (middle << 64) | (p00 & mask)};
}

// a x b for two fractions below 1.
U128 FractionProduct(U128 a, U128 b) {
    return Multiply(a, b).High;
}

// 2/pi x 2^320, most significant word first; pi/2 x 2^127.
constexpr uint64_t kTwoOverPi[5] = {0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041,
                                    0xfe5163abdebbc561, 0xb7246e3a424dd2e0};
constexpr U128 kHalfPi = (static_cast<U128>(0xc90fdaa22168c234) << 64) | 0xc4c6628b80dc1cd1;

// Bits [low, low + 128) of the 384-bit product m x kTwoOverPi, zero outside it.
U128 ProductBits(const uint64_t product[6], int low) {
    U128 bits = 0;
    for (int i = 127; i >= 0; --i) {
        const int at = low + i;
        const int bit =
            at >= 0 && at < 384 ? static_cast<int>((product[at / 64] >> (at % 64)) & 1) : 0;
        bits = (bits << 1) | static_cast<U128>(bit);
    }
    return bits;
}

// sin r by its Taylor series, for r = R x 2^-(128 + u) below pi/4 and r2 = r^2 x 2^128; each term
// is truncated, so the sum is low by at most a unit of R per term.
U128 SinSeries(U128 r, U128 r2) {
    U128 term = r, sum = r;
    for (int n = 2; term != 0; n += 2) {
        term = FractionProduct(term, r2) / static_cast<U128>(n * (n + 1));
        sum = n % 4 == 2 ? sum - term : sum + term;
    }
    return sum;
}

// (1 - cos r) x 2^128 from r2 = r^2 x 2^128.
U128 OneMinusCosSeries(U128 r2) {
    U128 term = r2 / 2, sum = r2 / 2;
    for (int n = 3; term != 0; n += 2) {
        term = FractionProduct(term, r2) / static_cast<U128>(n * (n + 1));
        sum = n % 4 == 3 ? sum - term : sum + term;
    }
    return sum;
}

// The approximation y x 2^exponent rounded to 64 bits. The true value lies within 2^14 units of
// y, so this is its correct rounding unless a rounding boundary, a half-way point between two
// extended values, lies that close: then the check fails loudly. (A power of two between them is
// no boundary: the nearest half-way points lie far on both sides.)
SoftExtended RoundChecked(bool negative, U128 y, int exponent) {
    constexpr int kErrorBits = 14;
    const int lead = 127 - (y >> 64 != 0 ? std::countl_zero(static_cast<uint64_t>(y >> 64))
                                         : 64 + std::countl_zero(static_cast<uint64_t>(y)));
    const int below = lead - 63; // bits below the significand
    if (below <= kErrorBits + 1)
        soft::OutOfRange();
    const U128 rest = y & ((U128{1} << below) - 1), half = U128{1} << (below - 1);
    const U128 distance = rest > half ? rest - half : half - rest;
    if (distance <= (U128{1} << kErrorBits))
        soft::OutOfRange();
    return soft::Round(negative, y, exponent);
}

int BitOf(const uint64_t product[6], int at) {
    return at >= 0 && at < 384 ? static_cast<int>((product[at / 64] >> (at % 64)) & 1) : 0;
}

} // namespace

SoftExtended Cos(SoftExtended x) {
    if (x.Significand == 0)
        return SoftExtended(1);
    if (x.Exponent > 64)
        soft::OutOfRange();
    // |x| x 2/pi = product x 2^-point: the quarter turns, mod 4, above bit `point`, their fraction
    // below it. The 2/pi bits left out make the product low by less than 2^64, so only the bits
    // from 64 up are used.
    uint64_t product[6] = {};
    U128 carry = 0;
    for (int i = 0; i < 5; ++i) {
        const U128 p = static_cast<U128>(x.Significand) * kTwoOverPi[4 - i] + carry;
        product[i] = static_cast<uint64_t>(p);
        carry = p >> 64;
    }
    product[5] = static_cast<uint64_t>(carry);
    const int point = 383 - x.Exponent;
    int quadrant = static_cast<int>(ProductBits(product, point) & 3);
    // Past half a quarter turn the distance to the next one instead, and r negative: the
    // fraction's two's complement.
    const bool negativeR = BitOf(product, point - 1) != 0;
    if (negativeR) {
        quadrant = (quadrant + 1) % 4;
        bool carryOne = true;
        for (uint64_t& word : product) {
            word = ~word + (carryOne ? 1 : 0);
            carryOne = carryOne && word == 0;
        }
    }
    // The fraction's 128 leading bits; it weighs below 2^-(1 + u).
    int lead = point - 1;
    while (lead >= 0 && BitOf(product, lead) == 0)
        --lead;
    const int u = point - 2 - lead;
    if (lead - 127 < 64 + 10 || u < 0)
        soft::OutOfRange();
    const U128 fraction = ProductBits(product, lead - 127);
    // r = f x pi/2 = R x 2^-(128 + u).
    const U128 r = Multiply(fraction, kHalfPi).High;
    const U128 r2 = 2 * u >= 128 ? 0 : FractionProduct(r, r) >> (2 * u);
    // cos(q pi/2 + r): cos r, -sin r, -cos r, sin r.
    if (quadrant % 2 == 1)
        return RoundChecked((quadrant == 1) != negativeR, SinSeries(r, r2), -128 - u);
    const U128 oneMinus = OneMinusCosSeries(r2);
    if (oneMinus == 0)
        return SoftExtended(quadrant == 0 ? 1 : -1);
    return RoundChecked(quadrant == 2, 0 - oneMinus, -128);
}

} // namespace velantor
