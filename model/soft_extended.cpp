// The software extended type beyond the inline fast paths: the slow paths (zeros, subnormals,
// infinities, NaNs, overflow and underflow, as the x87 does them), square root, the cosine, the
// integer roundings and the exact remainder.
#include "model/soft_extended.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace velantor {

using soft::kHalf;
using soft::kMaxExponent;
using soft::kMinExponent;
using soft::kSpecialExponent;
using soft::kZeroExponent;
using soft::U128;

namespace {

constexpr uint64_t kQuietBit = uint64_t{1} << 62;

int LeadingZeros128(U128 v) {
    const uint64_t high = static_cast<uint64_t>(v >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(v));
}

SoftExtended Infinity(bool negative) {
    return SoftExtended::Make((negative ? soft::kSignBit : 0) | soft::kExponentBits, kHalf);
}

SoftExtended Quiet(SoftExtended x) {
    x.Significand |= kQuietBit;
    return x;
}

// The NaN an operation on a and b gives when one of them is a NaN, by the x87's rules: a quiet
// NaN before a signalling one, else the larger significand, on a tie the positive NaN; quiet.
SoftExtended NaNOf(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() && b.IsNaN()) {
        const bool quietA = (a.Significand & kQuietBit) != 0;
        const bool quietB = (b.Significand & kQuietBit) != 0;
        if (quietA != quietB)
            return quietA ? a : b;
        if (a.Significand != b.Significand)
            return Quiet(a.Significand > b.Significand ? a : b);
        return Quiet(a.Negative() ? b : a);
    }
    return Quiet(a.IsNaN() ? a : b);
}

// A finite nonzero value with its significand's leading bit set and its exponent unbounded
// below (a subnormal normalized).
struct TUnpacked {
    uint64_t Significand;
    int32_t Exponent;
};

TUnpacked Unpack(SoftExtended x) {
    if (x.Exponent() == kZeroExponent) {
        const int zeros = std::countl_zero(x.Significand);
        return {x.Significand << zeros, kMinExponent - zeros};
    }
    return {x.Significand, x.Exponent()};
}

// |a| < |b| for finite nonzero unpacked values.
bool Below(TUnpacked a, TUnpacked b) {
    return a.Exponent < b.Exponent || (a.Exponent == b.Exponent && a.Significand < b.Significand);
}

} // namespace

namespace soft {

SoftExtended Round(bool negative, U128 magnitude, int32_t exponent) {
    if (magnitude == 0)
        return SoftExtended::Zero(negative);
    const int lead = 127 - LeadingZeros128(magnitude);
    int32_t e = exponent + lead; // the leading bit weighs 2^e
    if (e >= kMinExponent) {
        magnitude <<= 127 - lead;
        uint64_t significand = static_cast<uint64_t>(magnitude >> 64);
        const uint64_t rest = static_cast<uint64_t>(magnitude);
        if (rest > kHalf || (rest == kHalf && (significand & 1) != 0)) {
            if (++significand == 0) {
                significand = kHalf;
                ++e;
            }
        }
        if (e > kMaxExponent)
            return Infinity(negative);
        return SoftExtended::Make(
            (negative ? soft::kSignBit : 0) | static_cast<uint32_t>(e + kBias), significand);
    }
    // Below the normal range the value counts units of 2^(kMinExponent - 63), rounded once.
    const int64_t drop = int64_t{kMinExponent} - 63 - exponent;
    uint64_t q = 0;
    if (drop <= 0) {
        q = static_cast<uint64_t>(magnitude << -drop); // exact, below 2^63
    } else if (drop <= 128) {
        const U128 kept = drop == 128 ? 0 : magnitude >> drop;
        const U128 rest = drop == 128 ? magnitude : magnitude & ((U128{1} << drop) - 1);
        const U128 half = U128{1} << (drop - 1);
        q = static_cast<uint64_t>(kept);
        if (rest > half || (rest == half && (q & 1) != 0))
            ++q;
    } // else below half a unit: zero
    // Rounded up to 2^63 units, q is the smallest normal value, and its bits read as one.
    return SoftExtended::Make((negative ? soft::kSignBit : 0) | (q == kHalf ? 1 : 0), q);
}

SoftExtended AddSlow(SoftExtended a, SoftExtended b, bool subtract) {
    if (a.IsNaN() || b.IsNaN())
        return NaNOf(a, b);
    if (subtract)
        b = -b;
    if (a.Exponent() == kSpecialExponent || b.Exponent() == kSpecialExponent) {
        if (a.Exponent() == b.Exponent() && a.Negative() != b.Negative())
            return SoftExtended::DefaultNaN(); // infinity minus infinity
        return a.Exponent() == kSpecialExponent ? a : b;
    }
    if (IsZero(b))
        return IsZero(a) ? SoftExtended::Zero(a.Negative() && b.Negative()) : a;
    if (IsZero(a))
        return b;
    TUnpacked ua = Unpack(a), ub = Unpack(b);
    bool negative = a.Negative();
    if (Below(ua, ub)) {
        const TUnpacked t = ua;
        ua = ub;
        ub = t;
        negative = b.Negative();
    }
    // 62 bits below the significands; b's bits shifted past them are kept as one sticky bit,
    // enough for the rounding, since a cancellation of more than one bit is exact.
    const U128 big = static_cast<U128>(ua.Significand) << 62;
    const int64_t distance = int64_t{ua.Exponent} - ub.Exponent;
    U128 small = static_cast<U128>(ub.Significand) << 62;
    if (distance >= 127) {
        small = 1;
    } else if (distance > 0) {
        const bool sticky = (small & ((U128{1} << distance) - 1)) != 0;
        small = (small >> distance) | (sticky ? 1 : 0);
    }
    if (a.Negative() == b.Negative())
        return Round(negative, big + small, ua.Exponent - 125);
    if (big == small)
        return SoftExtended::Zero(false); // x - x is +0
    return Round(negative, big - small, ua.Exponent - 125);
}

SoftExtended MultiplySlow(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN())
        return NaNOf(a, b);
    const bool negative = a.Negative() != b.Negative();
    if (a.Exponent() == kSpecialExponent || b.Exponent() == kSpecialExponent)
        return IsZero(a) || IsZero(b) ? SoftExtended::DefaultNaN() : Infinity(negative);
    if (IsZero(a) || IsZero(b))
        return SoftExtended::Zero(negative);
    const TUnpacked ua = Unpack(a), ub = Unpack(b);
    return Round(negative, static_cast<U128>(ua.Significand) * ub.Significand,
                 ua.Exponent + ub.Exponent - 126);
}

