// Reading the options' values; numbers are read digit by digit, without the locale, so that a
// megahertz value is exact and no text reaches the model unchecked.
#include "values.h"

#include "model/texts.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

namespace velantor::cli {

namespace {

// Frequency positions are hundredths of a megahertz: 500 is 5.00 MHz and 4000 is 40.00 MHz, the
// bounds used by every message below.
constexpr int kLowestFrequency = 500, kHighestFrequency = 4000;

// The text without spaces at either end.
std::string_view Stripped(std::string_view text) {
    // Only the ASCII space is removed; a tab or another white space character stays and later
    // makes the number invalid.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Removes a unit at the end, in any case, with or without a space before it.
bool TakeUnit(std::string_view& text, std::string_view unit) {
    // A text shorter than the unit cannot end with it.
    if (text.size() < unit.size())
        return false;
    const std::string_view tail = text.substr(text.size() - unit.size());
    // OR-ing 0x20 turns an ASCII capital into its small letter ('M' | 0x20 is 'm'), so "mhz",
    // "MHz" and "MHZ" all match.
    if (!std::equal(tail.begin(), tail.end(), unit.begin(), unit.end(),
                    [](char a, char b) { return (a | 0x20) == (b | 0x20); }))
        return false;
    // Also removes the spaces between number and unit: "20 MHz" leaves "20".
    text = Stripped(text.substr(0, text.size() - unit.size()));
    return true;
}

// Plain digits, then at most one decimal point or comma with digits after it.
struct TDecimal {
    bool Valid = false;
    bool Separated = false; ///< written with a decimal separator
    // Views into the caller's text, valid only while that text lives.
    std::string_view Whole, Fraction;
};

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TDecimal Decimal(std::string_view text) {
    TDecimal d;
    // Only the first separator splits the text; a second one ends up in Fraction and makes it
    // invalid: "1.2.3" has the fraction "2.3".
    const size_t at = text.find_first_of(".,");
    d.Whole = text.substr(0, at);
    if (at != std::string_view::npos) {
        d.Separated = true;
        d.Fraction = text.substr(at + 1);
    }
    // An empty whole part or an empty fraction is refused, so ".5" and "20." are both invalid.
    d.Valid = AllDigits(d.Whole) && (!d.Separated || AllDigits(d.Fraction));
    return d;
}

// The digits as a number, or -1 when they have more than nine.
int64_t Digits(std::string_view digits) {
    // Leading zeros are dropped before counting, so "0000000001" counts as one digit; all zeros
    // leave an empty view, from_chars then parses nothing, and the value stays 0.
    const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    digits.remove_prefix(first);
    // Nine digits keep the value below 10^9, so whole * 100 in Hundredths cannot overflow.
    if (digits.size() > 9)
        return -1;
    int64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

TRead Refused(const TValueKind& kind, std::string_view text) {
    return {0, kind.Accepted + ", not " + Quoted(text)};
}

// A frequency position in megahertz as the window shows it, "20,00 MHz".
std::string Megahertz(int64_t position) {
    // Position 2005 gives "20", the model's DecimalSeparator, "05" and " MHz"; the padding turns 5
    // hundredths into "05".
    std::string hundredths = std::to_string(position % 100);
    hundredths.insert(0, 2 - hundredths.size(), '0');
    return std::to_string(position / 100) + DecimalSeparator + hundredths + " MHz";
}

TRead ReadWhole(const TValueKind& kind, std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no white space and takes no '+'; a minus sign is refused explicitly, so
    // "-0" is refused too; ptr != end refuses trailing text such as "12a", and a value too large
    // sets ec.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] == '-' || ec != std::errc() || ptr != end || value < kind.Low ||
        value > kind.High)
        return Refused(kind, text);
    return {value, ""};
}

// Megahertz in frequency positions: the value in hundredths; further digits lie between two.
int64_t Hundredths(const TDecimal& d, int64_t whole, bool& between) {
    // One fraction digit means tenths, hence the factor 10: "20.5" gives 2000 + 50 = 2050, "20.05"
    // gives 2005, and "20.055" gives 2005 with the rest "5", so between is set.
    const std::string_view hundredths = d.Fraction.substr(0, 2);
    const std::string_view rest = d.Fraction.size() > 2 ? d.Fraction.substr(2) : "";
    // Zeros after the hundredths do not count, so "20.050" is exactly 2005.
    between = rest.find_first_not_of('0') != std::string_view::npos;
    return whole * 100 +
           (hundredths.empty() ? 0 : Digits(hundredths)) * (hundredths.size() == 1 ? 10 : 1);
}

TRead ReadFrequency(const TValueKind& kind, std::string_view text) {
    std::string_view number = Stripped(text);
    const bool withUnit = TakeUnit(number, "MHz");
    const TDecimal d = Decimal(number);
    // -1 covers both an invalid text and a whole part of more than nine digits.
    const int64_t whole = d.Valid ? Digits(d.Whole) : -1;
    if (whole < 0)
        return Refused(kind, text);
    // A plain integer with no unit and no separator is read as a position.
    if (!withUnit && !d.Separated) {
        if (whole >= kLowestFrequency && whole <= kHighestFrequency)
            return {whole, ""};
        // Values from 5 to 40 are taken to be megahertz written without a unit: "20" gets a
        // message that suggests 2000 or 20MHz.
        if (whole >= 5 && whole <= 40)
            return {0, std::to_string(whole) + " is not a frequency position (500 to 4000); for " +
                           Megahertz(whole * 100) + " write " + std::to_string(whole * 100) +
                           " or " + std::to_string(whole) + "MHz"};
        // The "nor" clause appears only below 500: 4500 cannot be megahertz either, so it gets the
        // short message.
        return {0, std::to_string(whole) + " is not a frequency position (500 to 4000)" +
                       (whole < kLowestFrequency ? " nor a frequency from 5 to 40 MHz" : "")};
    }
    bool between = false;
    const int64_t position = Hundredths(d, whole, between);
    // Checking the whole part first keeps very large values out of the arithmetic; "40.001" lies
    // above 4000 and is refused as outside the range, not reported as lying between 4000 and 4001.
    if (whole > 40 || position < kLowestFrequency || position > kHighestFrequency ||
        (between && position == kHighestFrequency))
        return {0, Quoted(text) + " lies outside the frequencies from 5 to 40 MHz (positions 500 " +
                       "to 4000)"};
    // "20.055MHz" is refused as lying between 2005 and 2006.
    if (between)
        return {0, Quoted(text) + " lies between the frequency positions " +
                       std::to_string(position) + " (" + Megahertz(position) + ") and " +
                       std::to_string(position + 1) + " (" + Megahertz(position + 1) + ")"};
    return {position, ""};
}

// A number of frequency positions, or the same in megahertz (0.2MHz is 20 positions).
TRead ReadFrequencyStep(const TValueKind& kind, std::string_view text) {
    std::string_view number = Stripped(text);
    const bool withUnit = TakeUnit(number, "MHz");
    const TDecimal d = Decimal(number);
    // With no unit and no separator the text is a count of positions and goes to the plain
    // whole-number check against Low and High.
    if (!withUnit && !d.Separated)
        return ReadWhole(kind, text);
    const int64_t whole = d.Valid ? Digits(d.Whole) : -1;
    bool between = false;
    // Whole parts above 40 MHz become -1 and are refused; "0.2MHz" gives 0 * 100 + 2 * 10 = 20
    // positions.
    const int64_t step = whole >= 0 && whole <= 40 ? Hundredths(d, whole, between) : -1;
    if (between || step < kind.Low || step > kind.High)
        return Refused(kind, text);
    return {step, ""};
}

TRead ReadVoltage(const TValueKind& kind, std::string_view text) {
    std::string_view number = Stripped(text);
    // The unit is optional, so its result is ignored; the refusal below quotes the text as given,
    // not the stripped number.
    TakeUnit(number, "kV");
    const TRead read = ReadWhole(kind, number);
    return read.Error.empty() ? read : Refused(kind, text);
}

// The length of the UTF-8 sequence at the text's start if it is one of the white space
// characters of Unicode (tab to carriage return, the space separators, the line and paragraph
// separators and the next-line character), else 0.
size_t SpaceAt(std::string_view text) {
    // '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
    if (!text.empty() && (text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r')))
        return 1;
    // Each literal is the character's UTF-8 sequence, two or three bytes long; a prefix match
    // returns that byte length.
    for (std::string_view space :
         {"\u0085", "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
          "\u2006", "\u2007", "\u2008", "\u2009", "\u200a", "\u2028", "\u2029", "\u202f", "\u205f",
          "\u3000"})
        if (text.starts_with(space))
            return space.size();
    return 0;
}

size_t SpaceBefore(std::string_view text) {
    for (size_t length = 1; length <= 3 && length <= text.size(); ++length)
        if (SpaceAt(text.substr(text.size() - length)) == length)
            return length;
    return 0;
}

// The name's index in the table of accepted words, compared in any case, white space at either
// end left out.
TRead ReadName(const TValueKind& kind, std::string_view text,
               std::initializer_list<std::initializer_list<const char*>> words) {
    std::string_view word = text;
    while (const size_t n = SpaceAt(word))
        word.remove_prefix(n);
    while (const size_t n = SpaceBefore(word))
        word.remove_suffix(n);
    int64_t index = 0;
    // The value is the index of the group in which a name first matches, so the order of the
    // groups fixes the values 0, 1 and 2 that Low and High allow.
    for (const auto& names : words) {
        for (const char* name : names)
            if (SameWord(word, name))
                return {index, ""};
        ++index;
    }
    return Refused(kind, text);
}

// Index 0 is proton, 1 deuteron and 2 triton, the same order as the names in SpeciesName.
TRead ReadSpecies(const TValueKind& kind, std::string_view text) {
    return ReadName(kind, text,
                    {{"proton", "p", "Protonen"},
                     {"deuteron", "d", "Deuteriumkerne", "Deuteriumkern", "Deuteronen"},
                     {"triton", "t", "Tritiumkerne", "Tritiumkern", "Tritonen"}});
}

// Index 0 is frequency, 1 voltage and 2 speed.
TRead ReadSetting(const TValueKind& kind, std::string_view text) {
    return ReadName(kind, text,
                    {{"frequency", "f", "Frequenz"},
                     {"voltage", "v", "Spannung"},
                     {"speed", "s", "Simulationsgeschwindigkeit", "Geschwindigkeit"}});
}

} // namespace

bool SameWord(std::string_view text, std::string_view word) {
    // Each letter of the word takes either one matching byte of the text or a multi-byte fold of
    // 'k' or 's'; "PROTON" matches "proton".
    for (const char letter : word) {
        if (text.empty())
            return false;
        const char lower = static_cast<char>(letter | 0x20);
        // The two letters outside ASCII that fold to an ASCII one: the Kelvin sign and the long s.
        const std::string_view other = lower == 'k' ? "\u212a" : lower == 's' ? "\u017f" : "";
        if (!other.empty() && text.starts_with(other)) {
            text.remove_prefix(other.size());
            continue;
        }
        const char given = text.front();
        const char folded = static_cast<char>(given | 0x20);
        // A byte equal to the word's letter is accepted as it is, which covers digits; otherwise
        // the text's byte must fold to the same ASCII small letter.
        if (given != letter && !(folded >= 'a' && folded <= 'z' && folded == lower))
            return false;
        text.remove_prefix(1);
    }
    // Text left over means the text is longer than the word, so it does not match.
    return text.empty();
}

TValueKind WholeNumber(int64_t low, int64_t high) {
    // The Accepted text follows the range: WholeNumber(1, 3500) says "a whole number from 1 to
    // 3500".
    return {"a whole number from " + std::to_string(low) + " to " + std::to_string(high), ReadWhole,
            low, high};
}

// ReadFrequency checks the position constants itself and uses the kind only for its refusals; Low
// and High repeat those constants.
const TValueKind kFrequencyValue = {"a frequency position from 500 to 4000 or megahertz from 5 "
                                    "to 40 (2000, 20MHz, 20.5MHz or 20,5MHz)",
                                    ReadFrequency, kLowestFrequency, kHighestFrequency};
const TValueKind kVoltageValue = {"a voltage in whole kV from 10 to 200 (100 or 100kV)",
                                  ReadVoltage, 10, 200};
const TValueKind kVoltageStepValue = {"a step of 1 to 190 kV (10 or 10kV)", ReadVoltage, 1, 190};
const TValueKind kSpeedValue = {"a whole number from 1 to 400", ReadWhole, 1, 400};
const TValueKind kSpeciesValue = {"proton, deuteron or triton (in any case, also p, d, t or "
                                  "Protonen, Deuteriumkerne, Tritiumkerne)",
                                  ReadSpecies, 0, 2};
const TValueKind kSettingValue = {"frequency, voltage or speed (in any case, also Frequenz, "
                                  "Spannung, Geschwindigkeit)",
                                  ReadSetting, 0, 2};

const TValueKind& StepValue(material::TSetting setting) {
    // Function-local statics are built on the first call, and the language makes that
    // initialization happen only once, even across threads.
    static const TValueKind frequency = {
        "a step of 1 to 3500 frequency positions or in megahertz (20, 0.2MHz or 0,2)",
        ReadFrequencyStep, 1, 3500};
    static const TValueKind voltage = {"a step of 1 to 3500 voltage positions (10 or 10kV)",
                                       ReadVoltage, 1, 3500};
    static const TValueKind speed = WholeNumber(1, 3500);
    switch (setting) {
    case material::TSetting::Voltage:
        return voltage;
    case material::TSetting::Speed:
        return speed;
    // Frequency breaks out of the switch to the return below, and so does any value the switch
    // does not list.
    case material::TSetting::Frequency:
        break;
    }
    return frequency;
}

const TValueKind& SettingValue(material::TSetting setting) {
    switch (setting) {
    case material::TSetting::Voltage:
        return kVoltageValue;
    case material::TSetting::Speed:
        return kSpeedValue;
    case material::TSetting::Frequency:
        break;
    }
    return kFrequencyValue;
}

const char* SpeciesName(Species species) {
    static const char* const names[] = {"proton", "deuteron", "triton"};
    // The index is the species' integer value; only 0 to 2 have a name here.
    return names[static_cast<int>(species)];
}

} // namespace velantor::cli
