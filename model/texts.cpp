// Decimal texts of model values. The rounding works on the exact decimal expansion of the
// extended value, so a half is recognised only where the value really is one.
#include "model/texts.h"

#include <charconv>
#include <cmath>

namespace velantor {

std::string DecimalSeparator = ".";

namespace {

// Increments the decimal digit string at position `last` and carries to the left; returns true
// when the carry ran off the front (999 -> 000, a new leading 1 is needed).
bool CarryUp(std::string& digits, int last) {
    for (int i = last; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

std::string ExponentText(long double magnitude, int precision, bool negative) {
    // Only reachable by a flight time of a model second or more: the significant digits in
    // exponent form.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                           precision - 1);
    std::string text(buf, r.ptr);
    const auto point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, DecimalSeparator);
    return negative ? "-" + text : text;
}

} // namespace

std::string FixedText(long double value, int decimals, int precision) {
    const bool negative = std::signbit(value);
    const long double magnitude = std::fabs(value);

    // 80 fraction digits cover every binary fraction of the values shown here exactly.
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 80);
    std::string text(buf, r.ptr);
    const auto point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1);
    int intDigits = static_cast<int>(point);

    // Decimal exponent of the leading non-zero digit.
    const auto lead = digits.find_first_not_of('0');
    if (lead == std::string::npos)
        return decimals > 0 ? "0" + DecimalSeparator + std::string(decimals, '0') : "0";
    const int leadExponent = intDigits - 1 - static_cast<int>(lead);
    const int kept = std::min(decimals, precision - 1 - leadExponent);
    if (kept < 0)
        return ExponentText(magnitude, precision, negative);

    // Round half away from zero at `kept` decimals.
    const int cut = intDigits + kept; // digits[0 .. cut-1] survive
    const bool roundUp = digits[cut] >= '5';
    digits.resize(cut);
    if (roundUp && CarryUp(digits, cut - 1)) {
        digits.insert(digits.begin(), '1');
        ++intDigits;
    }
    // Strip leading zeros of the integer part but keep one.
    int strip = 0;
    while (strip < intDigits - 1 && digits[strip] == '0')
        ++strip;
    std::string integer = digits.substr(strip, intDigits - strip);
    std::string fraction = digits.substr(intDigits) + std::string(decimals - kept, '0');

    const bool allZero = integer.find_first_not_of('0') == std::string::npos &&
                         fraction.find_first_not_of('0') == std::string::npos;
    std::string result = (negative && !allZero) ? "-" : "";
    result += integer;
    if (decimals > 0)
        result += DecimalSeparator + fraction;
    return result;
}

std::string VoltageText(int position) { return std::to_string(position); }

std::string FrequencyText(double frequency) {
    return FixedText(static_cast<long double>(frequency) / 100000.0L, 2, 4);
}

std::string FinalSpeedText(long double vx) { return FixedText(vx / 100000.0L, 4, 8); }

std::string FlightTimeText(double runTime) {
    return FixedText(static_cast<long double>(runTime) * 100000.0L, 3, 5);
}

} // namespace velantor
