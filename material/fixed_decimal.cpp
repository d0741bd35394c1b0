// The value is m 2^e exactly; m 10^d 2^e, rounded to a whole number, is the digits. Below 1e30
// and with at most 19 decimals both fit into 128 bits.
#include "fixed_decimal.h"

#include <algorithm>
#include <cmath>

namespace velantor::material {

namespace {

using TWide = unsigned __int128;

std::string Digits(TWide n) {
    std::string text;
    do {
        text += static_cast<char>('0' + static_cast<int>(n % 10));
        n /= 10;
    } while (n > 0);
    std::reverse(text.begin(), text.end());
    return text;
}

} // namespace

std::string FixedDecimal(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 19);
    if (std::isnan(value))
        return "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e30)
        return sign + "inf";
    TWide scaled = 0; // the magnitude times 10^decimals, rounded
    if (magnitude > 0) {
        int e = 0;
        const double fraction = std::frexp(magnitude, &e); // magnitude = fraction 2^e, 0.5 <= f < 1
        const auto m = static_cast<TWide>(std::ldexp(fraction, 53));
        e -= 53;
        TWide power = 1;
        for (int k = 0; k < decimals; ++k)
            power *= 10;
        const TWide product = m * power; // < 2^53 10^19 < 2^117
        if (e >= 0) {
            scaled = product << e; // a whole number below 1e30: e < 47
        } else if (-e < 118) {
            const int shift = -e;
            scaled = product >> shift;
            const TWide rest = product - (scaled << shift), half = TWide(1) << (shift - 1);
            if (rest > half || (rest == half && (scaled & 1) == 1))
                ++scaled;
        } // else less than half of the last decimal: zero
    }
    std::string digits = Digits(scaled);
    if (decimals == 0)
        return sign + digits;
    if (digits.size() <= static_cast<size_t>(decimals))
        digits.insert(0, decimals + 1 - digits.size(), '0');
    return sign + digits.substr(0, digits.size() - decimals) + "." +
           digits.substr(digits.size() - decimals);
}

} // namespace velantor::material
