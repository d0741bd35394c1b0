// The software extended type against the x87, bit for bit: every operation on random operands and
// on operands made to hit the cases where rounding goes wrong first (ties, carries out of the
// significand, cancellation), and the conversions and integer roundings the model uses.
#include "model/extended.h"
#include "model/soft_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)

namespace velantor {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64);

SoftExtended Soft(long double v) {
    uint64_t significand = 0;
    uint16_t signExponent = 0;
    std::memcpy(&significand, &v, 8);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&v) + 8, 2);
    return SoftExtended::FromBits(signExponent, significand);
}

long double Hard(SoftExtended v) {
    long double x = 0;
    const uint16_t signExponent = v.SignExponentBits();
    std::memcpy(&x, &v.Significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &signExponent, 2);
    return x;
}

bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

// Operands a sweep draws: most with full random significands, some with short ones so that exact
// results of 65 bits (ties) and carries out of the significand are common.
struct TOperands {
    std::mt19937_64 Random;
    explicit TOperands(uint64_t seed) : Random(seed) {}

    uint64_t Significand() {
        switch (Random() % 4) {
        case 0: // short: 1 to 40 significant bits
            return (Random() | 1) << (24 + Random() % 40) | (uint64_t{1} << 63);
        case 1: // a run of ones or zeros at the end
            return Random() % 2 ? ~uint64_t{0} << (Random() % 64)
                                : (uint64_t{1} << 63) | Random() % 4;
        default:
            return Random() | (uint64_t{1} << 63);
        }
    }
    long double Value(int lowExponent, int highExponent) {
        const int e = lowExponent + static_cast<int>(Random() % (highExponent - lowExponent + 1));
        const long double v = std::ldexp(static_cast<long double>(Significand()), e - 63);
        return Random() % 2 ? -v : v;
    }
    // b near a: equal, a few units apart, or a's neighbour, so that the difference cancels.
    long double Near(long double a) {
        switch (Random() % 3) {
        case 0:
            return Random() % 2 ? a : -a;
        case 1:
            return std::nextafter(a, Random() % 2 ? 0.0L : 2 * a);
        default:
            return a * (1 + std::ldexp(static_cast<long double>(Random() % 64), -60));
        }
    }
};

// A million operands per operation in the suite; VELANTOR_SOFT_OPERANDS=N sweeps N instead, as
// for the tens of millions of a full check.
const int kCount = [] {
    const char* n = std::getenv("VELANTOR_SOFT_OPERANDS");
    return n != nullptr ? std::atoi(n) : 1000000;
}();

// b within 2^70 of a either way, or near a.
template <class THard, class TSoft> void Sweep(uint64_t seed, THard hard, TSoft soft) {
    TOperands o(seed);
    for (int i = 0; i < kCount; ++i) {
        const long double a = o.Value(-200, 200);
        const int scale = std::ilogb(a) + static_cast<int>(o.Random() % 141) - 70;
        const long double b = i % 4 == 0 ? o.Near(a) : o.Value(scale, scale);
        const long double expected = hard(a, b);
        const long double got = Hard(soft(Soft(a), Soft(b)));
        ASSERT_TRUE(SameBits(expected, got))
            << std::hexfloat << a << " and " << b << ": " << expected << " but " << got;
    }
}

TEST(SoftExtended, AddsAndSubtractsAsTheX87) {
    Sweep(
        1, [](long double a, long double b) { return a + b; },
        [](SoftExtended a, SoftExtended b) { return a + b; });
    Sweep(
        2, [](long double a, long double b) { return a - b; },
        [](SoftExtended a, SoftExtended b) { return a - b; });
}

TEST(SoftExtended, MultipliesAndDividesAsTheX87) {
    Sweep(
        3, [](long double a, long double b) { return a * b; },
        [](SoftExtended a, SoftExtended b) { return a * b; });
    Sweep(
        4, [](long double a, long double b) { return a / b; },
        [](SoftExtended a, SoftExtended b) { return a / b; });
}

