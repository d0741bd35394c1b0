// The texts in which model values are shown: whole numbers, and a fixed form with D decimals and
// at most P significant digits, written with the decimal separator of the user's locale.
#pragma once

#include <string>

namespace velantor {

/// The separator the texts use; the shell sets it from the user's locale (a point by default).
extern std::string DecimalSeparator;

/// The value rounded, halves away from zero, to D decimals or to P significant digits, whichever
/// keeps fewer digits, then written with exactly D decimals.
std::string FixedText(long double value, int decimals, int precision);

std::string VoltageText(int position);           ///< "100"
std::string FrequencyText(double frequency);     ///< MHz shown: Frequency / 100000, "20.00"
std::string FinalSpeedText(long double vx);      ///< 10^6 m/s shown: vx / 100000, "4.3769"
std::string FlightTimeText(double runTime);      ///< microseconds shown: t x 100000, "0.308"

} // namespace velantor
