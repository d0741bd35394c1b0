// The fields of a material page as records: a choice, a number with its unit and range, the
// preset button; and how a number is shown, typed and checked.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velantor::material_pages {

/// How a number is shown and which values it takes.
struct TUnit {
    double Low = 0, High = 0; ///< the values allowed, shown units
    int Decimals = 0;         ///< 2 for MHz, else mostly 0
    std::string Prefix;       ///< "alle "
    std::string Suffix;       ///< " MHz", " kV", ""
    double Step = 1;          ///< of the arrows: 0,01 MHz, 1 kV
};

enum class TFieldKind { Choice, Number, Preset };

struct TField {
    TFieldKind Kind = TFieldKind::Number;
    std::string Name;        ///< unique in the window: "curveFrom"
    std::string Label;       ///< the form's row with its mnemonic: "&Spannung:"; the preset's text
    std::string Accessible;  ///< what a reader calls it: "Spannung"
    std::string Description; ///< what a reader adds
    std::vector<std::string> Entries; ///< of a choice
    TUnit Unit;                       ///< of a number as the page starts
    double Start = 0;                 ///< a number's value, a choice's entry
    std::string SpecialText;          ///< shown for the lowest value of a number: "keine"
    bool LabelNamedAsField = false;   ///< a range's row label: a reader says label and name once
};

/// The values of a page's fields by name: a number's value, a choice's entry.
using TValues = std::map<std::string, double>;

/// What a field is now: on or off, and a number's unit and range, which may follow other fields.
struct TFieldState {
    bool Enabled = true;
    TUnit Unit;
};

/// The label without its mnemonic's mark and colon: "Spannung".
std::string PlainLabel(const std::string& label);

/// The number as the field shows it, prefix and suffix included: "20,00 MHz".
std::string NumberText(const TUnit& unit, double value, char separator);

/// The number alone, rounded to the unit's decimals: "20,00".
std::string DecimalText(double value, int decimals, char separator);

/// "5,00 bis 40,00 MHz"
std::string RangeText(const TUnit& unit, char separator);

/// The value typed, with either decimal separator, with or without prefix and suffix; none if the
/// text is no number.
std::optional<double> TypedNumber(std::string text, const TUnit& unit);

bool InRange(const TUnit& unit, double value);

} // namespace velantor::material_pages