TEST(SoftExtended, SquareRootAsTheX87) {
    TOperands o(5);
    for (int i = 0; i < kCount; ++i) {
        // Exact squares and their neighbours as well as random values.
        long double a = std::fabs(o.Value(-300, 300));
        if (i % 3 == 0) {
            const long double root = static_cast<long double>(o.Random() >> 32 | 1);
            a = std::ldexp(root * root, static_cast<int>(o.Random() % 200) - 100);
            if (i % 2 == 0)
                a = std::nextafter(a, o.Random() % 2 ? 0.0L : 2 * a);
        }
        ASSERT_TRUE(SameBits(std::sqrt(a), Hard(Sqrt(Soft(a))))) << std::hexfloat << a;
    }
}

TEST(SoftExtended, ComparesAsTheX87) {
    TOperands o(6);
    for (int i = 0; i < kCount; ++i) {
        const long double a = o.Value(-5, 5);
        const long double b = i % 2 ? o.Near(a) : o.Value(-5, 5);
        const SoftExtended sa = Soft(a), sb = Soft(b);
        ASSERT_EQ(a < b, sa < sb) << std::hexfloat << a << " " << b;
        ASSERT_EQ(a == b, sa == sb) << std::hexfloat << a << " " << b;
        ASSERT_EQ(a >= b, sa >= sb) << std::hexfloat << a << " " << b;
    }
    EXPECT_TRUE(SoftExtended(0.0) == SoftExtended(-0.0));
    EXPECT_FALSE(SoftExtended(-0.0) < SoftExtended(0.0));
}

TEST(SoftExtended, ConvertsDoublesBothWaysAsTheX87) {
    TOperands o(7);
    for (int i = 0; i < kCount; ++i) {
        const long double a = o.Value(-1000, 1000);
        ASSERT_EQ(static_cast<double>(a), static_cast<double>(Soft(a))) << std::hexfloat << a;
        const double d = static_cast<double>(a);
        ASSERT_TRUE(SameBits(d, Hard(SoftExtended(d)))) << std::hexfloat << d;
    }
    const struct {
        double Value;
    } doubles[] = {{0.0},
                   {-0.0},
                   {std::numeric_limits<double>::min()},
                   {std::numeric_limits<double>::denorm_min()},
                   {std::numeric_limits<double>::max()}};
    for (const auto& c : doubles)
        EXPECT_TRUE(SameBits(c.Value, Hard(SoftExtended(c.Value)))) << c.Value;
    for (long long n : {0LL, 1LL, -1LL, 1037LL, -4000LL, 1LL << 62, -(1LL << 62) - 12345})
        EXPECT_TRUE(SameBits(static_cast<long double>(n), Hard(SoftExtended(n)))) << n;
}

TEST(SoftExtended, RoundsToIntegersAsTheX87) {
    TOperands o(8);
    for (int i = 0; i < kCount; ++i) {
        // Halves and quarters as well as random values around the integers.
        const long double a =
            i % 2 ? o.Value(-3, 70)
                  : std::ldexp(
                        static_cast<long double>(static_cast<int64_t>(o.Random() % 20001) - 10000),
                        -static_cast<int>(o.Random() % 3));
        ASSERT_TRUE(SameBits(std::nearbyint(a), Hard(Nearbyint(Soft(a))))) << std::hexfloat << a;
        ASSERT_TRUE(SameBits(std::floor(a), Hard(Floor(Soft(a))))) << std::hexfloat << a;
        if (std::fabs(a) < 0x1p62L) {
            ASSERT_EQ(std::lrint(a), Lrint(Soft(a))) << std::hexfloat << a;
            ASSERT_EQ(static_cast<int64_t>(a), Trunc(Soft(a))) << std::hexfloat << a;
        }
    }
}

TEST(SoftExtended, RemainderAsTheX87) {
    TOperands o(9);
    for (int i = 0; i < kCount / 4; ++i) {
        const long double a = o.Value(-10, 40), b = std::fabs(o.Value(-5, 5));
        ASSERT_TRUE(SameBits(std::fmod(a, b), Hard(Fmod(Soft(a), Soft(b)))))
            << std::hexfloat << a << " " << b;
    }
}

// Operands made for the fast paths and their edges: exponents 0 to 70 apart (cancellation at 0
// and 1, the last exact alignment at 63, a sticky bit from 64 on, a ≥ 66 apart), significands
// that carry out of the top word when added (runs of ones) and sums and products with exactly one
// bit too many (ties), and exponents at the ends of the normal range.
struct TEdgeOperands : TOperands {
    using TOperands::TOperands;

