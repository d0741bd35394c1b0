// A number with a fixed count of decimals, exactly rounded and the same on every platform and in
// every locale: the figures' ticks and coordinates. (The page's compiler has no std::to_chars for
// floating point, and printf follows the locale.)
#pragma once

#include <string>

namespace velantor::material {

/// As printf's "%.*f" in the C locale: the value rounded to `decimals` (0 to 19) decimals, an
/// exact half to the even digit, "-" before a negative one (and a negative zero); "nan", "inf"
/// and "-inf", and so also for a magnitude of 1e30 or more, which no figure shows.
std::string FixedDecimal(double value, int decimals);

} // namespace velantor::material