SoftExtended DivideSlow(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN())
        return NaNOf(a, b);
    const bool negative = a.Negative() != b.Negative();
    if (a.Exponent() == kSpecialExponent)
        return b.Exponent() == kSpecialExponent ? SoftExtended::DefaultNaN() : Infinity(negative);
    if (b.Exponent() == kSpecialExponent)
        return SoftExtended::Zero(negative);
    if (IsZero(b))
        return IsZero(a) ? SoftExtended::DefaultNaN() : Infinity(negative);
    if (IsZero(a))
        return SoftExtended::Zero(negative);
    const TUnpacked ua = Unpack(a), ub = Unpack(b);
    const bool shifted = ua.Significand >= ub.Significand;
    uint64_t r1 = 0, r2 = 0;
    const uint64_t q1 = DivideWide(shifted ? ua.Significand >> 1 : ua.Significand,
                                   shifted ? ua.Significand << 63 : 0, ub.Significand, r1);
    const uint64_t q2 = DivideWide(r1, 0, ub.Significand, r2);
    const U128 q = (static_cast<U128>(q1) << 64) | q2 | (r2 != 0 ? 1 : 0);
    return Round(negative, q, ua.Exponent - ub.Exponent - (shifted ? 127 : 128));
}

double ToDoubleSlow(SoftExtended x) {
    const uint64_t sign = uint64_t{x.Sign()} << 48;
    uint64_t bits = sign;
    if (x.IsNaN()) {
        // Quiet, the significand's upper 52 bits below the leading one kept.
        bits |= (uint64_t{0x7ff} << 52) | (uint64_t{1} << 51) |
                ((x.Significand >> 11) & ((uint64_t{1} << 52) - 1));
    } else if (x.Exponent() == kSpecialExponent) {
        bits |= uint64_t{0x7ff} << 52;
    } else if (!IsZero(x)) {
        const TUnpacked u = Unpack(x);
        if (u.Exponent > 1023) {
            bits |= uint64_t{0x7ff} << 52;
        } else if (u.Exponent >= -1022) {
            uint64_t m = u.Significand >> 11;
            const uint64_t rest = u.Significand & 0x7ff;
            if (rest > 0x400 || (rest == 0x400 && (m & 1) != 0))
                ++m; // a carry to 2^53 goes on into the exponent field, up to the infinity
            bits += (static_cast<uint64_t>(u.Exponent + 1022) << 52) + m;
        } else {
            // A subnormal double: units of 2^-1074, rounded once; 2^52 of them is the smallest
            // normal double, which the bits then read as.
            const int drop = 63 - 1074 - u.Exponent; // 12 and more
            if (drop <= 64) {
                const U128 m = u.Significand;
                uint64_t q = static_cast<uint64_t>(m >> drop);
                const U128 rest = m & ((U128{1} << drop) - 1), half = U128{1} << (drop - 1);
                if (rest > half || (rest == half && (q & 1) != 0))
                    ++q;
                bits |= q;
            }
        }
    }
    return __builtin_bit_cast(double, bits);
}

SoftExtended FromDoubleSlow(uint64_t bits) {
    const uint32_t sign = static_cast<uint32_t>(bits >> 48) & soft::kSignBit;
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (((bits >> 52) & 0x7ff) == 0x7ff)
        return SoftExtended::Make(sign | soft::kExponentBits,
                                  kHalf | (fraction != 0 ? kQuietBit | (fraction << 11) : 0));
    if (fraction == 0)
        return SoftExtended::Make(sign, 0);
    // Below the doubles' normal range, still normal here.
    const int zeros = std::countl_zero(fraction);
    return SoftExtended::Make(sign | static_cast<uint32_t>(-1022 - (zeros - 11) + kBias),
                              fraction << zeros);
}

int64_t ToIntegerSlow(SoftExtended x, bool truncate) {
    constexpr int64_t kIndefinite = std::numeric_limits<int64_t>::min();
    if (x.Exponent() == kSpecialExponent)
        return kIndefinite;
    if (IsZero(x) || x.Exponent() < -1)
        return 0;
    if (x.Exponent() >= 63)
        return kIndefinite;              // -2^63 itself is the same bits
    const int below = 63 - x.Exponent(); // 1 .. 64
    uint64_t n = 0;
    if (truncate) {
        n = below == 64 ? 0 : x.Significand >> below;
    } else {
        const uint64_t t = x.Significand >> (below - 1);
        n = (t >> 1) + (t & 1);
        const uint64_t rest = below == 1 ? 0 : x.Significand << (65 - below);
        if ((t & 1) && rest == 0)
            n &= ~uint64_t{1};
    }
    if (n >> 63)
        return kIndefinite;
    return x.Negative() ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
}