    uint64_t EdgeSignificand() {
        switch (Random() % 6) {
        case 0:
            return ~uint64_t{0} << (Random() % 8); // ones: carries
        case 1:
            return (uint64_t{1} << 63) | (uint64_t{1} << (Random() % 63)); // two bits: ties
        case 2:
            return uint64_t{1} << 63; // a power of two
        default:
            return Significand();
        }
    }
    long double At(int exponent) {
        const long double v =
            std::ldexp(static_cast<long double>(EdgeSignificand()), exponent - 63);
        return Random() % 2 ? -v : v;
    }
    // a and b with b's exponent d below a's, d from 0 to 70.
    std::pair<long double, long double> Pair(int low, int high) {
        const int ea = low + static_cast<int>(Random() % (high - low + 1));
        const int d = static_cast<int>(Random() % 71);
        return {At(ea), At(ea - d)};
    }
};

template <class THard, class TSoft>
void EdgeSweep(uint64_t seed, int low, int high, THard hard, TSoft soft) {
    TEdgeOperands o(seed);
    for (int i = 0; i < kCount / 2; ++i) {
        auto [a, b] = o.Pair(low, high);
        if (i % 2)
            std::swap(a, b);
        const long double expected = hard(a, b);
        const long double got = Hard(soft(Soft(a), Soft(b)));
        ASSERT_TRUE(SameBits(expected, got))
            << std::hexfloat << a << " and " << b << ": " << expected << " but " << got;
    }
}

TEST(SoftExtended, FastPathsAndTheirEdgesAsTheX87) {
    const auto add = [](auto a, auto b) { return a + b; };
    const auto subtract = [](auto a, auto b) { return a - b; };
    const auto multiply = [](auto a, auto b) { return a * b; };
    const auto divide = [](auto a, auto b) { return a / b; };
    // Ordinary exponents, then at the top and the bottom of the normal range, where results
    // overflow to infinities and underflow to subnormals and zeros.
    for (const auto& [low, high] :
         {std::pair{-40, 40}, std::pair{16300, 16383}, std::pair{-16382, -16300}}) {
        EdgeSweep(11 + low, low, high, add, add);
        EdgeSweep(12 + low, low, high, subtract, subtract);
        EdgeSweep(13 + low, low, high, multiply, multiply);
        EdgeSweep(14 + low, low, high, divide, divide);
    }
    // Products and quotients that cross the ends of the range: exponents summing beyond them.
    EdgeSweep(15, 8100, 8300, multiply, multiply);
    EdgeSweep(16, -8300, -8100, multiply, multiply);
    EdgeSweep(
        17, 8100, 8300, [](auto a, auto b) { return 1 / (a * b); },
        [](auto a, auto b) { return 1 / (a * b); });
}

TEST(SoftExtended, KernelsAsTheirOperationsOnTheX87) {
    // x + a x b with the product rounded first, and lrint(k x) with k x rounded first.
    TEdgeOperands o(18);
    for (int i = 0; i < kCount; ++i) {
        const long double x = o.At(static_cast<int>(o.Random() % 20) - 10);
        const long double a = o.At(static_cast<int>(o.Random() % 60) - 40);
        const long double b = o.At(static_cast<int>(o.Random() % 60) - 40);
        const long double sum = x + a * b;
        ASSERT_TRUE(SameBits(sum, Hard(AddProduct(Soft(x), Soft(a), Soft(b)))))
            << std::hexfloat << x << " + " << a << " x " << b;
        // k as the pixels' 366; small, where the product has a bit or two to round off and
        // ties are frequent; or any.
        const uint32_t k = i % 3 == 0   ? 366
                           : i % 3 == 1 ? static_cast<uint32_t>(o.Random() % 40 + 1)
                                        : static_cast<uint32_t>(o.Random() % 100000 + 1);
        // Positions from a thousandth to 2^40 / k; exact halves; and those within a few units of
        // (n + 1/2) / k, whose product rounded to 64 bits may or may not become the half.
        long double m = 0;
        if (i % 4 == 0) {
            m = std::ldexp(static_cast<long double>(o.Random() % 4096),
                           -static_cast<int>(o.Random() % 14));
        } else if (i % 4 == 1) {
            m = (static_cast<long double>(o.Random() % 2000) + 0.5L) / k;
            for (int steps = static_cast<int>(o.Random() % 7) - 3; steps != 0;
                 steps += steps < 0 ? 1 : -1)
                m = std::nextafter(m, steps < 0 ? 0.0L : 1e9L);
        } else {
            m = o.At(static_cast<int>(o.Random() % 50) - 10);
        }
        const long double product = static_cast<long double>(k) * m;
        if (std::fabs(product) < 0x1p62L) {
            ASSERT_EQ(std::lrint(product), soft::LrintProduct(k, Soft(m)))
                << std::hexfloat << k << " x " << m;
        }
    }
}

