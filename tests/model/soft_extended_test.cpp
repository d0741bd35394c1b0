// The software extended type against the x87, bit for bit: every operation on random operands and
// on operands made to hit the cases where rounding goes wrong first (ties, carries out of the
// significand, cancellation), and the conversions and integer roundings the model uses.
#include "model/soft_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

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

TEST(SoftExtendedDeathTest, OutOfRangeStopsLoudly) {
    const SoftExtended big = SoftExtended::FromBits(0x7ffe, ~uint64_t{0});
    EXPECT_DEATH(static_cast<void>(big * big), "");
    EXPECT_DEATH(static_cast<void>(SoftExtended(1) / SoftExtended(0)), "");
    EXPECT_DEATH(static_cast<void>(Sqrt(SoftExtended(-1))), "");
    EXPECT_DEATH(static_cast<void>(SoftExtended(std::numeric_limits<double>::quiet_NaN())), "");
}

} // namespace
} // namespace velantor

#endif