SoftExtended RoundToIntegerSlow(SoftExtended x, bool floor) {
    if (x.IsNaN())
        return Quiet(x);
    if (x.Exponent() == kSpecialExponent || IsZero(x) || x.Exponent() >= 63)
        return x;
    if (x.Exponent() < 0) { // zero < |x| < 1, subnormals included
        if (floor)
            return x.Negative() ? SoftExtended(-1) : SoftExtended::Zero(false);
        const bool one = x.Exponent() == -1 && x.Significand != kHalf; // above one half
        return one ? (x.Negative() ? SoftExtended(-1) : SoftExtended(1))
                   : SoftExtended::Zero(x.Negative());
    }
    const int below = 63 - x.Exponent(); // 1 .. 63
    const uint64_t rest = x.Significand << (64 - below);
    uint64_t n = x.Significand >> below;
    if (rest == 0)
        return x;
    if (floor) {
        n += x.Negative() ? 1 : 0;
    } else if (rest > kHalf || (rest == kHalf && (n & 1) != 0)) {
        ++n;
    }
    return n == 0 ? SoftExtended::Zero(x.Negative()) : FromMagnitude(x.Sign(), n);
}

} // namespace soft

SoftExtended::SoftExtended(long double v) {
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        uint64_t significand = 0;
        uint16_t signExponent = 0;
        std::memcpy(&significand, &v, 8);
        std::memcpy(&signExponent, reinterpret_cast<const char*>(&v) + 8, 2);
        *this = FromBits(signExponent, significand);
        return;
    }
    if (std::isnan(v)) {
        *this = Quiet(Infinity(std::signbit(v)));
        return;
    }
    if (std::isinf(v)) {
        *this = Infinity(std::signbit(v));
        return;
    }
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
    if (x.IsNaN() || toward.IsNaN())
        return x + toward;
    if (x == toward)
        return toward;
    if (IsZero(x)) {
        return SoftExtended::Make(toward.Sign(), 1); // the smallest subnormal
    }
    // One step of the bit pattern away from zero or toward it, carried into the exponent.
    int32_t biased = x.Exponent() + 16383;
    uint64_t significand = x.Significand;
    if ((toward > x) != x.Negative()) {
        if (++significand == 0) {
            significand = kHalf;
            ++biased;
        } else if (biased == 0 && significand == kHalf) {
            biased = 1; // from the largest subnormal to the smallest normal value
        }
    } else if (biased >= 2 && significand == kHalf) {
        significand = ~uint64_t{0};
        --biased;
    } else {
        --significand;
        if (biased == 1 && significand < kHalf)
            biased = 0; // from the smallest normal value to the largest subnormal
    }
    return SoftExtended::Make(x.Sign() | static_cast<uint32_t>(biased), significand);
}

namespace {

// Bit i of the significand, 0 outside it.
int BitAt(uint64_t m, int i) {
    return i >= 0 && i < 64 ? static_cast<int>((m >> i) & 1) : 0;
}

} // namespace