// Every kind of value the x87 has, as bit patterns: zeros, subnormals, the smallest and largest
// normal values and those near them, infinities, quiet and signalling NaNs with their payloads,
// and ordinary values.
struct TSpecialOperands : TOperands {
    using TOperands::TOperands;

    long double Any() {
        const uint16_t sign = Random() % 2 ? 0x8000 : 0;
        uint16_t biased = 0;
        uint64_t significand = 0;
        switch (Random() % 10) {
        case 0: // zero
            break;
        case 1: // subnormal
            significand = Random() >> (1 + Random() % 63);
            if (significand == 0)
                significand = 1;
            break;
        case 2: // near the smallest normal value
            biased = static_cast<uint16_t>(1 + Random() % 3);
            significand = Significand();
            break;
        case 3: // near the largest
            biased = static_cast<uint16_t>(0x7ffe - Random() % 3);
            significand = Significand();
            break;
        case 4: // an infinity
            biased = 0x7fff;
            significand = uint64_t{1} << 63;
            break;
        case 5: // a NaN, quiet or signalling, with a payload
            biased = 0x7fff;
            significand = (uint64_t{1} << 63) | (Random() % 2 ? uint64_t{1} << 62 : 0) |
                          (Random() >> (2 + Random() % 62));
            if (significand == uint64_t{1} << 63)
                significand |= 1;
            break;
        default: // ordinary, now and then equal to the value before
            biased = static_cast<uint16_t>(16383 - 20 + Random() % 40);
            significand = Significand();
            break;
        }
        long double v = 0;
        const uint16_t signExponent = sign | biased;
        std::memcpy(&v, &significand, 8);
        std::memcpy(reinterpret_cast<char*>(&v) + 8, &signExponent, 2);
        return v;
    }
};

// The x87's operations as functions, so that the compiler folds nothing.
[[gnu::noinline]] long double HardAdd(long double a, long double b) {
    return a + b;
}
[[gnu::noinline]] long double HardSubtract(long double a, long double b) {
    return a - b;
}
[[gnu::noinline]] long double HardMultiply(long double a, long double b) {
    return a * b;
}
[[gnu::noinline]] long double HardDivide(long double a, long double b) {
    return a / b;
}

