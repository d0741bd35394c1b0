// Numbers are written with a fixed count of decimals and no group separator, as a spin box shows
// them, so that what the page shows and what the window shows read the same.
#include "material_pages/fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velantor::material_pages {

namespace {

// Formats and parses the numbers of the material pages' fields. DecimalText prints a fixed count
// of decimals and swaps the point for the given separator, and NumberText and RangeText add the
// unit's prefix and suffix to it. TypedNumber reads text back: it removes blanks and the unit's
// trimmed prefix and suffix, accepts a comma or a point, and hands strtod only signs, digits and
// points. InRange compares with the unit's bounds using a small tolerance. The local helpers trim
// only spaces and tabs.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::string PlainLabel(const std::string& label) {
    std::string plain;
    for (const char c : label)
        if (c != '&')
            plain += c;
    // Only one trailing colon is dropped, after every '&' has been removed: "&Spannung:" gives
    // "Spannung".
    if (EndsWith(plain, ":"))
        plain.pop_back();
    return plain;
}

std::string DecimalText(double value, int decimals, char separator) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result(text);
    // The text holds only minus signs, zeros and points, so -0.004 at two decimals prints "-0.00"
    // and becomes "0.00".
    if (result[0] == '-' && result.find_first_not_of("-0.") == std::string::npos)
        result.erase(0, 1); // a value that rounds to zero is shown without its sign
    for (char& c : result)
        if (c == '.')
            c = separator;
    return result;
}

std::string NumberText(const TUnit& unit, double value, char separator) {
    return unit.Prefix + DecimalText(value, unit.Decimals, separator) + unit.Suffix;
}

std::string RangeText(const TUnit& unit, char separator) {
    return DecimalText(unit.Low, unit.Decimals, separator) + " bis " +
           DecimalText(unit.High, unit.Decimals, separator) + unit.Suffix;
}

std::optional<double> TypedNumber(std::string text, const TUnit& unit) {
    text = Trimmed(text);
    // Prefix and suffix are matched trimmed, so "alle 200 Schritte" and "alle200" both leave
    // "200".
    if (!unit.Prefix.empty() && StartsWith(text, Trimmed(unit.Prefix)))
        text.erase(0, Trimmed(unit.Prefix).size());
    if (!unit.Suffix.empty() && EndsWith(text, Trimmed(unit.Suffix)))
        text.erase(text.size() - Trimmed(unit.Suffix).size());
    text = Trimmed(text);
    for (char& c : text)
        if (c == ',')
            c = '.';
    // A trailing separator is dropped, so "20," reads as 20.
    if (EndsWith(text, "."))
        text.pop_back();
    // Letters are refused before strtod sees them, so "1e3", "inf" and "nan" give no value.
    if (text.empty() || text.find_first_not_of("+-0123456789.") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod must use up the whole text: "1.2.3" and "1-2" stop early and give no value.
    if (end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool InRange(const TUnit& unit, double value) {
    // The 1e-9 margin lets a bound reached through floating-point steps, such as 40.000000001,
    // still count as in range.
    return value >= unit.Low - 1e-9 && value <= unit.High + 1e-9;
}

} // namespace velantor::material_pages
