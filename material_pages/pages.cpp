// The pages' fields, ranges and start values are the simulation window's; the preset asks the
// model for the resonant frequency. A page that scans a setting takes that setting's own field
// out of the command and turns it off.
#include "material_pages/pages.h"

#include "material/worksheet.h"
#include "model/species.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace velantor::material_pages {

namespace {

// Describes the material pages as lists of fields and turns a page's values into the runner's
// arguments, a default file name, a time estimate, a notice and a description. MakePages builds
// the list once, and Pages keeps it. The shared setting fields of a page carry a prefix, which
// Prefix finds again from the field ending in "Species". Values sit in a TValues map by field
// name, with choices as entry indexes and absent names read as 0. Varied names the setting a page
// scans: FieldStates turns that field off, and SettingArguments and SettingSummary leave it out.
// Frequencies go to the runner as positions of 0,01 MHz.
struct TSpeciesEntry {
    Species Value;
    const char* Shown;
    const char* Argument;
    const char* FileWord;
};

// The order here is the species choice's entry order, and SpeciesOf clamps the index to 0..2, so
// the table needs exactly these three rows.
const TSpeciesEntry kSpecies[] = {
    {Species::Proton, "Protonen", "proton", "protonen"},
    {Species::Deuteron, "Deuteriumkerne", "deuteron", "deuteriumkerne"},
    {Species::Triton, "Tritiumkerne", "triton", "tritiumkerne"},
};

// A range's unit: its Step is the runner's position, 0,01 MHz or 1 kV.
const TUnit kMhz{5.0, 40.0, 2, "", " MHz", 0.01};
const TUnit kKv{10, 200, 0, "", " kV", 1};
const TUnit kSpeed{1, 400, 0, "", "", 1};

// A setting a resonance curve can run over. Field is joined to the page's prefix, as in
// "curveVoltage", to name the field Varied turns off.
struct TOver {
    const char* Shown;    ///< in the choice and the file name
    const char* Argument; ///< the runner's --over
    const char* Field;    ///< the setting's own field, after the page's prefix
    TUnit Unit;
};

// The index is the curveOver choice's entry, and OverOf clamps it to 0..2.
const TOver kOver[] = {
    {"Frequenz", "frequency", "Frequency", kMhz},
    {"Spannung", "voltage", "Voltage", kKv},
    {"Simulationsgeschwindigkeit", "speed", "Speed", kSpeed},
};

struct TPicture {
    const char* Shown;
    const char* FileWord;
    const char* Option; ///< of bunch; the transmission curve is a scan
};

// The index is the beamPicture entry. The first row has no Option because Arguments builds the
// transmission curve as a scan and reads Option only for the other pictures.
const TPicture kPictures[] = {
    {"Durchlasskurve", "durchlasskurve", nullptr},
    {"Energiespektrum", "energiespektrum", "--spectrum"},
    {"Längsphasenraum", "phasenraum", "--phase-space"},
    {"Energie entlang der Strecke", "energie-entlang", "--energy-along"},
};

// FilterEnding reads the file ending after "*." in each of these.
const std::vector<std::string> kPlotFilters{"PNG-Bild (*.png)", "SVG-Grafik (*.svg)"};

// Start stays 0, so a choice starts on its first entry.
TField Choice(std::string name, std::string label, std::string accessible, std::string description,
              std::vector<std::string> entries) {
    TField field;
    field.Kind = TFieldKind::Choice;
    field.Name = std::move(name);
    field.Label = std::move(label);
    field.Accessible = std::move(accessible);
    field.Description = std::move(description);
    field.Entries = std::move(entries);
    return field;
}

// Kind keeps its default, Number.
TField Number(std::string name, std::string label, std::string accessible, std::string description,
              TUnit unit, double start) {
    TField field;
    field.Name = std::move(name);
    field.Label = std::move(label);
    field.Accessible = std::move(accessible);
    field.Description = std::move(description);
    field.Unit = std::move(unit);
    field.Start = start;
    return field;
}

// A whole number with arrows of step.
TUnit Whole(double low, double high, double step = 1) {
    // A whole number: no decimals, no prefix and no suffix.
    return {low, high, 0, "", "", step};
}

// A choice's entries as the field shows them, in the table's order.
template <class TEntry, size_t N> std::vector<std::string> ShownOf(const TEntry (&table)[N]) {
    std::vector<std::string> shown;
    for (const TEntry& entry : table)
        shown.push_back(entry.Shown);
    return shown;
}

// All adds voltage, frequency and the preset. The map uses SpeciesAndSpeed because it scans
// voltage and frequency itself.
enum class TFieldSet { All, SpeciesAndSpeed };

// The names become prefix + "Species", "Voltage", "Frequency", "Preset" and "Speed". Prefix
// depends on the Species name, and Change depends on the Preset name.
void AddSettingFields(std::vector<TField>& fields, const std::string& prefix, TFieldSet set) {
    const std::vector<std::string> species = ShownOf(kSpecies);
    fields.push_back(Choice(prefix + "Species", "&Teilchenart:", "Teilchenart",
                            "Protonen, Deuteriumkerne oder Tritiumkerne", species));
    if (set == TFieldSet::All) {
        fields.push_back(Number(
            prefix + "Voltage", "&Spannung:", "Spannung",
            "Scheitelwert der Wechselspannung an den Röhren, 10 bis 200 Kilovolt", kKv, 100));
        fields.push_back(Number(prefix + "Frequency", "&Frequenz:", "Frequenz",
                                "Frequenz des Hochfrequenzgenerators, 5,00 bis 40,00 Megahertz",
                                kMhz, 20.0));
        // The preset has no value, so StartValues skips it. Pressing it reaches Change, which sets
        // voltage and frequency.
        TField preset;
        preset.Kind = TFieldKind::Preset;
        preset.Name = prefix + "Preset";
        preset.Label = "&optimale Frequenz bei 100 kV";
        preset.Accessible = "optimale Frequenz bei 100 Kilovolt";
        preset.Description = "Stellt 100 Kilovolt und die Frequenz ein, bei der die gewählte "
                             "Teilchenart in Resonanz mit den Röhren ist";
        fields.push_back(preset);
    }
    fields.push_back(Number(prefix + "Speed",
                            "Simulations&geschwindigkeit:", "Simulationsgeschwindigkeit",
                            "1 bis 400; sie bestimmt den Zeitschritt der Simulation", kSpeed, 120));
}

struct TRangeLabels {
    std::string From, To, Step;
};

// The rows of from, to and step of a scanned setting, named for a reader as their labels are.
void AddRange(std::vector<TField>& fields, const std::string& prefix, const std::string& label,
              const TUnit& unit, double from, double to, double step, TRangeLabels rows = {}) {
    // Default row labels, used when none are passed. The map's voltage rows bring their own so
    // that their mnemonics differ from the frequency rows' on the same page.
    if (rows.From.empty())
        rows = {label + " &von:", "&bis:", "Schritt&weite:"};
    // Row refers to a string in rows, which lives until this function returns, after the loop.
    const struct {
        const char* Name;
        const std::string& Row;
        std::string Accessible;
        const char* Description;
        double Start;
    } parts[] = {
        {"From", rows.From, label + " von", "der erste Wert der Reihe", from},
        {"To", rows.To, label + " bis", "der letzte Wert der Reihe", to},
        {"Step", rows.Step, label + ", Schrittweite", "der Abstand zweier Werte der Reihe", step},
    };
    for (const auto& part : parts) {
        TField field = Number(prefix + part.Name, part.Row, part.Accessible, part.Description, unit,
                              part.Start);
        field.LabelNamedAsField = true;
        fields.push_back(field);
    }
}

// A whole-number seed from 0 to 4294967295, starting at 1.
TField SeedField(const std::string& name) {
    return Number(name, "Startwert des &Zufalls:", "Startwert des Zufalls",
                  "derselbe Startwert gibt dieselben Pakete und dasselbe Bild",
                  Whole(0, 4294967295.0), 1);
}

std::vector<TPage> MakePages() {
    std::vector<TPage> pages;

    // The range starts on kMhz because curveOver starts on its first entry, Frequenz. Change
    // resets the range whenever curveOver changes.
    TPage curve{TPageKind::Curve, "Resonanzkurve", {}, kPlotFilters};
    const std::vector<std::string> over = ShownOf(kOver);
    curve.Fields.push_back(Choice("curveOver", "Verlauf &über:", "Verlauf über",
                                  "die Einstellung, über der die Endgeschwindigkeit aufgetragen "
                                  "wird",
                                  over));
    AddRange(curve.Fields, "curve", "Bereich", kMhz, kMhz.Low, kMhz.High, kMhz.Step);
    AddSettingFields(curve.Fields, "curve", TFieldSet::All);
    pages.push_back(curve);

    TPage map{TPageKind::Map, "Karte", {}, kPlotFilters};
    // At the start the map has floor(35 / 0.25) + 1 = 141 frequencies and 20 voltages, so 2820
    // runs.
    AddRange(map.Fields, "mapFrequency", "Frequenz", kMhz, 5.0, 40.0, 0.25);
    AddRange(map.Fields, "mapVoltage", "Spannung", kKv, 10, 200, 10,
             {"Spannung v&on:", "b&is:", "Sc&hrittweite:"});
    AddSettingFields(map.Fields, "map", TFieldSet::SpeciesAndSpeed);
    pages.push_back(map);

    TPage gaps{TPageKind::Gaps, "Energiegewinn in den Spalten", {}, kPlotFilters};
    AddSettingFields(gaps.Fields, "gaps", TFieldSet::All);
    pages.push_back(gaps);

    TPage animation{TPageKind::Animation, "Animation", {}, {"GIF-Animation (*.gif)"}};
    animation.Fields.push_back(
        Choice("animationRun", "L&auf:", "Lauf",
               "ein einzelnes Teilchen oder ein fortlaufender Strom von Teilchenpaketen",
               {"einzelnes Teilchen", "Teilchenpakete"}));
    AddSettingFields(animation.Fields, "animation", TFieldSet::All);
    animation.Fields.push_back(Number("animationSteps", "Sc&hritte:", "Schritte",
                                      "so viele Zeitschritte läuft der Strom der Pakete",
                                      Whole(1, 10'000'000, 1000), 20000));
    // Steps per frame, shown as "alle 200 Schritte", with arrows of 10.
    animation.Fields.push_back(Number("animationEvery", "B&ild:", "ein Bild alle",
                                      "Schritte von einem Bild der Animation zum nächsten",
                                      {1, 10'000'000, 0, "alle ", " Schritte", 10}, 200));
    animation.Fields.push_back(SeedField("animationSeed"));
    // The delay is sent to the runner in hundredths of a second, so 0,04 s becomes 4 and 655,35 s
    // is the largest, 65535.
    animation.Fields.push_back(Number("animationDelay", "&Bildabstand:", "Bildabstand",
                                      "Zeit von einem Bild der Animation zum nächsten",
                                      {0.01, 655.35, 2, "", " s", 0.01}, 0.04));
    pages.push_back(animation);

    TPage beam{TPageKind::Beam, "Teilchenpakete", {}, kPlotFilters};
    const std::vector<std::string> pictures = ShownOf(kPictures);
    beam.Fields.push_back(Choice("beamPicture", "B&ild:", "Bild",
                                 "Durchlasskurve über der Frequenz, Energiespektrum am Ende, "
                                 "Längsphasenraum am letzten Spalt oder Energie entlang der "
                                 "Strecke",
                                 pictures));
    // The beam's frequency rows are used only for the transmission curve; FieldStates turns them
    // off for the other pictures.
    AddRange(beam.Fields, "beam", "Frequenz", kMhz, 19.0, 21.0, 0.25);
    AddSettingFields(beam.Fields, "beam", TFieldSet::All);
    beam.Fields.push_back(Number("beamSteps", "Sc&hritte:", "Schritte",
                                 "so viele Zeitschritte läuft jeder Strom der Pakete",
                                 Whole(1, 10'000'000, 10000), 60000));
    beam.Fields.push_back(SeedField("beamSeed"));
    pages.push_back(beam);

    TPage worksheet{TPageKind::Worksheet,
                    "Arbeitsblatt",
                    {},
                    {"PDF-Dokument (*.pdf)", "OpenDocument-Text (*.odt)"}};
    AddSettingFields(worksheet.Fields, "worksheet", TFieldSet::All);
    // With Low 0, FieldText shows the value 0 as SpecialText "keine", and with groups above 0
    // FieldStates turns off voltage, frequency and the preset.
    TField groups = Number("worksheetGroups", "Gru&ppen:", "Gruppen",
                           "eine Aufgabenseite je Gruppe, jede mit eigener Spannung und Frequenz; "
                           "keine: eine Seite mit den Einstellungen oben",
                           Whole(0, material::kMaxGroups), 0);
    groups.SpecialText = "keine";
    worksheet.Fields.push_back(groups);
    pages.push_back(worksheet);
    return pages;
}

// The page's prefix of its shared fields: "curve" of "curveSpecies".
std::string Prefix(const TPage& page) {
    // The first name longer than "Species" that ends in it gives the prefix. A field named just
    // "Species" would not count, and a page without such a field gets an empty prefix.
    for (const TField& field : page.Fields) {
        const std::string& name = field.Name;
        if (name.size() > 7 && name.compare(name.size() - 7, 7, "Species") == 0)
            return name.substr(0, name.size() - 7);
    }
    return {};
}

double Value(const TValues& values, const std::string& name) {
    const auto at = values.find(name);
    // An absent name reads as 0, which for a choice means its first entry.
    return at == values.end() ? 0 : at->second;
}

int64_t WholeValue(const TValues& values, const std::string& name) {
    return std::llround(Value(values, name));
}

std::string Text(int64_t number) {
    return std::to_string(number);
}

bool Has(const TPage& page, const std::string& name) {
    return std::any_of(page.Fields.begin(), page.Fields.end(),
                       [&](const TField& field) { return field.Name == name; });
}

// The clamp keeps any stored index inside kOver.
const TOver& OverOf(const TValues& values) {
    return kOver[std::clamp<int64_t>(WholeValue(values, "curveOver"), 0, 2)];
}

const TSpeciesEntry& SpeciesOf(const TPage& page, const TValues& values) {
    return kSpecies[std::clamp<int64_t>(WholeValue(values, Prefix(page) + "Species"), 0, 2)];
}

bool Bunches(const TValues& values) {
    // Entry 1 of animationRun is "Teilchenpakete"; any other value counts as a single particle.
    return WholeValue(values, "animationRun") == 1;
}

int PictureOf(const TValues& values) {
    return static_cast<int>(std::clamp<int64_t>(WholeValue(values, "beamPicture"), 0, 3));
}

bool Transmission(const TValues& values) {
    return PictureOf(values) == 0;
}

// The field of the setting that the page scans, off and not in the command; empty if none.
std::string Varied(const TPage& page, const TValues& values) {
    // On the curve page the scanned setting's own field, such as "curveVoltage"; on the beam page
    // the frequency, and only for the transmission curve.
    if (page.Kind == TPageKind::Curve)
        return "curve" + std::string(OverOf(values).Field);
    if (page.Kind == TPageKind::Beam && Transmission(values))
        return "beamFrequency";
    return {};
}

bool Fixed(const TPage& page, const TValues& values, const std::string& name) {
    // A field counts only if the page has it and does not scan it, so pages without voltage or
    // frequency send neither.
    return Has(page, name) && name != Varied(page, values);
}

// The scanned ranges of the page by their prefix, with their unit; empty where the page has none.
std::vector<std::pair<std::string, TUnit>> Ranges(const TPage& page, const TValues& values) {
    // The prefixes of the From, To and Step rows. The curve's unit follows the setting chosen in
    // curveOver.
    switch (page.Kind) {
    case TPageKind::Curve:
        return {{"curve", OverOf(values).Unit}};
    case TPageKind::Map:
        return {{"mapFrequency", kMhz}, {"mapVoltage", kKv}};
    case TPageKind::Beam:
        return {{"beam", kMhz}};
    default:
        return {};
    }
}

int64_t Position(const TValues& values, const std::string& name, const TUnit& unit) {
    // Divides by the unit's step and rounds: 20,40 MHz / 0,01 gives 2040, and kilovolts with step
    // 1 stay as they are.
    return std::lround(Value(values, name) / unit.Step);
}

std::vector<std::string> RangeArguments(const TValues& values, const std::string& prefix,
                                        const TUnit& unit, const std::string& options) {
    // options is put after "--", so the map's "voltage-" gives --voltage-from, --voltage-to and
    // --voltage-step.
    return {"--" + options + "from", Text(Position(values, prefix + "From", unit)),
            "--" + options + "to",   Text(Position(values, prefix + "To", unit)),
            "--" + options + "step", Text(Position(values, prefix + "Step", unit))};
}

// The positions from, from + step, ... up to to: 1 when the step is larger than the range.
int64_t RangeCount(const TValues& values, const std::string& prefix) {
    const double span = Value(values, prefix + "To") - Value(values, prefix + "From");
    const double step = Value(values, prefix + "Step");
    if (span < 0 || step <= 0)
        return 0;
    // The 1e-9 guards against a quotient such as 34.999999 losing a point. Example: 5 to 40 in
    // steps of 0,25 gives 141. A step larger than the span gives 1, and a negative span or a step
    // of 0 or less gives 0.
    return static_cast<int64_t>(std::floor(span / step + 1e-9)) + 1;
}

/// A single run at speed 120 takes about a millisecond of one core, a smaller speed takes more
/// steps, and a scan shares its runs among the cores.
double ScanSeconds(int64_t runs, double speed, int cores) {
    // Example: 141 runs at speed 120 on 4 cores take 141 * 1.2e-3 / 4 ≈ 0.04 s; speeds below 1
    // count as 1 and cores below 1 as 1.
    constexpr double kRunSeconds = 1.2e-3;
    return static_cast<double>(runs) * kRunSeconds * 120.0 / std::max(1.0, speed) /
           std::max(1, cores);
}

/// The same for bunch runs of steps steps in all, on cores processes at a time.
double BunchSeconds(int64_t steps, int cores = 1) {
    // Example: 60000 steps on one core give 0.72 s.
    constexpr double kStepSeconds = 1.2e-5;
    return static_cast<double>(steps) * kStepSeconds / std::max(1, cores);
}

std::vector<std::string> SettingArguments(const TPage& page, const TValues& values) {
    const std::string prefix = Prefix(page);
    // The species is always sent. Voltage, frequency and speed are sent only when the page has
    // them and does not scan them, as name and value pairs.
    std::vector<std::string> arguments{"--species", SpeciesOf(page, values).Argument};
    if (Fixed(page, values, prefix + "Voltage"))
        arguments.insert(arguments.end(),
                         {"--voltage", Text(WholeValue(values, prefix + "Voltage"))});
    if (Fixed(page, values, prefix + "Frequency"))
        arguments.insert(arguments.end(),
                         {"--frequency", Text(Position(values, prefix + "Frequency", kMhz))});
    if (Fixed(page, values, prefix + "Speed"))
        arguments.insert(arguments.end(), {"--speed", Text(WholeValue(values, prefix + "Speed"))});
    return arguments;
}

// "Protonen, 100 kV, 20,00 MHz, Simulationsgeschwindigkeit 120", of the fields present and not
// varied.
std::string SettingSummary(const TPage& page, const TValues& values, char separator) {
    const std::string prefix = Prefix(page);
    // Voltage and frequency are shown as their fields show them, through FieldText.
    std::string summary = SpeciesOf(page, values).Shown;
    for (const char* setting : {"Voltage", "Frequency"})
        if (Fixed(page, values, prefix + setting))
            summary += ", " + FieldText(page, values, prefix + setting, separator);
    if (Fixed(page, values, prefix + "Speed"))
        summary += ", Simulationsgeschwindigkeit " + Text(WholeValue(values, prefix + "Speed"));
    return summary;
}

std::string StepNotice(const TPage& page, const TValues& values, const std::string& prefix,
                       char separator) {
    // A notice appears only when the step is larger than a positive span; then RangeCount gives 1.
    // A step equal to the span still gives two values, so it gets no notice.
    const double span = Value(values, prefix + "To") - Value(values, prefix + "From");
    if (span <= 0 || Value(values, prefix + "Step") <= span + 1e-9)
        return {};
    const std::string from = FieldText(page, values, prefix + "From", separator);
    return "Die Schrittweite " + FieldText(page, values, prefix + "Step", separator) +
           " ist größer als der Bereich von " + from + " bis " +
           FieldText(page, values, prefix + "To", separator) + "; es wird nur der Wert " + from +
           " gerechnet.";
}

// Joins argument lists; Arguments builds every command with it.
std::vector<std::string> operator+(std::vector<std::string> first,
                                   const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

const std::vector<TPage>& Pages() {
    // Built on the first call and shared afterwards; every TPage reference handed out points into
    // this vector.
    static const std::vector<TPage> pages = MakePages();
    return pages;
}

const TPage& PageOf(TPageKind kind) {
    for (const TPage& page : Pages())
        if (page.Kind == kind)
            return page;
    // Every kind MakePages builds is found; any other kind throws.
    throw std::logic_error("no such page");
}

std::string FilterEnding(const std::string& filter) {
    const auto at = filter.rfind("*.");
    // The ending runs from after "*." to just before the last character, so "PNG-Bild (*.png)"
    // gives "png". The filter must end with ")".
    return at == std::string::npos ? std::string() : filter.substr(at + 2, filter.size() - at - 3);
}

TValues StartValues(const TPage& page) {
    TValues values;
    // Presets hold no value, so they get no entry.
    for (const TField& field : page.Fields)
        if (field.Kind != TFieldKind::Preset)
            values[field.Name] = field.Start;
    return values;
}

std::vector<TFieldState> FieldStates(const TPage& page, const TValues& values) {
    std::vector<TFieldState> states;
    const std::string varied = Varied(page, values);
    const auto ranges = Ranges(page, values);
    // Read for every page, but used only on the worksheet.
    const bool groups = WholeValue(values, "worksheetGroups") > 0;
    for (const TField& field : page.Fields) {
        // Every field starts enabled with its own unit, except the scanned one, which is turned
        // off.
        TFieldState state{field.Name != varied, field.Unit};
        for (const auto& [prefix, unit] : ranges) {
            // From takes the whole range. To cannot go below the current From. Step runs from one
            // step to the full span: for kMhz, 0,01 to 35,00 MHz.
            if (field.Name == prefix + "From")
                state.Unit = unit;
            else if (field.Name == prefix + "To")
                state.Unit = {Value(values, prefix + "From"),
                              unit.High,
                              unit.Decimals,
                              "",
                              unit.Suffix,
                              unit.Step};
            else if (field.Name == prefix + "Step")
                state.Unit = {unit.Step, unit.High - unit.Low, unit.Decimals,
                              "",        unit.Suffix,          unit.Step};
            else
                continue;
            // The beam's range rows are on only for the transmission curve.
            if (page.Kind == TPageKind::Beam)
                state.Enabled = Transmission(values);
        }
        // Steps, frame interval and seed matter only to a bunch run.
        if (page.Kind == TPageKind::Animation &&
            (field.Name == "animationSteps" || field.Name == "animationEvery" ||
             field.Name == "animationSeed"))
            state.Enabled = Bunches(values);
        // With groups, voltage and frequency are left out of the command, so their fields and the
        // preset are turned off.
        if (page.Kind == TPageKind::Worksheet && groups &&
            (field.Name == "worksheetVoltage" || field.Name == "worksheetFrequency" ||
             field.Name == "worksheetPreset"))
            state.Enabled = false;
        states.push_back(state);
    }
    return states;
}

void Change(const TPage& page, const std::string& name, TValues& values) {
    const std::string prefix = Prefix(page);
    // A new curveOver puts the range on the new setting's full span and smallest step, so voltage
    // runs 10 to 200 kV in steps of 1.
    if (name == "curveOver") {
        const TUnit& unit = OverOf(values).Unit;
        values["curveFrom"] = unit.Low;
        values["curveTo"] = unit.High;
        values["curveStep"] = unit.Step;
    } else if (name == prefix + "Preset") {
        // The preset returns runner positions, so the frequency is divided by 100 to give MHz.
        const TPresetPositions preset = OptimalPreset(SpeciesOf(page, values).Value);
        values[prefix + "Voltage"] = preset.Voltage;
        values[prefix + "Frequency"] = preset.Frequency / 100.0;
    }
}

std::vector<std::string> Arguments(const TPage& page, const TValues& values,
                                   const std::string& output) {
    const std::vector<std::string> settings = SettingArguments(page, values);
    const std::vector<std::string> plot{"--plot", output};
    switch (page.Kind) {
    case TPageKind::Curve:
        return std::vector<std::string>{"scan", "--over", OverOf(values).Argument} +
               RangeArguments(values, "curve", OverOf(values).Unit, "") + settings + plot;
    case TPageKind::Map:
        return std::vector<std::string>{"scan", "--map"} +
               RangeArguments(values, "mapFrequency", kMhz, "") +
               RangeArguments(values, "mapVoltage", kKv, "voltage-") + settings + plot;
    case TPageKind::Gaps:
        return std::vector<std::string>{"single", "--gaps"} + settings + plot;
    case TPageKind::Animation: {
        // One particle or a stream of bunches; only the bunch command gets steps, frame interval
        // and seed.
        std::vector<std::string> arguments{Bunches(values) ? "bunch" : "single"};
        if (Bunches(values))
            arguments = arguments + std::vector<std::string>{
                                        "--steps", Text(WholeValue(values, "animationSteps")),
                                        "--every", Text(WholeValue(values, "animationEvery")),
                                        "--seed",  Text(WholeValue(values, "animationSeed"))};
        return arguments + settings +
               std::vector<std::string>{"--gif", output, "--delay",
                                        Text(std::lround(Value(values, "animationDelay") * 100))};
    }
    case TPageKind::Beam: {
        const std::vector<std::string> run{"--steps", Text(WholeValue(values, "beamSteps")),
                                           "--seed", Text(WholeValue(values, "beamSeed"))};
        if (Transmission(values))
            return std::vector<std::string>{"scan", "--bunch", "--over", "frequency"} +
                   RangeArguments(values, "beam", kMhz, "") + run + settings + plot;
        return std::vector<std::string>{"bunch"} + run + settings +
               std::vector<std::string>{kPictures[PictureOf(values)].Option, output};
    }
    case TPageKind::Worksheet: {
        const int64_t groups = WholeValue(values, "worksheetGroups");
        std::vector<std::string> arguments{"worksheet"};
        // With groups each group's page has a voltage and frequency of its own.
        for (size_t i = 0; i < settings.size(); i += 2)
            if (groups == 0 || (settings[i] != "--voltage" && settings[i] != "--frequency"))
                arguments = arguments + std::vector<std::string>{settings[i], settings[i + 1]};
        if (groups > 0)
            arguments = arguments + std::vector<std::string>{"--groups", Text(groups)};
        return arguments + std::vector<std::string>{"--out", output};
    }
    }
    return {};
}

std::string DefaultFileName(const TPage& page, const TValues& values) {
    const std::string species = SpeciesOf(page, values).FileWord;
    switch (page.Kind) {
    case TPageKind::Curve: {
        std::string over = OverOf(values).Shown;
        // Lowercases the shown word for the file name: "Frequenz" gives
        // "resonanzkurve-frequenz-protonen.png".
        for (char& c : over)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return "resonanzkurve-" + over + "-" + species + ".png";
    }
    case TPageKind::Map:
        return "karte-" + species + ".png";
    case TPageKind::Gaps:
        return "energiegewinn-" + species + ".png";
    case TPageKind::Animation:
        return std::string("animation-") + (Bunches(values) ? "teilchenpakete" : "teilchen") + "-" +
               species + ".gif";
    case TPageKind::Beam:
        return std::string(kPictures[PictureOf(values)].FileWord) + "-" + species + ".png";
    case TPageKind::Worksheet: {
        const int64_t groups = WholeValue(values, "worksheetGroups");
        // With groups the name counts the groups instead of naming the species.
        return groups > 0 ? "arbeitsblatt-" + Text(groups) + "-gruppen.pdf"
                          : "arbeitsblatt-" + species + ".pdf";
    }
    }
    return {};
}

double Seconds(const TPage& page, const TValues& values, int cores) {
    switch (page.Kind) {
    case TPageKind::Curve: {
        // When the curve runs over speed, the middle of the speed range stands for every run's
        // speed.
        const double speed = Varied(page, values) == "curveSpeed"
                                 ? (Value(values, "curveFrom") + Value(values, "curveTo")) / 2
                                 : Value(values, "curveSpeed");
        return ScanSeconds(RangeCount(values, "curve"), speed, cores);
    }
    case TPageKind::Map:
        // The map runs every frequency at every voltage, so the counts multiply.
        return ScanSeconds(RangeCount(values, "mapFrequency") * RangeCount(values, "mapVoltage"),
                           Value(values, "mapSpeed"), cores);
    case TPageKind::Animation: {
        // Drawing and encoding a frame costs about as much as three hundred steps.
        const int64_t steps = WholeValue(values, "animationSteps");
        // A single particle counts as 0 s. For bunches, each frame adds 300 steps: 20000 steps
        // with a frame every 200 give 100 frames, so 50000 steps, about 0.6 s.
        return Bunches(values)
                   ? BunchSeconds(
                         steps +
                         300 * (steps / std::max<int64_t>(1, WholeValue(values, "animationEvery"))))
                   : 0;
    }
    case TPageKind::Beam:
        // One bunch run, counted on a single core.
        if (!Transmission(values))
            return BunchSeconds(WholeValue(values, "beamSteps"));
        // The transmission curve runs every frequency for the full steps, spread over the cores.
        return BunchSeconds(RangeCount(values, "beam") * WholeValue(values, "beamSteps"), cores);
    default:
        return 0;
    }
}

std::string Notice(const TPage& page, const TValues& values, char separator) {
    // Pictures other than the transmission curve scan nothing, so their range rows cannot cause a
    // notice.
    if (page.Kind == TPageKind::Beam && !Transmission(values))
        return {};
    for (const auto& range : Ranges(page, values))
        if (std::string notice = StepNotice(page, values, range.first, separator); !notice.empty())
            return notice;
    return {};
}

std::string WrongValue(const TPage& page, const TValues& values, char separator) {
    const std::vector<TFieldState> states = FieldStates(page, values);
    for (size_t i = 0; i < page.Fields.size(); ++i) {
        const TField& field = page.Fields[i];
        // Only enabled numbers are checked, each against its current unit, so a To below From is
        // refused while a turned-off field is not.
        if (field.Kind == TFieldKind::Number && states[i].Enabled &&
            !InRange(states[i].Unit, Value(values, field.Name)))
            return field.Accessible + ": bitte einen Wert von " +
                   RangeText(states[i].Unit, separator) + " eingeben.";
    }
    return {};
}

std::string FieldText(const TPage& page, const TValues& values, const std::string& name,
                      char separator) {
    const std::vector<TFieldState> states = FieldStates(page, values);
    for (size_t i = 0; i < page.Fields.size(); ++i) {
        const TField& field = page.Fields[i];
        if (field.Name != name)
            continue;
        const double value = Value(values, name);
        if (field.Kind == TFieldKind::Choice)
            return field.Entries.at(static_cast<size_t>(
                std::clamp<int64_t>(std::llround(value), 0, field.Entries.size() - 1)));
        // The special text shows only when the value is exactly the current lower bound.
        if (!field.SpecialText.empty() && value == states[i].Unit.Low)
            return field.SpecialText;
        return NumberText(states[i].Unit, value, separator);
    }
    return {};
}

std::string ResultDescription(const TPage& page, const TValues& values, char separator) {
    const auto text = [&](const std::string& name) {
        return FieldText(page, values, name, separator);
    };
    // The summary leaves out the scanned setting, whose range the description already gives.
    const std::string summary = SettingSummary(page, values, separator);
    switch (page.Kind) {
    case TPageKind::Curve:
        return "Resonanzkurve: die Endgeschwindigkeit über " + text("curveOver") + " von " +
               text("curveFrom") + " bis " + text("curveTo") + "; " + summary;
    case TPageKind::Map:
        return "Karte: die Endgeschwindigkeit über Spannung von " + text("mapVoltageFrom") +
               " bis " + text("mapVoltageTo") + " und Frequenz von " + text("mapFrequencyFrom") +
               " bis " + text("mapFrequencyTo") + "; " + summary;
    case TPageKind::Gaps:
        return "Energiegewinn und Phase zum Scheitel bei jedem Spaltdurchgang eines Teilchens; " +
               summary;
    case TPageKind::Animation:
        return "Animation, " + text("animationRun") +
               ": die Röhren mit den Teilchen über der Spannungskurve; " + summary;
    case TPageKind::Beam:
        return "Teilchenpakete, " + text("beamPicture") + " nach " +
               Text(WholeValue(values, "beamSteps")) + " Schritten; " + summary;
    case TPageKind::Worksheet:
        return "Arbeitsblatt mit Lösungen, Seite für Seite; " + summary;
    }
    return {};
}

} // namespace velantor::material_pages
