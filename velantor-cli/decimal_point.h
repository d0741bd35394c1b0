// The decimal separator that the user's language writes numbers with.
#pragma once

#include <string>
#include <string_view>

namespace velantor::cli {

/// The separator of a locale's name as the environment gives it ("de_DE.UTF-8": ","; "C": ".").
std::string DecimalSeparatorOf(std::string_view locale);

/// The separator of the locale that the environment chooses for numbers.
std::string SystemDecimalSeparator();

} // namespace velantor::cli
