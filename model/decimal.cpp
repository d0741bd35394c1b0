// Decimal digits of a binary value by exact integer arithmetic: the integer part by repeated
// division by 10^9, the fraction by repeated multiplication by 10.
#include "model/decimal.h"

#include <algorithm>

namespace velantor {

namespace {

// Turns significand × 2^Exponent into exact decimal digits. ExpandDecimal splits it into integer
// words and fraction bits and writes the integer digits at once. The fraction stays in the
// expansion, and NextFractionDigit takes one digit from it per call while FractionLeft reports
// whether nonzero digits remain.
constexpr int kIntegerWords = TDecimalExpansion::kFractionWords;

// Writes the little-endian number in words[0 .. count) as decimal digits; destroys it.
int WriteInteger(uint32_t* words, int count, char* digits) {
    char reversed[TDecimalExpansion::kMaxIntegerDigits];
    int n = 0;
    while (count > 0) {
        uint64_t remainder = 0;
        for (int i = count - 1; i >= 0; --i) {
            // Long division from the top word down; the remainder is below 10^9, so remainder and
            // word together fit in 64 bits.
            const uint64_t part = (remainder << 32) | words[i];
            words[i] = static_cast<uint32_t>(part / 1000000000u);
            remainder = part % 1000000000u;
        }
        while (count > 0 && words[count - 1] == 0)
            --count;
        // Each chunk gives nine digits, least significant first; the top chunk stops at a zero
        // remainder, so no leading zeros appear. For 1000000005 the chunks are 5 (padded to nine
        // digits), then 1, giving "1000000005".
        for (int d = 0; d < 9 && (count > 0 || remainder != 0); ++d) {
            reversed[n++] = static_cast<char>('0' + remainder % 10);
            remainder /= 10;
        }
    }
    if (n == 0)
        reversed[n++] = '0';
    std::reverse_copy(reversed, reversed + n, digits);
    return n;
}

} // namespace

void ExpandDecimal(const TBinaryValue& value, TDecimalExpansion& e) {
    uint32_t integer[kIntegerWords + 2] = {};
    int integerWords = 0;
    std::fill(e.Fraction, e.Fraction + TDecimalExpansion::kFractionWords, 0u);
    const uint64_t m = value.Significand;
    if (value.Exponent >= 0) {
        // m << Exponent, word by word.
        const int words = value.Exponent / 32, bits = value.Exponent % 32;
        const unsigned __int128 shifted = static_cast<unsigned __int128>(m) << bits;
        for (int i = 0; i < 3; ++i)
            integer[words + i] = static_cast<uint32_t>(shifted >> (32 * i));
        integerWords = words + 3;
        e.FractionBits = 0;
    } else {
        const int n = -value.Exponent;
        // A shift by 64 or more is undefined for uint64_t, so then the whole part is zero and the
        // entire significand is fraction.
        const uint64_t whole = n >= 64 ? 0 : m >> n;
        integer[0] = static_cast<uint32_t>(whole);
        integer[1] = static_cast<uint32_t>(whole >> 32);
        integerWords = 2;
        const uint64_t part = n >= 64 ? m : m & ((uint64_t{1} << n) - 1);
        e.Fraction[0] = static_cast<uint32_t>(part);
        if (n > 32)
            e.Fraction[1] = static_cast<uint32_t>(part >> 32);
        e.FractionBits = n;
    }
    while (integerWords > 0 && integer[integerWords - 1] == 0)
        --integerWords;
    e.IntegerCount = WriteInteger(integer, integerWords, e.IntegerDigits);
}

int NextFractionDigit(TDecimalExpansion& e) {
    const int n = e.FractionBits;
    if (n == 0)
        return 0;
    const int words = (n + 31) / 32, rest = n % 32;
    uint64_t carry = 0;
    for (int i = 0; i < words; ++i) {
        const uint64_t product = uint64_t{e.Fraction[i]} * 10 + carry;
        e.Fraction[i] = static_cast<uint32_t>(product);
        carry = product >> 32;
    }
    if (rest == 0)
        return static_cast<int>(carry);
    uint32_t& top = e.Fraction[words - 1];
    // Times ten moves the next digit above bit n. Its bits come from the carry out of the top word
    // and the top word's bits above rest, which are then masked off. For n=1 and fraction 1 (0.5):
    // top becomes 10, digit = 10>>1 = 5, top = 0.
    const int digit = static_cast<int>((carry << (32 - rest)) | (top >> rest));
    top &= (uint32_t{1} << rest) - 1;
    return digit;
}

bool FractionLeft(const TDecimalExpansion& e) {
    const int words = (e.FractionBits + 31) / 32;
    return std::any_of(e.Fraction, e.Fraction + words, [](uint32_t w) { return w != 0; });
}

} // namespace velantor
