// The texts' own decimal formatting against the library's on the x87 type: the exact expansion
// digit for digit, the rounded forms over random values and over the exact halves that decide a
// rounding. The library is the reference only where long double is the model's type.
#include "model/texts.h"

#include <gtest/gtest.h>

#if !VELANTOR_SOFT_EXTENDED

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace velantor {
namespace {

std::string Chars(long double v, std::chars_format form, int precision) {
    static char buf[20000];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, form, precision).ptr);
}

// The exact expansion written out, with as many fraction digits as it has.
std::string Expansion(long double v, int& fractionDigits) {
    TDecimalExpansion e;
    ExpandDecimal(BinaryOf(v), e);
    std::string s(e.IntegerDigits, static_cast<size_t>(e.IntegerCount));
    fractionDigits = 0;
    if (FractionLeft(e)) {
        s += '.';
        while (FractionLeft(e)) {
            s += static_cast<char>('0' + NextFractionDigit(e));
            ++fractionDigits;
        }
    }
    return s;
}

// The fixed text as the library's 80 fraction digits give it: the digits rounded half away from
// zero at D decimals, or at P significant digits where that keeps fewer, else the exponent form.
std::string LibraryFixedText(long double value, int decimals, int precision) {
    const std::string full = Chars(std::fabs(value), std::chars_format::fixed, 80);
    const size_t point = full.find('.');
    std::string digits = "0" + full.substr(0, point) + full.substr(point + 1);
    const int intDigits = static_cast<int>(point) + 1;
    const size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos)
        return decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0";
    const int leadExponent = intDigits - 1 - static_cast<int>(lead);
    const int kept = std::min(decimals, precision - 1 - leadExponent);
    if (kept < 0)
        return (std::signbit(value) ? "-" : "") +
               Chars(std::fabs(value), std::chars_format::scientific, precision - 1);
    const int cut = intDigits + kept;
    if (digits[static_cast<size_t>(cut)] >= '5')
        for (int i = cut - 1; i >= 0 && ++digits[static_cast<size_t>(i)] > '9'; --i)
            digits[static_cast<size_t>(i)] = '0';
    const bool allZero = digits.find_first_not_of('0') >= static_cast<size_t>(cut);
    const size_t strip =
        std::min(digits.find_first_not_of('0'), static_cast<size_t>(intDigits - 1));
    std::string text = std::signbit(value) && !allZero ? "-" : "";
    text += digits.substr(strip, static_cast<size_t>(intDigits) - strip);
    if (decimals > 0)
        text += "." + digits.substr(static_cast<size_t>(intDigits), static_cast<size_t>(kept)) +
                std::string(static_cast<size_t>(decimals - kept), '0');
    return text;
}

// Random significands over a wide range of binary exponents, and both signs.
long double RandomValue(std::mt19937_64& random, int lowExponent, int highExponent) {
    const uint64_t m = random() | (uint64_t{1} << 63);
    const int exponent = std::uniform_int_distribution<int>(lowExponent, highExponent)(random);
    const long double v = std::ldexp(static_cast<long double>(m), exponent - 63);
    return random() % 2 ? -v : v;
}

// Values whose short decimal form ends in a 5 exactly at the place being rounded.
long double Half(std::mt19937_64& random) {
    const int places = static_cast<int>(random() % 6);
    const long double v =
        (static_cast<long double>(random() % 100000) * 2 + 1) / std::ldexp(1.0L, places + 1);
    return random() % 2 ? -v : v;
}

TEST(DecimalExpansion, IsTheLibrarysExactFixedForm) {
    std::mt19937_64 random(1);
    long double extremes[] = {0,
                              1,
                              std::numeric_limits<long double>::max(),
                              std::numeric_limits<long double>::min(),
                              std::numeric_limits<long double>::denorm_min(),
                              0.1L,
                              1e25L};
    for (long double v : extremes) {
        int fraction = 0;
        const std::string expansion = Expansion(v, fraction);
        EXPECT_EQ(expansion, Chars(v, std::chars_format::fixed, fraction));
    }
    for (int i = 0; i < 20000; ++i) {
        const long double v = std::fabs(RandomValue(random, -300, 300));
        int fraction = 0;
        const std::string expansion = Expansion(v, fraction);
        ASSERT_EQ(expansion, Chars(v, std::chars_format::fixed, fraction))
            << Chars(v, std::chars_format::scientific, 20);
    }
}

TEST(FixedText, AsTheLibrarysDigitsRoundedAtHalves) {
    DecimalSeparator = ".";
    std::mt19937_64 random(2);
    const struct { int D, P; } forms[] = {{4, 8}, {3, 5}, {2, 4}, {2, 6}, {3, 7}, {0, 8}, {5, 3}};
    for (int i = 0; i < 100000; ++i) {
        const long double v = i % 3 == 0 ? Half(random) : RandomValue(random, -30, 40);
        for (const auto& f : forms)
            ASSERT_EQ(std::string(FixedText(v, f.D, f.P)), LibraryFixedText(v, f.D, f.P))
                << Chars(v, std::chars_format::scientific, 20) << " D " << f.D << " P " << f.P;
    }
}

TEST(GeneralText, IsTheLibrarysGeneralForm) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 100000; ++i) {
        const long double v = i % 3 == 0 ? Half(random) : RandomValue(random, -80, 80);
        for (int p : {1, 2, 5, 17, 21})
            ASSERT_EQ(std::string(GeneralText(v, p)), Chars(v, std::chars_format::general, p))
                << Chars(v, std::chars_format::scientific, 20) << " P " << p;
    }
    for (long double v : {0.0L, -0.0L, 9.5L, 0.00001L, 99999.5L, 1e21L, 123456789.0L})
        for (int p : {1, 2, 5, 21})
            EXPECT_EQ(std::string(GeneralText(v, p)), Chars(v, std::chars_format::general, p));
}

} // namespace
} // namespace velantor

#endif