TEST(SoftExtended, SpecialValuesAsTheX87) {
    // Infinities, NaNs (which one wins, quieted), subnormals, zeros' signs and invalid
    // operations (the default NaN), bit for bit; no input stops the program.
    TSpecialOperands o(19);
    for (int i = 0; i < kCount / 4; ++i) {
        // Now and then the same value twice, or with the other sign: NaNs that tie.
        const long double a = o.Any(), b = i % 7 == 0 ? a : i % 7 == 1 ? -a : o.Any();
        const SoftExtended sa = Soft(a), sb = Soft(b);
        const auto same = [&](long double expected, SoftExtended got, const char* what) {
            return SameBits(expected, Hard(got)) ? ::testing::AssertionSuccess()
                                                 : ::testing::AssertionFailure()
                                                       << what << std::hexfloat << " of " << a
                                                       << " and " << b << ": " << expected
                                                       << " but " << Hard(got);
        };
        ASSERT_TRUE(same(HardAdd(a, b), sa + sb, "sum"));
        ASSERT_TRUE(same(HardSubtract(a, b), sa - sb, "difference"));
        ASSERT_TRUE(same(HardMultiply(a, b), sa * sb, "product"));
        ASSERT_TRUE(same(HardDivide(a, b), sa / sb, "quotient"));
        ASSERT_TRUE(same(std::sqrt(a), Sqrt(sa), "root"));
        ASSERT_TRUE(same(std::fmod(a, b), Fmod(sa, sb), "remainder"));
        ASSERT_TRUE(same(std::nearbyint(a), Nearbyint(sa), "nearest integer"));
        ASSERT_TRUE(same(std::floor(a), Floor(sa), "floor"));
        ASSERT_TRUE(same(std::nextafter(a, b), NextAfter(sa, sb), "neighbour"));
        ASSERT_TRUE(same(-a, -sa, "negation"));
        ASSERT_TRUE(same(std::fabs(a), Fabs(sa), "magnitude"));
        ASSERT_EQ(a < b, sa < sb) << std::hexfloat << a << " " << b;
        ASSERT_EQ(a <= b, sa <= sb) << std::hexfloat << a << " " << b;
        ASSERT_EQ(a > b, sa > sb) << std::hexfloat << a << " " << b;
        ASSERT_EQ(a >= b, sa >= sb) << std::hexfloat << a << " " << b;
        ASSERT_EQ(a == b, sa == sb) << std::hexfloat << a << " " << b;
        ASSERT_EQ(a != b, sa != sb) << std::hexfloat << a << " " << b;
        // The one-compare tests against a positive finite constant: b's magnitude where it is
        // one, and its neighbours of a, so that equality comes up.
        const long double c = std::isfinite(b) && b != 0 ? std::fabs(b) : 2.8L;
        for (const long double k : {c, std::fabs(a), std::nextafter(std::fabs(a), 0.0L)})
            if (std::isfinite(k) && k > 0) {
                const SoftExtended sk = Soft(k);
                ASSERT_EQ(k < a, Above(sa, sk)) << std::hexfloat << a << " " << k;
                ASSERT_EQ(0 < a && a <= k, AboveZeroAtMost(sa, sk))
                    << std::hexfloat << a << " " << k;
            }
        ASSERT_EQ(a < 0, BelowZero(sa)) << std::hexfloat << a;
        ASSERT_EQ(std::isnan(a), IsNaN(sa));
        ASSERT_EQ(std::isfinite(a), IsFinite(sa));
        ASSERT_EQ(std::lrint(a), Lrint(sa)) << std::hexfloat << a;
        ASSERT_EQ(static_cast<int64_t>(a), Trunc(sa)) << std::hexfloat << a;
        const double d = static_cast<double>(a);
        ASSERT_TRUE(SameBits(d, static_cast<double>(sa))) << std::hexfloat << a;
        ASSERT_TRUE(same(static_cast<long double>(d), SoftExtended(d), "from double"));
        // The cosine of an infinity or NaN is glibc's (x - x); of a finite value it is checked
        // against mpmath elsewhere, here only that it answers.
        if (!std::isfinite(a))
            ASSERT_TRUE(same(std::cos(a), Cos(sa), "cosine"));
        else
            static_cast<void>(Cos(sa));
    }
    // The doubles' own specials: a signalling NaN comes in quiet.
    for (const uint64_t bits : {0x7ff0000000000001ull, 0xfff8000000000123ull, 0x7ff0000000000000ull,
                                0x8000000000000001ull, 0x000fffffffffffffull}) {
        double d = 0;
        std::memcpy(&d, &bits, 8);
        ASSERT_TRUE(SameBits(static_cast<long double>(d), Hard(SoftExtended(d)))) << bits;
    }
}

TEST(Extended, TestsFromTheBitsAsTheX87Compares) {
    // The step's tests read the bits of values in memory; over zeros, subnormals, infinities,
    // NaNs and ordinary values, and against a constant equal to |a| or just below it, they say
    // what the x87's compares say.
    TSpecialOperands o(23);
    for (int i = 0; i < kCount / 4; ++i) {
        const long double a = o.Any(), b = o.Any();
        for (const long double k : {std::fabs(b), std::fabs(a), std::nextafter(std::fabs(a), 0.0L)})
            if (std::isfinite(k) && k > 0) {
                ASSERT_EQ(k < a, Above(a, k)) << std::hexfloat << a << " " << k;
                ASSERT_EQ(0 < a && a <= k, AboveZeroAtMost(a, k)) << std::hexfloat << a << " " << k;
            }
        ASSERT_EQ(a < 0, BelowZero(a)) << std::hexfloat << a;
        ASSERT_EQ(a == 0, IsZeroBits(a)) << std::hexfloat << a;
        ASSERT_EQ(std::isfinite(a), IsFiniteBits(a)) << std::hexfloat << a;
    }
}

