// The values of velantor-cli's options as a person writes them: whole numbers, frequencies as
// positions or in megahertz, voltages with or without kV, and names in any case and in the
// window's words. Each reader gives the value, or the one-line reason why the text is refused.
#pragma once

#include "material/settings.h"

#include "model/species.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velantor::cli {

/// A value read from an option's text: Error is empty when Value holds it.
struct TRead {
    int64_t Value = 0;
    std::string Error; ///< what to write instead, without the option's name
};

/// What an option takes, as the refusals and the help say it.
struct TValueKind {
    std::string Accepted; ///< "a whole number from 1 to 400"
    TRead (*Read)(const TValueKind& kind, std::string_view text);
    int64_t Low = 0, High = 0; ///< the range of a whole number
};

TValueKind WholeNumber(int64_t low, int64_t high);
extern const TValueKind kFrequencyValue;   ///< position 500 to 4000, or 5 to 40 MHz
extern const TValueKind kVoltageValue;     ///< position 10 to 200, the kV shown, with or without kV
extern const TValueKind kVoltageStepValue; ///< 1 to 190 voltage positions, with or without kV
extern const TValueKind kSpeedValue;       ///< position 1 to 400
extern const TValueKind kSpeciesValue;     ///< Species as an integer
extern const TValueKind kSettingValue;     ///< material::TSetting as an integer

/// The kind of value that sets a setting, with its range.
const TValueKind& SettingValue(material::TSetting setting);

/// The kind of value of a scan's step over the setting: positions, or in the setting's unit.
const TValueKind& StepValue(material::TSetting setting);

inline TRead Read(const TValueKind& kind, std::string_view text) {
    return kind.Read(kind, text);
}

/// Whether the text is the word (letters and digits of ASCII) in any case, as Unicode folds it.
bool SameWord(std::string_view text, std::string_view word);

const char* SpeciesName(Species species); ///< "proton"
using material::SettingName;

} // namespace velantor::cli
