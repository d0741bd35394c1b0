// Decimal texts of model values. The rounding works on the exact decimal expansion of the
// extended value, so a half is recognised only where the value really is one.
#include "model/texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace velantor {

std::string DecimalSeparator = ".";

namespace {

// The shown texts are far shorter than a TText; anything beyond its capacity is cut off.
void Append(TText& text, std::string_view part) {
    const int n = std::min(static_cast<int>(part.size()), TText::kCapacity - text.Length);
    std::memcpy(text.Chars + text.Length, part.data(), static_cast<size_t>(n));
    text.Length += n;
}

void AppendZeros(TText& text, int count) {
    for (int i = 0; i < count; ++i)
        Append(text, "0");
}

// Increments the decimal digit string at position `last` and carries to the left; the caller
// keeps a zero in front, so the carry never runs off the front.
void CarryUp(char* digits, int last) {
    for (int i = last; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
}

TText ExponentText(long double magnitude, int precision, bool negative) {
    // Only reachable by a flight time of a model second or more: the significant digits in
    // exponent form.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                 precision - 1);
    TText text;
    if (negative)
        Append(text, "-");
    for (const char* c = buf; c != r.ptr; ++c)
        Append(text, *c == '.' ? std::string_view(DecimalSeparator) : std::string_view(c, 1));
    return text;
}

} // namespace

TText FixedText(long double value, int decimals, int precision) {
    const bool negative = std::signbit(value);
    const long double magnitude = std::fabs(value);

    // 80 fraction digits cover every binary fraction of the values shown here exactly.
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 80);
    const char* point = std::find(buf, r.ptr, '.');

    // The digits without the point, behind one spare zero that takes a carry off the front.
    char digits[sizeof buf + 1];
    digits[0] = '0';
    const int intDigits = static_cast<int>(point - buf) + 1;
    std::memcpy(digits + 1, buf, static_cast<size_t>(intDigits - 1));
    std::memcpy(digits + intDigits, point + 1, static_cast<size_t>(r.ptr - point - 1));
    const int count = intDigits + static_cast<int>(r.ptr - point - 1);

    TText text;
    // Decimal exponent of the leading non-zero digit.
    const int lead = static_cast<int>(
        std::find_if(digits, digits + count, [](char c) { return c != '0'; }) - digits);
    if (lead == count) {
        Append(text, "0");
        if (decimals > 0) {
            Append(text, DecimalSeparator);
            AppendZeros(text, decimals);
        }
        return text;
    }
    const int leadExponent = intDigits - 1 - lead;
    const int kept = std::min(decimals, precision - 1 - leadExponent);
    if (kept < 0)
        return ExponentText(magnitude, precision, negative);

    // Round half away from zero at `kept` decimals: digits[0 .. cut-1] survive.
    const int cut = intDigits + kept;
    if (digits[cut] >= '5')
        CarryUp(digits, cut - 1);
    // Strip leading zeros of the integer part but keep one.
    int strip = 0;
    while (strip < intDigits - 1 && digits[strip] == '0')
        ++strip;

    const bool allZero = std::all_of(digits, digits + cut, [](char c) { return c == '0'; });
    if (negative && !allZero)
        Append(text, "-");
    Append(text, std::string_view(digits + strip, static_cast<size_t>(intDigits - strip)));
    if (decimals > 0) {
        Append(text, DecimalSeparator);
        Append(text, std::string_view(digits + intDigits, static_cast<size_t>(kept)));
        AppendZeros(text, decimals - kept);
    }
    return text;
}

TText VoltageText(int position) {
    TText text;
    text.Length = static_cast<int>(
        std::to_chars(text.Chars, text.Chars + TText::kCapacity, position).ptr - text.Chars);
    return text;
}

TText FrequencyText(double frequency) {
    return FixedText(static_cast<long double>(frequency) / 100000.0L, 2, 4);
}

TText FinalSpeedText(long double vx) {
    return FixedText(vx / 100000.0L, 4, 8);
}

TText FlightTimeText(double runTime) {
    return FixedText(static_cast<long double>(runTime) * 100000.0L, 3, 5);
}

} // namespace velantor