TEST(SoftExtended, EncodingsTheX87RefusesBecomeTheDefaultNaN) {
    // An unnormal, a pseudo-infinity and a pseudo-NaN: every x87 operation on them is invalid.
    for (const uint16_t signExponent : {0x3fff, 0x7fff, 0xc123})
        for (const uint64_t significand : {0x4000000000000000ull, 0x0000000000000001ull}) {
            const SoftExtended x = SoftExtended::FromBits(signExponent, significand);
            EXPECT_TRUE(IsNaN(x));
            EXPECT_EQ(x.SignExponentBits(), 0xffff);
            EXPECT_EQ(x.Significand, 0xc000000000000000ull);
        }
    // A pseudo-subnormal is the normal value it equals.
    const SoftExtended p = SoftExtended::FromBits(0x8000, 0x8000000000000001ull);
    EXPECT_EQ(p.SignExponentBits(), 0x8001);
    EXPECT_EQ(p.Significand, 0x8000000000000001ull);
}

} // namespace
} // namespace velantor

#endif

// The 128-bit helpers that WebAssembly uses in place of the 128-bit product and division, against
// the compiler's 128-bit arithmetic: edge words (carries through every column, all ones, single
// bits, a divisor's halves that make the digit estimate miss by the most) and random ones.
namespace velantor {
namespace {

using soft::U128;

const uint64_t kEdgeWords[] = {0,
                               1,
                               2,
                               0xffffffff,
                               0x100000000,
                               0x7fffffffffffffff,
                               0x8000000000000000,
                               0x8000000000000001,
                               0x80000000ffffffff,
                               0xffffffff00000000,
                               0xfffffffeffffffff,
                               0xffffffffffffffff};

TEST(SoftExtendedWords, MultiplyHalvesIsTheFullProduct) {
    std::mt19937_64 random(39);
    std::vector<uint64_t> words(std::begin(kEdgeWords), std::end(kEdgeWords));
    for (int i = 0; i < 200; ++i)
        words.push_back(random() >> (random() % 64));
    for (const uint64_t a : words)
        for (const uint64_t b : words) {
            uint64_t lo = 0;
            const uint64_t hi = soft::MultiplyHalves(a, b, lo);
            const U128 p = static_cast<U128>(a) * b;
            ASSERT_EQ(hi, static_cast<uint64_t>(p >> 64)) << std::hex << a << " " << b;
            ASSERT_EQ(lo, static_cast<uint64_t>(p)) << std::hex << a << " " << b;
        }
}

TEST(SoftExtendedWords, DivideDigitsGivesQuotientAndRemainder) {
    // Each case made as q x d + r, so that hi < d holds and the answer is known: remainders of
    // none, one unit, half the divisor (a tie) and one unit short of the divisor.
    std::mt19937_64 random(40);
    std::vector<uint64_t> divisors, quotients(std::begin(kEdgeWords), std::end(kEdgeWords));
    for (const uint64_t d : kEdgeWords)
        if (d != 0)
            divisors.push_back(d);
    for (int i = 0; i < 200; ++i) {
        divisors.push_back((random() >> (random() % 64)) | 1);
        quotients.push_back(random() >> (random() % 64));
    }
    for (const uint64_t d : divisors)
        for (const uint64_t q : quotients)
            for (const uint64_t r : {uint64_t{0}, uint64_t{1} % d, d / 2, d - 1, random() % d}) {
                const U128 n = static_cast<U128>(q) * d + r;
                uint64_t remainder = ~uint64_t{0};
                const uint64_t quotient = soft::DivideDigits(
                    static_cast<uint64_t>(n >> 64), static_cast<uint64_t>(n), d, remainder);
                ASSERT_EQ(quotient, q) << std::hex << d << " " << q << " " << r;
                ASSERT_EQ(remainder, r) << std::hex << d << " " << q << " " << r;
            }
}

} // namespace
} // namespace velantor
