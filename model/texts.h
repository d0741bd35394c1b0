// The texts in which model values are shown: whole numbers, and a fixed form with D decimals and
// at most P significant digits, written with the decimal separator of the user's locale.
#pragma once

#include "model/extended.h"

#include <string>
#include <string_view>

namespace velantor {

/// The separator the texts use; the shell sets it from the user's locale (a point by default).
extern std::string DecimalSeparator;

/// A shown text, held in a fixed buffer so that a run formats its results without allocating.
struct TText {
    static constexpr int kCapacity = 64;
    char Chars[kCapacity] = {};
    int Length = 0;

    std::string_view View() const { return {Chars, static_cast<size_t>(Length)}; }
    operator std::string_view() const { return View(); }
    friend bool operator==(const TText& text, std::string_view other) {
        return text.View() == other;
    }
};

/// The value rounded, halves away from zero, to D decimals or to P significant digits, whichever
/// keeps fewer digits, then written with exactly D decimals (D and P at most 20).
TText FixedText(Extended value, int decimals, int precision);

/// printf's %.Pg: P significant digits, halves to even, trailing zeros dropped, always a point.
TText GeneralText(Extended value, int precision);

TText VoltageText(int position);       ///< "100"
TText FrequencyText(double frequency); ///< MHz shown: Frequency / 100000, "20.00"
TText FinalSpeedText(Extended vx);     ///< 10^6 m/s shown: vx / 100000, "4.3769"
TText FlightTimeText(double runTime);  ///< microseconds shown: t x 100000, "0.308"

} // namespace velantor