SoftExtended Sqrt(SoftExtended x) {
    if (x.IsNaN())
        return Quiet(x);
    if (IsZero(x))
        return x; // the root of -0 is -0
    if (x.Negative())
        return SoftExtended::DefaultNaN();
    if (x.Exponent() == kSpecialExponent)
        return x;
    const TUnpacked u = Unpack(x);
    // x = R x 2^(E - k) with R = Significand x 2^k of 131 or 132 bits and E - k even: the root of
    // R, bit by bit, has 66 bits, two below the significand, and the remainder is the sticky bit.
    const int32_t e = u.Exponent - 63;
    const int k = (e - 67) % 2 == 0 ? 67 : 68;
    U128 root = 0, remainder = 0;
    for (int pair = 0; pair < 66; ++pair) {
        const int high = 131 - 2 * pair - k;
        remainder = (remainder << 2) | static_cast<U128>(BitAt(u.Significand, high) << 1 |
                                                         BitAt(u.Significand, high - 1));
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
    if (x.IsNaN() || y.IsNaN())
        return NaNOf(x, y);
    if (x.Exponent() == kSpecialExponent || IsZero(y))
        return SoftExtended::DefaultNaN();
    if (y.Exponent() == kSpecialExponent || IsZero(x))
        return x;
    const TUnpacked ux = Unpack(x), uy = Unpack(y);
    if (Below(ux, uy))
        return x;
    // The remainder of Significand(x) x 2^(Ex - Ey) by Significand(y), up to 63 bits at a time.
    uint64_t r = ux.Significand % uy.Significand;
    for (int32_t left = ux.Exponent - uy.Exponent; left > 0;) {
        const int step = left < 63 ? left : 63;
        soft::DivideWide(r >> (64 - step), r << step, uy.Significand, r);
        left -= step;
    }
    return r == 0 ? SoftExtended::Zero(x.Negative())
                  : soft::Round(x.Negative(), r, uy.Exponent - 63);
}

// The cosine. A fast path in 128-bit fixed point decides the correct rounding of nearly every
// argument up to 2^65; the rest (an argument beyond, a reduced argument too close to a multiple
// of pi/2, a result too close to a half-way point between two extended values) goes to a
// multi-precision evaluation that works with 256 bits and more until it can decide.
namespace {

// 2/pi: bits 1 to 18432 after the binary point, most significant word first.
constexpr int kTwoOverPiWords = 288;
constexpr uint64_t kTwoOverPi[kTwoOverPiWords] = {
    0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041, 0xfe5163abdebbc561,
    0xb7246e3a424dd2e0, 0x06492eea09d1921c, 0xfe1deb1cb129a73e, 0xe88235f52ebb4484,
    0xe99c7026b45f7e41, 0x3991d639835339f4, 0x9c845f8bbdf9283b, 0x1ff897ffde05980f,
    0xef2f118b5a0a6d1f, 0x6d367ecf27cb09b7, 0x4f463f669e5fea2d, 0x7527bac7ebe5f17b,
    0x3d0739f78a5292ea, 0x6bfb5fb11f8d5d08, 0x56033046fc7b6bab, 0xf0cfbc209af4361d,
    0xa9e391615ee61b08, 0x6599855f14a06840, 0x8dffd8804d732731, 0x06061556ca73a8c9,
    0x60e27bc08c6b47c4, 0x19c367cddce8092a, 0x8359c4768b961ca6, 0xddaf44d15719053e,
    0xa5ff07053f7e33e8, 0x32c2de4f98327dbb, 0xc33d26ef6b1e5ef8, 0x9f3a1f35caf27f1d,
    0x87f121907c7c246a, 0xfa6ed5772d30433b, 0x15c614b59d19c3c2, 0xc4ad414d2c5d000c,
    0x467d862d71e39ac6, 0x9b0062337cd2b497, 0xa7b4d55537f63ed7, 0x1810a3fc764d2a9d,
    0x64abd770f87c6357, 0xb07ae715175649c0, 0xd9d63b3884a7cb23, 0x24778ad623545ab9,
    0x1f001b0af1dfce19, 0xff319f6a1e666157, 0x9947fbacd87f7eb7, 0x652289e83260bfe6,
    0xcdc4ef09366cd43f, 0x5dd7de16de3b5892, 0x9bde2822d2e88628, 0x4d58e232cac616e3,
    0x08cb7de050c017a7, 0x1df35be01834132e, 0x6212830148835b8e, 0xf57fb0adf2e91e43,
    0x4a48d36710d8ddaa, 0x425faece616aa428, 0x0ab499d3f2a6067f, 0x775c83c2a3883c61,
    0x78738a5a8cafbdd7, 0x6f63a62dcbbff4ef, 0x818d67c12645ca55, 0x36d9cad2a8288d61,
    0xc277c9121426049b, 0x4612c459c444c5c8, 0x91b24df31700ad43, 0xd4e5492910d5fdfc,
    0xbe00cc941eeece70, 0xf53e1380f1ecc3e7, 0xb328f8c79405933e, 0x71c1b3092ef3450b,
    0x9c12887b20ab9fb5, 0x2ec292472f327b6d, 0x550c90a7721fe76b, 0x96cb314a1679e279,
    0x4189dff49794e884, 0xe6e29731996bed88, 0x365f5f0efdbbb49a, 0x486ca46742727132,
    0x5d8db8159f09e5bc, 0x25318d3974f71c05, 0x30010c0d68084b58, 0xee2c90aa4702e774,
    0x24d6bda67df77248, 0x6eef169fa6948ef6, 0x91b45153d1f20acf, 0x3398207e4bf56863,
    0xb25f3edd035d407f, 0x8985295255c06437, 0x10d86d324832754c, 0x5bd4714e6e5445c1,
    0x090b69f52ad56614, 0x9d072750045ddb3b, 0xb4c576ea17f9877d, 0x6b49ba271d296996,
    0xacccc65414ad6ae2, 0x9089d98850722cbe, 0xa4049407777030f3, 0x27fc00a871ea49c2,
    0x663de06483dd9797, 0x3fa3fd94438c860d, 0xde41319d39928c70, 0xdde7b7173bdf082b,
    0x3715a0805c93805a, 0x921110d8e80faf80, 0x6c4bffdb0f903876, 0x185915a562bbcb61,
    0xb989c7bd401004f2, 0xd2277549f6b6ebbb, 0x22dbaa140a2f2689, 0x768364333b091a94,
    0x0eaa3a51c2a31dae, 0xedaf12265c4dc26d, 0x9c7a2d9756c0833f, 0x03f6f0098c402b99,
    0x316d07b43915200c, 0x5bc3d8c492f54bad, 0xc6a5ca4ecd37a736, 0xa9e69492ab6842dd,
    0xde6319ef8c76528b, 0x6837dbfcaba1ae31, 0x15dfa1ae00dafb0c, 0x664d64b705ed3065,
    0x29bf56573aff47b9, 0xf96af3be75df9328, 0x3080abf68c6615cb, 0x040622fa1de4d9a4,
    0xb33d8f1b5709cd36, 0xe9424ea4be13b523, 0x331aaaf0a8654fa5, 0xc1d20f3f0bcd785b,
    0x76f923048b7b7217, 0x8953a6c6e26e6f00, 0xebef584a9bb7dac4, 0xba66aacfcf761d02,
    0xd12df1b1c1998c77, 0xadc3da4886a05df7, 0xf480c62ff0ac9aec, 0xddbc5c3f6dded01f,
    0xc790b6db2a3a25a3, 0x9aaf009353ad0457, 0xb6b42d297e804ba7, 0x07da0eaa76a1597b,
    0x2a12162db7dcfde5, 0xfafedb89fdbe896c, 0x76e4fca90670803e, 0x156e85ff87fd073e,
    0x2833676186182aea, 0xbd4dafe7b36e6d8f, 0x3967955bbf3148d7, 0x8416df30432dc735,
    0x6125ce70c9b8cb30, 0xfd6cbfa200a4e46c, 0x05a0dd5a476f21d2, 0x1262845cb9496170,
    0xe0566b0152993755, 0x50b7d51ec4f1335f, 0x6e13e4305da92e85, 0xc3b21d3632a1a4b7,
    0x08d4b1ea21f716e4, 0x698f77ff2780030c, 0x2d408da0cd4f99a5, 0x20d3a2b30a5d2f42,
    0xf9b4cbda11d0be7d, 0xc1db9bbd17ab81a2, 0xca5c6a0817552e55, 0x0027f0147f8607e1,
    0x640b148d4196debe, 0x872afddab6256b34, 0x897bfef3059ebfb9, 0x4f6a68a82a4a5ac4,
    0x4fbcf82d985ad795, 0xc7f48d4d0da63a20, 0x5f57a4b13f149538, 0x800120cc86dd71b6,
    0xdec9f560bf11654d, 0x6b0701acb08cd0c0, 0xb24855510efb1ec3, 0x72953b06a33540c0,
    0x7bdc06cc45e0fa29, 0x4ec8cad641f3e8de, 0x647cd8649b31bed9, 0xc397a4d45877c5e3,
    0x6913daf03c3aba46, 0x18465f7555f5bdd2, 0xc6926e5d2eaced44, 0x0e423e1c87c461e9,
    0xfd29f3d6e7ca7c22, 0x35916fc5e0088dd7, 0xffe26a6ec6fdb0c1, 0x0893745d7cb2ad6b,
    0x9d6ecd7b723e6a11, 0xc6a9cff7df7329ba, 0xc9b55100b70db2e2, 0x24ba74607de58ad8,
    0x742c150d0c188194, 0x667e162901767a9f, 0xbefdfdef4556367e, 0xd913d9ecb9ba8bfc,
    0x97c427a831c36ef1, 0x36c59456a8d8b5a8, 0xb40ecccf2d891234, 0x576f89562ce3ce99,
    0xb920d6aa5e6b9c2a, 0x3ecc5f114a0bfdfb, 0xf4e16d3b8e2c86e2, 0x84d4e9a9b4fcd1ee,
    0xefc9352e61392f44, 0x2138c8d91b0afc81, 0x6a4afbd81c2f84b4, 0x538c994ecc2254dc,
    0x552ad6c6c096190b, 0xb8701a649569605a, 0x26ee523f0f117f11, 0xb5f4f5cbfc2dbc34,
    0xeebc34cc5de8605e, 0xdd9b8e67ef3392b8, 0x17c99b5861bc57e1, 0xc68351103ed84871,
    0xdddd1c2da118af46, 0x2c21d7f359987ad9, 0xc0549efa864ffc06, 0x56ae79e536228922,
    0xad38dc9367aae855, 0x3826829be7caa40d, 0x51b133990ed7a948, 0x0569f0b265a7887f,
    0x974c8836d1f9b392, 0x214a827b21cf98dc, 0x9f405547dc3a74e1, 0x42eb67df9dfe5fd4,
    0x5ea4677b7aacbaa2, 0xf65523882b55ba41, 0x086e59862a218347, 0x39e6e389d49ee540,
    0xfb49e956ffca0f1c, 0x8a59c52bfa94c5c1, 0xd3cfc50fae5adb86, 0xc5476243853b8621,
    0x94792c8761107b4c, 0x2a1a2c8012bf4390, 0x2688893c78e4c4a8, 0x7bdbe5c23ac4eaf4,
    0x268a67f7bf920d2b, 0xa365b1933d0b7cbd, 0xdc51a463dd27dde1, 0x6919949a9529a828,
    0xce68b4ed09209f44, 0xca984e638270237c, 0x7e32b90f8ef5a7e7, 0x561408f1212a9db5,
    0x4d7e6f5119a5abf9, 0xb5d6df8261dd9602, 0x36169f3ac4a1a283, 0x6ded727a8d39a9b8,
    0x825c326b5b2746ed, 0x34007700d255f4fc, 0x4d59018071e0e13f, 0x89b295f364a8f1ae,
    0xa74b38fc4ceab2bb, 0x47270babc3a734ba, 0x6052dd34f8563aeb, 0x7e8a31bb365895b7,
    0x47f7a994c3aad392, 0x251e7f3ed8974ebb, 0xa94fd8ae01e661b4, 0x393d8ea523aa3306,
    0x8e1633b53bb1881d, 0x3a9d4013d0cc1be5, 0xf862e73bf28f39b5, 0xbf0bc23522747ea2,
    0x47c0d52d1f19add3, 0x9094df9311d0b42b, 0x25496db2e264b25e, 0xf1353bc6a41a4ad0,
    0xaac92e64e8865730, 0x91982cfb311b1a08, 0x728bbdcee160e142, 0xeb641dd0bba3e559,
    0xd4597b8c2a4483f3, 0x32baf848672c8d1b, 0x2fa9b050f3ddf9f5, 0x73db61b4fe233e6c,
    0x41a6eea318775a26, 0xbc5e5ccea70894dc, 0x57e20196f1e839be, 0x48515d2d2f4e9555};
// pi/2 x 2^(64 x 24 - 1): its leading bit (weight 1) at the top of word 0.
constexpr int kHalfPiWords = 24;
constexpr uint64_t kLongHalfPi[kHalfPiWords] = {
    0xc90fdaa22168c234, 0xc4c6628b80dc1cd1, 0x29024e088a67cc74, 0x020bbea63b139b22,
    0x514a08798e3404dd, 0xef9519b3cd3a431b, 0x302b0a6df25f1437, 0x4fe1356d6d51c245,
    0xe485b576625e7ec6, 0xf44c42e9a637ed6b, 0x0bff5cb6f406b7ed, 0xee386bfb5a899fa5,
    0xae9f24117c4b1fe6, 0x49286651ece45b3d, 0xc2007cb8a163bf05, 0x98da48361c55d39a,
    0x69163fa8fd24cf5f, 0x83655d23dca3ad96, 0x1c62f356208552bb, 0x9ed529077096966d,
    0x670c354e4abc9804, 0xf1746c08ca18217c, 0x32905e462e36ce3b, 0xe39e772c180e8603};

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

// a x b for two fractions below 1, truncated.
U128 FractionProduct(U128 a, U128 b) {
    return Multiply(a, b).High;
}

constexpr U128 kHalfPi = (static_cast<U128>(kLongHalfPi[0]) << 64) | kLongHalfPi[1];

// 1/n! x 2^128 (truncated, so low by less than a unit) for n up to 35.
struct TInverseFactorials {
    U128 Value[36];
};
constexpr TInverseFactorials kInverseFactorials = [] {
    TInverseFactorials t{};
    U128 v = ~U128{0}; // 2^128 less one unit
    t.Value[0] = t.Value[1] = v;
    for (int n = 2; n < 36; ++n)
        t.Value[n] = v = v / static_cast<U128>(n);
    return t;
}();
// Truncating each step of the division above loses less than a unit in all: floor(floor(a/b)/c)
// is floor(a/(bc)).

// Bits [low, low + 128) of the 6 little-endian words, zero outside them.
U128 ProductBits(const uint64_t product[6], int low) {
    const auto word = [product](int i) { return i >= 0 && i < 6 ? product[i] : uint64_t{0}; };
    const int q = low >= 0 ? low / 64 : -((-low + 63) / 64);
    const int s = low - 64 * q;
    const auto at = [&](int i) {
        return s == 0 ? word(i) : (word(i) >> s) | (word(i + 1) << (64 - s));
    };
    return (static_cast<U128>(at(q + 1)) << 64) | at(q);
}

// The highest set bit of the product below bit `point`, or -1.
int HighestBitBelow(const uint64_t product[6], int point) {
    for (int i = point >= 384 ? 5 : point / 64; i >= 0; --i) {
        uint64_t w = product[i];
        const int top = point - 64 * i; // bits at and above it are not wanted
        if (top < 64)
            w &= (uint64_t{1} << top) - 1;
        if (w != 0)
            return 64 * i + 63 - std::countl_zero(w);
    }
    return -1;
}

// sin r = R x (1 - s Q(s)) for r = R x 2^-(128 + u) below pi/4 and s = r^2 x 2^128, Q by
// Horner's rule from 1/3! to 1/33!; each product truncated, so the sum is within 2^6 units of R.
U128 SinSeries(U128 r, U128 s) {
    U128 q = kInverseFactorials.Value[33];
    for (int n = 31; n >= 3; n -= 2)
        q = kInverseFactorials.Value[n] - FractionProduct(s, q);
    return r - FractionProduct(r, FractionProduct(s, q));
}

// (1 - cos r) x 2^128 = s P(s) from s = r^2 x 2^128, P by Horner's rule from 1/2! to 1/32!.
U128 OneMinusCosSeries(U128 s) {
    U128 p = kInverseFactorials.Value[32];
    for (int n = 30; n >= 2; n -= 2)
        p = kInverseFactorials.Value[n] - FractionProduct(s, p);
    return FractionProduct(s, p);
}

// The approximation y x 2^exponent rounded to 64 bits into `result`, if that is the correct
// rounding of the true value, which lies within 2^14 units of y: unless a rounding boundary, a
// half-way point between two extended values, lies that close. (A power of two between them is
// no boundary: the nearest half-way points lie far on both sides.)
bool RoundIfDecided(bool negative, U128 y, int exponent, SoftExtended& result) {
    constexpr int kErrorBits = 14;
    if (y == 0)
        return false;
    const int lead = 127 - LeadingZeros128(y);
    const int below = lead - 63; // bits below the significand
    if (below <= kErrorBits + 1)
        return false;
    const U128 rest = y & ((U128{1} << below) - 1), half = U128{1} << (below - 1);
    const U128 distance = rest > half ? rest - half : half - rest;
    if (distance <= (U128{1} << kErrorBits))
        return false;
    result = soft::Round(negative, y, exponent);
    return true;
}

bool FastCos(SoftExtended x, SoftExtended& result) {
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
    const int point = 383 - x.Exponent();
    int quadrant = static_cast<int>(ProductBits(product, point) & 3);
    // Past half a quarter turn the distance to the next one instead, and r negative: the
    // fraction's two's complement.
    const bool negativeR = (ProductBits(product, point - 1) & 1) != 0;
    if (negativeR) {
        quadrant = (quadrant + 1) % 4;
        bool carryOne = true;
        for (uint64_t& word : product) {
            word = ~word + (carryOne ? 1 : 0);
            carryOne = carryOne && word == 0;
        }
    }
    // The fraction's 128 leading bits; it weighs below 2^-(1 + u).
    const int lead = HighestBitBelow(product, point - 1);
    const int u = point - 2 - lead;
    if (lead - 127 < 64 + 10 || u < 0)
        return false;
    const U128 fraction = ProductBits(product, lead - 127);
    // r = f x pi/2 = R x 2^-(128 + u).
    const U128 r = Multiply(fraction, kHalfPi).High;
    const U128 r2 = 2 * u >= 128 ? 0 : FractionProduct(r, r) >> (2 * u);
    // cos(q pi/2 + r): cos r, -sin r, -cos r, sin r.
    if (quadrant % 2 == 1)
        return RoundIfDecided((quadrant == 1) != negativeR, SinSeries(r, r2), -128 - u, result);
    const U128 oneMinus = OneMinusCosSeries(r2);
    if (oneMinus == 0)
        return false;
    return RoundIfDecided(quadrant == 2, 0 - oneMinus, -128, result);
}

// The multi-precision evaluation: fixed-point fractions of n 64-bit words, least significant
// first, value sum of word[i] x 2^(64 (i - n)).
constexpr int kMaxWords = 24;
constexpr int kLevelWords[] = {4, 8, 16, kMaxWords};

struct TBig {
    uint64_t Word[kMaxWords + 2];
};

void MultiplyFractions(const TBig& a, const TBig& b, TBig& out, int n) {
    uint64_t wide[2 * kMaxWords + 1] = {};
    for (int i = 0; i < n; ++i) {
        uint64_t carry = 0;
        for (int j = 0; j < n; ++j) {
            const U128 p = static_cast<U128>(a.Word[i]) * b.Word[j] + wide[i + j] + carry;
            wide[i + j] = static_cast<uint64_t>(p);
            carry = static_cast<uint64_t>(p >> 64);
        }
        wide[i + n] = carry;
    }
    for (int i = 0; i < n; ++i)
        out.Word[i] = wide[n + i];
}

void DivideBySmall(TBig& a, int n, uint64_t d) {
    uint64_t remainder = 0;
    for (int i = n - 1; i >= 0; --i)
        a.Word[i] = soft::DivideWide(remainder, a.Word[i], d, remainder);
}

// a := a + b (or a - b) modulo 2^(64 n); true when it carried out (or borrowed).
bool AddTo(TBig& a, const TBig& b, int n, bool subtract) {
    uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        const U128 s = subtract ? static_cast<U128>(a.Word[i]) - b.Word[i] - carry
                                : static_cast<U128>(a.Word[i]) + b.Word[i] + carry;
        a.Word[i] = static_cast<uint64_t>(s);
        carry = static_cast<uint64_t>(s >> 64) != 0 ? 1 : 0;
    }
    return carry != 0;
}

bool IsZero(const TBig& a, int n) {
    for (int i = 0; i < n; ++i)
        if (a.Word[i] != 0)
            return false;
    return true;
}

// The n-word fraction (or with an integer word on top, n + 1) rounded to an extended value.
SoftExtended RoundBig(bool negative, const TBig& a, int words, int n) {
    int top = words - 1;
    while (top >= 0 && a.Word[top] == 0)
        --top;
    if (top < 0)
        return SoftExtended::Zero(negative);
    U128 m = static_cast<U128>(a.Word[top]) << 64;
    if (top >= 1)
        m |= a.Word[top - 1];
    bool sticky = false;
    for (int i = 0; i + 1 < top; ++i)
        sticky = sticky || a.Word[i] != 0;
    return soft::Round(negative, m | (sticky ? 1 : 0), 64 * (top - 1 - n));
}

// Bits b_start .. b_(start + 63) of 2/pi (b_1 the first after the point), b_start the most
// significant; zero outside the table.
uint64_t TwoOverPiChunk(int64_t start) {
    if (start < 1) {
        if (start + 63 < 1)
            return 0;
        return TwoOverPiChunk(1) >> (1 - start);
    }
    const int64_t offset = start - 1, w = offset / 64;
    const int s = static_cast<int>(offset % 64);
    const auto word = [](int64_t i) { return i < kTwoOverPiWords ? kTwoOverPi[i] : uint64_t{0}; };
    return s == 0 ? word(w) : (word(w) << s) | (word(w + 1) >> (64 - s));
}

// The fraction bits of pi/2 (below its leading bit) as an n-word fraction.
void HalfPiFraction(TBig& out, int n) {
    for (int k = 0; k < n; ++k) {
        // Word n - 1 - k holds fraction bits 64k + 1 .. 64k + 64, that is bits 64k + 1 on of
        // kLongHalfPi after its leading bit.
        const int start = 64 * k + 1, w = start / 64, s = start % 64;
        const uint64_t high = w < kHalfPiWords ? kLongHalfPi[w] : 0;
        const uint64_t low = w + 1 < kHalfPiWords ? kLongHalfPi[w + 1] : 0;
        out.Word[n - 1 - k] = s == 0 ? high : (high << s) | (low >> (64 - s));
    }
}

// cos |x| with n-word fractions, if the result can be decided at this precision.
bool WideCos(SoftExtended x, int n, SoftExtended& result) {
    const TUnpacked u = Unpack(Fabs(x));
    TBig r{};
    int quadrant = 0;
    bool negativeR = false;
    // The error bound of r and of the series, in units of the last word: the reduction's 2/pi
    // left out and pi/2's truncation below 2^65, the series' truncations below 2^11.
    const U128 error = U128{1} << 67;
    if (u.Exponent <= -2) {
        // |x| below 1/2 is its own reduced argument, exactly: its lowest bit weighs 2^-95 or
        // more (below 2^-32 the cosine rounds to 1 before it gets here).
        const int shift = 64 * n + u.Exponent - 63; // the significand's lowest bit's place
        const int w = shift / 64, s = shift % 64;
        r.Word[w] = u.Significand << s;
        if (s != 0 && w + 1 < n)
            r.Word[w + 1] = u.Significand >> (64 - s);
    } else {
        // |x| x 2/pi = m x 2^E x sum b_i 2^-i, E = Exponent - 63: the bits b_i with i <= E - 2
        // add multiples of 4 and are left out; those from E + 64 n + 1 on weigh below 2^64 units
        // of the last word.
        const int64_t e = int64_t{u.Exponent} - 63;
        const int64_t first = e - 1 > 1 ? e - 1 : 1, last = e + 64 * n;
        const int64_t count = last - first + 1;
        const int windowWords = static_cast<int>((count + 63) / 64);
        uint64_t product[kMaxWords + 4] = {};
        uint64_t carry = 0;
        for (int k = 0; k < windowWords; ++k) {
            // Word k of the window: bits b_(last - 64k - 63) .. b_(last - 64k).
            const int64_t start = last - 64 * k - 63;
            uint64_t v = TwoOverPiChunk(start);
            if (start < first)
                v &= first - start >= 64 ? 0 : ~uint64_t{0} >> (first - start);
            const U128 p = static_cast<U128>(u.Significand) * v + carry;
            product[k] = static_cast<uint64_t>(p);
            carry = static_cast<uint64_t>(p >> 64);
        }
        product[windowWords] = carry;
        quadrant = static_cast<int>(product[n] & 3);
        for (int i = 0; i < n; ++i)
            r.Word[i] = product[i];
        negativeR = (r.Word[n - 1] >> 63) != 0;
        if (negativeR) {
            // The distance to the next quarter turn: 1 - f.
            quadrant = (quadrant + 1) % 4;
            TBig f = r;
            r = TBig{};
            AddTo(r, f, n, true);
        }
        // r := f x pi/2 = f + f x (pi/2 - 1).
        TBig halfPi{}, part{};
        HalfPiFraction(halfPi, n);
        MultiplyFractions(r, halfPi, part, n);
        AddTo(r, part, n, false);
    }
    TBig s{}, term{}, sum{};
    MultiplyFractions(r, r, s, n);
    if (quadrant % 2 == 0) {
        // 1 - cos r = s/2 - s^2/4! + ...
        term = s;
        DivideBySmall(term, n, 2);
        sum = term;
        for (uint64_t k = 2; !IsZero(term, n); ++k) {
            TBig next{};
            MultiplyFractions(term, s, next, n);
            DivideBySmall(next, n, (2 * k - 1) * (2 * k));
            term = next;
            AddTo(sum, term, n, k % 2 == 0);
        }
        // cos r between 1 - (sum + error) and 1 - (sum - error), as n + 1 words with the integer.
        TBig low{}, high{}, e{};
        e.Word[0] = static_cast<uint64_t>(error);
        e.Word[1] = static_cast<uint64_t>(error >> 64);
        TBig upper = sum, lower = sum;
        AddTo(upper, e, n, false); // sum + error, below 1/2
        // sum - error below zero: the upper bound of cos r is 1 itself.
        const bool lowerNegative = AddTo(lower, e, n, true);
        low.Word[n] = 1;
        AddTo(low, upper, n + 1, true);
        high.Word[n] = 1;
        if (!lowerNegative)
            AddTo(high, lower, n + 1, true);
        const SoftExtended a = RoundBig(quadrant == 2, low, n + 1, n);
        const SoftExtended b = RoundBig(quadrant == 2, high, n + 1, n);
        result = a;
        return a == b;
    }
    // sin r = r - r s/3! + r s^2/5! - ...
    term = r;
    sum = r;
    for (uint64_t k = 1; !IsZero(term, n); ++k) {
        TBig next{};
        MultiplyFractions(term, s, next, n);
        DivideBySmall(next, n, (2 * k) * (2 * k + 1));
        term = next;
        AddTo(sum, term, n, k % 2 == 1);
    }
    TBig e{};
    e.Word[0] = static_cast<uint64_t>(error);
    e.Word[1] = static_cast<uint64_t>(error >> 64);
    TBig low = sum, high = sum;
    if (AddTo(low, e, n, true)) // below zero: the sign is not known
        return false;
    AddTo(high, e, n, false);
    const bool negative = (quadrant == 1) != negativeR;
    const SoftExtended a = RoundBig(negative, low, n, n);
    const SoftExtended b = RoundBig(negative, high, n, n);
    result = a;
    return a == b && !IsZero(a);
}

} // namespace

SoftExtended Cos(SoftExtended x) {
    if (x.Exponent() == kSpecialExponent) // as glibc's x - x: a NaN made quiet, else the default
        return x.IsNaN() ? Quiet(x) : SoftExtended::DefaultNaN();
    // Below 2^-32, 1 - x^2/2 < cos x < 1 lies within a quarter of 1's last place below it: 1.
    if (IsZero(x) || x.Exponent() <= -33)
        return SoftExtended(1);
    SoftExtended result;
    if (x.Exponent() <= 64 && FastCos(x, result))
        return result;
    // cos x is transcendental for every nonzero x, so never on a half-way point: a precision
    // that decides it exists, and in practice 256 bits nearly always do.
    for (const int n : kLevelWords)
        if (WideCos(x, n, result))
            return result;
    return result; // the nearest at 1536 bits; no 80-bit argument is known to come this far
}

} // namespace velantor
