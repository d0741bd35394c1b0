// The exact decimal expansion of a binary value, digit by digit: the shown texts round it
// themselves, so they depend on no floating-point formatting of the platform's library.
#pragma once

#include <cstdint>

namespace velantor {

/// A finite binary value: (-1)^Negative x Significand x 2^Exponent.
struct TBinaryValue {
    bool Negative;
    uint64_t Significand;
    int32_t Exponent;
};

/// The integer digits of a value's magnitude, most significant first, and the fraction that is
/// still to be written out.
struct TDecimalExpansion {
    /// Up to 2^16448, as far as the extended type reaches.
    static constexpr int kMaxIntegerDigits = 4960;
    static constexpr int kFractionWords = 16512 / 32;

    char IntegerDigits[kMaxIntegerDigits]; ///< at least "0"
    int IntegerCount;
    /// The fraction as FractionBits bits in little-endian 32-bit words.
    uint32_t Fraction[kFractionWords];
    int FractionBits;
};

/// Starts the expansion of |value|.
void ExpandDecimal(const TBinaryValue& value, TDecimalExpansion& expansion);

/// The next fraction digit, 0 once the fraction is exhausted.
int NextFractionDigit(TDecimalExpansion& expansion);

/// True while digits other than zero are still to come.
bool FractionLeft(const TDecimalExpansion& expansion);

} // namespace velantor
