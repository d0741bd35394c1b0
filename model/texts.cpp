// Decimal texts of model values. The rounding works on the exact decimal expansion of the
// extended value, so a half is recognised only where the value really is one.
#include "model/texts.h"

#include "model/decimal.h"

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

// The first `count` significant digits of the expansion, rounded half to even on the exact value,
// and the decimal exponent of the first; a zero gives zeros and exponent 0.
struct TSignificant {
    char Digits[TText::kCapacity];
    int Exponent;
};

TSignificant Significant(TDecimalExpansion& e, int count) {
    TSignificant s{};
    char digits[TText::kCapacity + 1];
    int n = 0;
    int i = 0;
    while (i < e.IntegerCount && e.IntegerDigits[i] == '0')
        ++i;
    s.Exponent = e.IntegerCount - 1 - i;
    for (; i < e.IntegerCount && n <= count; ++i)
        digits[n++] = e.IntegerDigits[i];
    bool sticky = std::any_of(e.IntegerDigits + i, e.IntegerDigits + e.IntegerCount,
                              [](char c) { return c != '0'; });
    if (n == 0) {
        if (!FractionLeft(e)) {
            std::fill(s.Digits, s.Digits + count, '0');
            s.Exponent = 0;
            return s;
        }
        int digit = NextFractionDigit(e);
        for (s.Exponent = -1; digit == 0; --s.Exponent)
            digit = NextFractionDigit(e);
        digits[n++] = static_cast<char>('0' + digit);
    }
    while (n <= count)
        digits[n++] = static_cast<char>('0' + NextFractionDigit(e));
    sticky = sticky || FractionLeft(e);

    const char next = digits[count];
    const bool odd = (digits[count - 1] - '0') % 2 == 1;
    if (next > '5' || (next == '5' && (sticky || odd))) {
        // A carry off the front leaves "1000...": one more power of ten.
        if (std::all_of(digits, digits + count, [](char c) { return c == '9'; })) {
            std::fill(digits, digits + count, '0');
            digits[0] = '1';
            ++s.Exponent;
        } else {
            CarryUp(digits, count - 1);
        }
    }
    std::memcpy(s.Digits, digits, static_cast<size_t>(count));
    return s;
}

void AppendExponent(TText& text, int exponent) {
    Append(text, exponent < 0 ? "e-" : "e+");
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10)
        Append(text, "0");
    char buf[8];
    Append(text,
           std::string_view(buf, static_cast<size_t>(
                                     std::to_chars(buf, buf + sizeof buf, magnitude).ptr - buf)));
}

// Not a number or an infinity, as the library's formatting writes them.
TText NonFiniteText(Extended value) {
    TText text;
    if (IsNaN(value))
        Append(text, "nan");
    else
        Append(text, SignBit(value) ? "-inf" : "inf");
    return text;
}

TText ExponentText(TDecimalExpansion& e, int precision, bool negative) {
    // Only reachable by a flight time of a model second or more: the significant digits in
    // exponent form.
    const TSignificant s = Significant(e, precision);
    TText text;
    if (negative)
        Append(text, "-");
    Append(text, std::string_view(s.Digits, 1));
    if (precision > 1) {
        Append(text, DecimalSeparator);
        Append(text, std::string_view(s.Digits + 1, static_cast<size_t>(precision - 1)));
    }
    AppendExponent(text, s.Exponent);
    return text;
}

} // namespace

TText FixedText(Extended value, int decimals, int precision) {
    if (!IsFinite(value))
        return NonFiniteText(value);
    const TBinaryValue binary = BinaryOf(value);
    TDecimalExpansion e;
    ExpandDecimal(binary, e);

    // The integer digits behind one spare zero that takes a carry off the front, then one
    // fraction digit more than are kept: the digit that decides the rounding.
    char digits[1 + TDecimalExpansion::kMaxIntegerDigits + 21];
    digits[0] = '0';
    const int intDigits = e.IntegerCount + 1;
    std::memcpy(digits + 1, e.IntegerDigits, static_cast<size_t>(e.IntegerCount));
    const int count = intDigits + decimals + 1;
    for (int i = intDigits; i < count; ++i)
        digits[i] = static_cast<char>('0' + NextFractionDigit(e));

    TText text;
    // Decimal exponent of the leading non-zero digit. Below the digits kept every value shows
    // as zero, without a sign.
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
    if (kept < 0) {
        ExpandDecimal(binary, e);
        return ExponentText(e, precision, binary.Negative);
    }

    // Round half away from zero at `kept` decimals: digits[0 .. cut-1] survive.
    const int cut = intDigits + kept;
    if (digits[cut] >= '5')
        CarryUp(digits, cut - 1);
    // Strip leading zeros of the integer part but keep one.
    int strip = 0;
    while (strip < intDigits - 1 && digits[strip] == '0')
        ++strip;

    const bool allZero = std::all_of(digits, digits + cut, [](char c) { return c == '0'; });
    if (binary.Negative && !allZero)
        Append(text, "-");
    Append(text, std::string_view(digits + strip, static_cast<size_t>(intDigits - strip)));
    if (decimals > 0) {
        Append(text, DecimalSeparator);
        Append(text, std::string_view(digits + intDigits, static_cast<size_t>(kept)));
        AppendZeros(text, decimals - kept);
    }
    return text;
}

TText GeneralText(Extended value, int precision) {
    if (!IsFinite(value))
        return NonFiniteText(value);
    const int p = std::clamp(precision, 1, 40);
    const TBinaryValue binary = BinaryOf(value);
    TDecimalExpansion e;
    ExpandDecimal(binary, e);
    const TSignificant s = Significant(e, p);
    // The significant digits without the trailing zeros, which the form drops.
    int n = p;
    while (n > 1 && s.Digits[n - 1] == '0')
        --n;

    TText text;
    if (binary.Negative)
        Append(text, "-");
    const int x = s.Exponent;
    if (x < -4 || x >= p) {
        Append(text, std::string_view(s.Digits, 1));
        if (n > 1) {
            Append(text, ".");
            Append(text, std::string_view(s.Digits + 1, static_cast<size_t>(n - 1)));
        }
        AppendExponent(text, x);
    } else if (x >= 0) {
        Append(text, std::string_view(s.Digits, static_cast<size_t>(x + 1)));
        if (n > x + 1) {
            Append(text, ".");
            Append(text, std::string_view(s.Digits + x + 1, static_cast<size_t>(n - x - 1)));
        }
    } else if (n == 1 && s.Digits[0] == '0') {
        Append(text, "0");
    } else {
        Append(text, "0.");
        AppendZeros(text, -x - 1);
        Append(text, std::string_view(s.Digits, static_cast<size_t>(n)));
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
    return FixedText(Extended(frequency) / 100000, 2, 4);
}

TText FinalSpeedText(Extended vx) {
    return FixedText(vx / 100000, 4, 8);
}

TText FlightTimeText(double runTime) {
    return FixedText(Extended(runTime) * 100000, 3, 5);
}

} // namespace velantor
