// The command line on CLI11: one subcommand per command, each option added with the kind of value
// it takes; the checks across options follow the parse. Every refusal is one line, which the
// caller prints on stderr with exit status 2.
//
// To add a command: a function like AddSingle that calls app.add_subcommand and adds its options
// with AddValue, AddFile or add_flag, a TCommand for it, and a case in ParseArguments. To add an
// option: one AddValue (a TValueKind from values.h and where it is stored) or add_flag line in the
// command's function; its help comes with it.
#include "options.h"

#include "values.h"

#include "tools/material/file_output.h"

#include "model/texts.h"

#include <CLI/CLI.hpp>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryFile>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#ifndef VELANTOR_VERSION
// The text that --version prints when the build defines no version.
#define VELANTOR_VERSION "unknown"
#endif

namespace velantor::cli {

namespace {

// Upper bound for --max-steps, --steps and both --every options, and the number quoted when
// --steps is missing.
constexpr int64_t kMaxCount = 1'000'000'000'000;

const char* const kDescription =
    "Runs the drift-tube accelerator model without a window: one particle, scans over the "
    "settings, and the bunch stream, as text or CSV, with frames, animations and plots.";

// The footer of the top-level help; each command sets its own footer in its Add function.
const char* const kFooter =
    R"(Settings are the window's scroll bar positions: the voltage in kV (100 or 100kV), the
frequency as a position (2000) or in megahertz as the window shows it (20MHz, 20.5MHz, 20,00),
the simulation speed 1 to 400. Names may be written in any case and in the window's words
(Protonen, Deuteriumkerne, Tritiumkerne).

Text output uses the window's units and the locale's decimal separator. CSV columns are in the
units their headers name; in a locale with a decimal comma the fields are separated by a
semicolon, otherwise by a comma (--csv-separator overrides), and only a field holding the
separator, a quote or a line break is quoted. run_time and vx are model values with a point.

Progress: --progress auto (default) redraws a line on a terminal's stderr; lines writes
"progress DONE TOTAL UNIT" lines to stderr for a program that reads them; none writes nothing.
Exit status: 0 done; 1 a frame, the animation or the plot could not be written (no partial file
is left); 2 a bad command line (one line on stderr, nothing on stdout).

velantor-cli help COMMAND shows the options of single, scan or bunch.)";

// Words joined into lines of at most `width` characters.
std::string Wrapped(const std::string& text, size_t width) {
    // Greedy wrapping: words are split at single spaces and a word that would push the line past
    // `width` starts a new one. A word longer than `width` stands alone on a line, and line breaks
    // inside the text are not treated specially. Example with width 10: "one two three" gives "one
    // two" (7 characters), and adding " three" would make 13, so the result is "one two\nthree".
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        // find gives npos after the last space, which the min turns into the end of the text.
        const size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // After the last word start passes the end of the text, which ends the loop.
        start = end + 1;
    }
    return out + line;
}

// CLI11's layout, with the descriptions wrapped to the width of the usage text.
class TWrappingFormatter : public CLI::Formatter {
public:
    // Descriptions are wrapped to kWidth minus the option column, 100 - 26 = 74 characters with
    // the column width set in the constructor.
    static constexpr size_t kWidth = 100;
    std::string make_option_desc(const CLI::Option* option) const override {
        return Wrapped(CLI::Formatter::make_option_desc(option), kWidth - get_column_width());
    }
    // The usage line first, then what the command does.
    std::string make_description(const CLI::App*) const override { return ""; }
    // The description is printed here under the usage line, which is why make_description returns
    // nothing: otherwise it would appear twice.
    std::string make_usage(const CLI::App* app, std::string name) const override {
        return CLI::Formatter::make_usage(app, std::move(name)) + "\n" +
               Wrapped(app->get_description(), kWidth) + "\n";
    }
};

// A refusal found after CLI11's parse, reported like CLI11's own.
struct TRefusal {
    // The text that Parse prints after "velantor-cli: " as the single line on stderr.
    std::string Message;
};

// Owns the CLI11 application and the TOptions that the option callbacks write into. The callbacks
// capture `this` and references into Options, so the object must stay in place from construction
// through Parse, as the local in ParseArguments does.
class TCommandLine {
public:
    TCommandLine();
    TParseResult Parse(const std::vector<std::string>& args);

private:
    CLI::Option* AddValue(CLI::App& command, const std::string& name, const char* meta,
                          const TValueKind& kind, std::function<void(int64_t)> store,
                          const std::string& help);
    CLI::Option* AddFile(CLI::App& command, const std::string& name, const char* meta,
                         std::string& target, std::string (*check)(const std::string&),
                         const std::string& accepted, const std::string& help);
    void AddSettings(CLI::App& command, bool withMaxSteps);
    void AddFrames(CLI::App& command);
    void AddOutput(CLI::App& command);
    void AddProgress(CLI::App& command);
    void AddSingle();
    void AddScan();
    void AddBunch();

    bool Given(const CLI::App& command, const std::string& name) const;
    void CheckSingle();
    void CheckScan();
    void CheckBunch();
    std::string UnknownWord(const std::string& word, const CLI::App* command) const;
    std::string HelpText(const std::string& topic) const;
    std::string Refusal(const CLI::ParseError& error) const;

    CLI::App App{kDescription, "velantor-cli"};
    CLI::App* Single = nullptr;
    CLI::App* Scan = nullptr;
    CLI::App* Bunch = nullptr;
    CLI::App* Help = nullptr;
    std::string HelpTopic;
    // Kept as text and read in CheckScan with the kind of the setting that --over names.
    std::string From, To; // scan: read by the setting --over names, wherever that stands
    TOptions Options;
    // Filled by AddValue, AddFile and AddScan; Refusal looks an option up here when its value is
    // missing.
    std::map<std::string, std::string> Accepted; // what each option with a value takes
};

// CLI11 messages can span several lines, while every refusal must be one line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

// The comparison ignores case, and the name must be longer than the tail, so a bare ".gif" is
// refused.
bool EndsWith(const std::string& text, const char* tail) {
    return QString::fromStdString(text).endsWith(QLatin1String(tail), Qt::CaseInsensitive) &&
           text.size() > std::char_traits<char>::length(tail);
}

// An existing folder that a file can be created in, tried with a temporary file.
std::string CheckFolder(const std::string& text) {
    // An empty name is refused here before any file test.
    const QFileInfo folder(QString::fromStdString(text));
    if (text.empty() || !folder.exists())
        return "takes an existing folder to write to; there is no folder '" + text + "'";
    if (!folder.isDir())
        return "takes an existing folder to write to; '" + text + "' is a file";
    // The probe is removed again when the QTemporaryFile goes out of scope; only a successful open
    // proves that files can be created in the folder.
    QTemporaryFile probe(QDir(folder.filePath()).filePath(QStringLiteral(".velantor-XXXXXX")));
    if (!probe.open())
        return "the folder '" + text + "' exists but cannot be written to";
    // An empty string tells the CLI11 validator that the text is accepted.
    return "";
}

std::string CheckGifName(const std::string& text) {
    if (EndsWith(text, ".gif"))
        return "";
    return "writes an animated GIF: a file name ending in .gif, not '" + text + "'";
}

std::string CheckPlotName(const std::string& text) {
    if (EndsWith(text, ".png") || EndsWith(text, ".svg"))
        return "";
    return "writes a PNG or an SVG picture: a file name ending in .png or .svg, not '" + text + "'";
}

material::TProgressMode ProgressMode(int64_t index) {
    return static_cast<material::TProgressMode>(index);
}

// Compares the text against each word without regard to case and returns that word's index;
// anything else is refused with the kind's accepted text.
TRead ReadProgress(const TValueKind& kind, std::string_view text) {
    for (int64_t k = 0; const char* name : {"auto", "lines", "none"}) {
        if (QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                .compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return {k, ""};
        ++k;
    }
    return {0, kind.Accepted + ", not '" + std::string(text) + "'"};
}

const TValueKind kProgressValue = {"auto, lines or none", ReadProgress, 0, 2};

// Accepts the word tab, a literal backslash-t, or one of the four characters itself; the value is
// the character's code.
TRead ReadSeparator(const TValueKind& kind, std::string_view text) {
    if (text == "tab" || text == "\\t")
        return {'\t', ""};
    if (text.size() == 1 && std::string_view(",;|\t").find(text[0]) != std::string_view::npos)
        return {text[0], ""};
    return {0, kind.Accepted + ", not '" + std::string(text) + "'"};
}

const TValueKind kSeparatorValue = {"one of , ; | or tab", ReadSeparator, 0, 0};

TCommandLine::TCommandLine() {
    // The default has to be set before the parse, because a given --csv-separator overwrites it.
    // It is a semicolon when the decimal separator, set by main before parsing, is a comma, so
    // that the fields' decimal commas do not clash with the CSV separator.
    Options.CsvSeparator = DecimalSeparator == "," ? ';' : ',';
    App.footer(kFooter);
    App.set_version_flag("--version", std::string("velantor-cli ") + VELANTOR_VERSION,
                         "Print the version and exit");
    // Zero subcommands are allowed so that --help and --version work alone; Parse refuses a
    // missing command in its own words.
    App.require_subcommand(0, 1);
    App.allow_extras(); // unknown words are refused below, in the runner's words
    // An option given twice keeps its last value.
    App.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    App.formatter(std::make_shared<TWrappingFormatter>());
    App.get_formatter()->column_width(26);
    // Lets --progress also stand before the command; each command adds its own through AddOutput.
    AddProgress(App);
    AddSingle();
    AddScan();
    AddBunch();
    Help = App.add_subcommand("help", "Print the help of velantor-cli or of one command");
    Help->add_option("command", HelpTopic, "single, scan or bunch");
}

// The option's text is checked by the kind's reader before `store` gets the value it reads.
CLI::Option* TCommandLine::AddValue(CLI::App& command, const std::string& name, const char* meta,
                                    const TValueKind& kind, std::function<void(int64_t)> store,
                                    const std::string& help) {
    // The validator reads the text first, and CLI11 reports a non-empty error; only accepted text
    // reaches the callback, which reads it again and stores the value.
    Accepted[name] = kind.Accepted;
    return command
        .add_option_function<std::string>(
            name, [kind, store](const std::string& text) { store(Read(kind, text).Value); }, help)
        ->check(CLI::Validator([kind](std::string& text) { return Read(kind, text).Error; }, ""))
        ->type_name(meta);
}

CLI::Option* TCommandLine::AddFile(CLI::App& command, const std::string& name, const char* meta,
                                   std::string& target, std::string (*check)(const std::string&),
                                   const std::string& accepted, const std::string& help) {
    // The text is stored unchanged in `target` once `check` returns an empty string.
    Accepted[name] = accepted;
    return command.add_option(name, target, help)
        ->check(CLI::Validator([check](std::string& text) { return check(text); }, ""))
        ->type_name(meta);
}

void TCommandLine::AddProgress(CLI::App& command) {
    AddValue(
        command, "--progress", "MODE", kProgressValue,
        [this](int64_t v) { Options.Run.Progress = ProgressMode(v); },
        "How long work shows its progress on stderr: auto (a line on a terminal, the default), "
        "lines (\"progress DONE TOTAL UNIT\", at most ten a second and at the end) or none");
}

void TCommandLine::AddSettings(CLI::App& command, bool withMaxSteps) {
    // The lambdas hold references into Options, which live as long as this object.
    material::TRunSettings& run = Options.Run;
    AddValue(
        command, "--species", "S", kSpeciesValue,
        [&run](int64_t v) { run.SpeciesChoice = static_cast<Species>(v); },
        "proton, deuteron or triton, in any case or in the window's words (default proton)");
    AddValue(
        command, "--voltage", "P", kVoltageValue,
        [&run](int64_t v) { run.Voltage = static_cast<int>(v); },
        "Voltage position 10 to 200, the kV shown; 100 or 100kV (default 100)");
    AddValue(
        command, "--frequency", "P", kFrequencyValue,
        [&run](int64_t v) { run.Frequency = static_cast<int>(v); },
        "Frequency position 500 to 4000 (2000), or megahertz as shown (20MHz, 20.5MHz, 20,00; "
        "default 2000, 20,00 MHz)");
    AddValue(
        command, "--speed", "P", kSpeedValue,
        [&run](int64_t v) { run.Speed = static_cast<int>(v); },
        "Simulation speed position 1 to 400 (default 120)");
    // The bunch command passes false: its length is set by --steps instead.
    if (withMaxSteps)
        AddValue(
            command, "--max-steps", "N", WholeNumber(1, kMaxCount),
            [&run](int64_t v) { run.MaxSteps = v; },
            "Stop a run after N steps (default 1000000000; the longest run measured, at speed 1, "
            "takes about 32 million)");
}

void TCommandLine::AddFrames(CLI::App& command) {
    AddFile(command, "--frames", "DIR", Options.Frames.Folder, CheckFolder,
            "an existing folder to write to",
            "After every --every steps and after the last step, write the view and the voltage "
            "trace as the window shows them to DIR/view-000123.png and DIR/trace-000123.png (the "
            "step, at least six digits); without a display on the offscreen platform");
    AddFile(command, "--gif", "FILE", Options.Frames.GifFile, CheckGifName,
            "a file name ending in .gif",
            "The same frames as one animated GIF, the view above the trace on the window's "
            "colour; it loops, the last frame stays 3 s. The file appears only when complete");
    // Parse refuses --delay when no --gif is given, whichever command it is given to.
    AddValue(
        command, "--delay", "CS", WholeNumber(1, 65535),
        [this](int64_t v) { Options.Frames.DelayCs = static_cast<int>(v); },
        "With --gif: hundredths of a second from one frame to the next (default 4)");
}

void TCommandLine::AddOutput(CLI::App& command) {
    AddValue(
        command, "--csv-separator", "SEP", kSeparatorValue,
        [this](int64_t v) { Options.CsvSeparator = static_cast<char>(v); },
        "Between CSV fields: , ; | or tab (default ; in a locale with a decimal comma, else ,)");
    AddProgress(command);
}

void TCommandLine::AddSingle() {
    Single = App.add_subcommand(
        "single", "One particle from the entrance to the far end: final speed, time, outcome");
    Single->footer(
        R"(Prints the final speed in 10^6 m/s (blank when the particle does not pass the end), the
acceleration time in microseconds, the number of steps and the outcome: end, backwards (left
through the entrance) or stopped (after --max-steps steps; the default lies far above any run
measured and is there for a run that cannot end, such as a particle at rest between two gaps).
--csv: a header and one row: species,voltage,frequency,speed,final_speed,flight_time,steps,
outcome,vx,run_time (vx in model m/s, run_time in model seconds).
--gaps: one row per gap crossing: the gap, the time at the first step inside it in microseconds
of the real machine (as the acceleration time), the phase of the gap voltage to its accelerating
crest in degrees (negative before the crest), and the kinetic energy gained across the gap in keV
of the real machine; with --csv a second table after an empty line, its run_time in model s.)");
    AddSettings(*Single, true);
    Single->add_flag("--csv", Options.Csv, "A CSV header and row instead of the labelled text");
    Single->add_flag("--gaps", Options.Gaps, "Also one row per gap crossing");
    AddFile(*Single, "--plot", "FILE", Options.PlotFile, CheckPlotName,
            "a file name ending in .png or .svg",
            "With --gaps: also draw the energy gain (bars) and the phase to the crest (points) "
            "per gap crossing, PNG or SVG by the name's ending");
    AddFrames(*Single);
    // CheckSingle refuses this without --frames or --gif.
    AddValue(
        *Single, "--every", "N", WholeNumber(1, kMaxCount),
        [this](int64_t v) { Options.Frames.Every = v; },
        "With --frames or --gif: steps from one frame to the next (default: the last step only; "
        "with --gif about ten seconds of animation at the --delay)");
    AddOutput(*Single);
}

void TCommandLine::AddScan() {
    Scan = App.add_subcommand("scan", "Single runs over one setting, or voltage x frequency: CSV");
    Scan->footer(
        R"(One single run per position of the setting from --from to --to: a CSV table of
frequency,mhz,final_speed,flight_time,outcome (the resonance curve). With --over voltage or
--over speed the positions are of that setting, the others stay as given:
voltage,final_speed,flight_time,outcome (or speed,...).
--map: voltage x frequency: a header of voltage and the frequency positions, then per voltage
position the final speeds, or the outcome where the particle does not pass the end.
The rows come in the order of the positions whatever the number of jobs.)");
    AddSettings(*Scan, true);
    AddValue(
        *Scan, "--over", "S", kSettingValue,
        [this](int64_t v) { Options.Scan.Over = static_cast<TSetting>(v); },
        "The setting varied: frequency (default), voltage or speed");
    // --from and --to are plain text options, not AddValue ones, because their kind depends on
    // --over; their accepted text is entered here by hand so that Refusal can still name it.
    Accepted["--from"] = Accepted["--to"] = "a position of the setting --over names";
    Scan->add_option("--from", From,
                     "First position of that setting, written as its option takes it (frequency "
                     "also in MHz; --map: the frequency)")
        ->type_name("F1");
    Scan->add_option("--to", To, "Last position, from --from up to the end of the setting's range")
        ->type_name("F2");
    AddValue(
        *Scan, "--step", "N", WholeNumber(1, 3500),
        [this](int64_t v) { Options.Scan.Step = static_cast<int>(v); },
        "Positions from one run to the next (default 1)");
    Scan->add_flag("--map", Options.Scan.Map,
                   "Voltage x frequency; --from, --to and --step give the frequency positions");
    AddValue(
        *Scan, "--voltage-from", "V1", kVoltageValue,
        [this](int64_t v) { Options.Scan.VoltageFrom = static_cast<int>(v); },
        "--map: first voltage position (default 10)");
    AddValue(
        *Scan, "--voltage-to", "V2", kVoltageValue,
        [this](int64_t v) { Options.Scan.VoltageTo = static_cast<int>(v); },
        "--map: last voltage position (default 200)");
    AddValue(
        *Scan, "--voltage-step", "M", WholeNumber(1, 190),
        [this](int64_t v) { Options.Scan.VoltageStep = static_cast<int>(v); },
        "--map: voltage positions from one row to the next (default 10)");
    AddValue(
        *Scan, "--jobs", "J", WholeNumber(1, 1024),
        [this](int64_t v) { Options.Scan.Jobs = static_cast<int>(v); },
        "Worker processes, 1 to 1024 (default: one per core)");
    AddFile(*Scan, "--plot", "FILE", Options.PlotFile, CheckPlotName,
            "a file name ending in .png or .svg",
            "Also draw the resonance curve, or the map with a colour bar; PNG or SVG by the name's "
            "ending");
    AddOutput(*Scan);
}

void TCommandLine::AddBunch() {
    Bunch =
        App.add_subcommand("bunch", "The bunch stream for --steps steps: a CSV table of tallies");
    Bunch->footer(
        R"(A CSV table of step,particle_count,injected,left_far_end,turned_back after every --every
steps and after the last step; turned_back includes the empty entry the first step removes.)");
    AddSettings(*Bunch, false);
    AddValue(
        *Bunch, "--steps", "N", WholeNumber(1, kMaxCount),
        [this](int64_t v) { Options.Bunch.Steps = v; }, "Steps to run");
    AddValue(
        *Bunch, "--every", "M", WholeNumber(1, kMaxCount),
        [this](int64_t v) { Options.Bunch.Every = v; },
        "Steps from one row (and frame) to the next (default: --steps)");
    // The range up to UINT32_MAX fits in the int64_t value, and the cast then keeps it whole.
    AddValue(
        *Bunch, "--seed", "K", WholeNumber(0, UINT32_MAX),
        [this](int64_t v) { Options.Bunch.Seed = static_cast<uint32_t>(v); },
        "Seed of the random source, 0 to 4294967295 (default: the clock)");
    AddFrames(*Bunch);
    AddOutput(*Bunch);
}

// get_option_no_throw gives null for an option the command does not have, such as --max-steps on
// bunch, which counts as not given.
bool TCommandLine::Given(const CLI::App& command, const std::string& name) const {
    const CLI::Option* option = command.get_option_no_throw(name);
    return option && option->count() > 0;
}

// The setting's name followed by the low and high positions of its value kind, used to end the
// scan refusals.
std::string SettingRange(TSetting setting) {
    const TValueKind& kind = SettingValue(setting);
    return std::string(SettingName(setting)) + " positions from " + std::to_string(kind.Low) +
           " to " + std::to_string(kind.High);
}

void TCommandLine::CheckSingle() {
    // Both checks are about options that only make sense together with another option.
    if (!Options.PlotFile.empty() && !Options.Gaps)
        throw TRefusal{"single takes --plot only with --gaps, the table it draws"};
    if (Options.Frames.Every != 0 && !Options.Frames.Drawn())
        throw TRefusal{"single takes --every only with --frames or --gif, where the frames go"};
}

void TCommandLine::CheckScan() {
    const TSetting over = Options.Scan.Over;
    const std::string range = SettingRange(over);
    // Both ends are required because neither has a default.
    if (!Given(*Scan, "--from") || !Given(*Scan, "--to"))
        throw TRefusal{"scan needs --from and --to, " + range};
    // Each end is read with the kind of the --over setting, so with frequency it may also be
    // written in megahertz.
    for (auto [name, text, target] : {std::tuple{"--from", &From, &Options.Scan.From},
                                      std::tuple{"--to", &To, &Options.Scan.To}}) {
        const TRead read = Read(SettingValue(over), *text);
        if (!read.Error.empty())
            throw TRefusal{std::string(name) + ": " + read.Error};
        *target = static_cast<int>(read.Value);
    }
    // Equal ends are allowed and give a scan of one position.
    if (Options.Scan.From > Options.Scan.To)
        throw TRefusal{"scan needs --from at most --to, " + range};
    if (Options.Scan.Map && over != TSetting::Frequency)
        throw TRefusal{"scan --map varies voltage and frequency; it takes no --over " +
                       std::string(SettingName(over))};
    // Names a given option that would fix the very setting being varied: in a map voltage or
    // frequency, otherwise the --over setting.
    std::string fixed;
    if (Options.Scan.Map)
        fixed = Given(*Scan, "--voltage")     ? "--voltage"
                : Given(*Scan, "--frequency") ? "--frequency"
                                              : "";
    else if (Given(*Scan, std::string("--") + SettingName(over)))
        fixed = std::string("--") + SettingName(over);
    if (!fixed.empty())
        throw TRefusal{std::string("scan varies the ") +
                       (Options.Scan.Map ? "voltage and frequency" : SettingName(over)) +
                       "; it takes no " + fixed};
    // The voltage range options belong to the map; a curve scan refuses them.
    if (!Options.Scan.Map && (Given(*Scan, "--voltage-from") || Given(*Scan, "--voltage-to") ||
                              Given(*Scan, "--voltage-step")))
        throw TRefusal{
            "scan takes --voltage-from, --voltage-to and --voltage-step only with --map"};
    if (Options.Scan.VoltageFrom > Options.Scan.VoltageTo)
        throw TRefusal{"scan --map needs --voltage-from at most --voltage-to, voltage positions "
                       "from 10 to 200"};
}

void TCommandLine::CheckBunch() {
    // A given --steps is at least 1, so zero means the option was left out.
    if (Options.Bunch.Steps == 0)
        throw TRefusal{"bunch needs --steps, a whole number from 1 to " +
                       std::to_string(kMaxCount)};
}

// The first long name of each option, leaving out the help flag and options without a long name,
// with --help appended last.
std::string OptionList(const CLI::App& command) {
    std::string list;
    for (const CLI::Option* option : command.get_options())
        if (!option->get_lnames().empty() && option->get_lnames().front() != "help")
            list += (list.empty() ? "--" : ", --") + option->get_lnames().front();
    return list + ", --help";
}

// A word that no command or option took, as the first of what CLI11 left over.
std::string TCommandLine::UnknownWord(const std::string& word, const CLI::App* chosen) const {
    // Without a chosen command, a word with a dash is an option in the wrong place and anything
    // else is an unknown command.
    if (!chosen) {
        if (!word.empty() && word[0] == '-')
            return "unknown option '" + word +
                   "'; options come after the command: single, scan or "
                   "bunch (or --help, --version)";
        return "unknown command '" + word + "'; expected single, scan, bunch or help";
    }
    const CLI::App& command = *chosen;
    // A word without a dash is a stray value that the command has no place for.
    if (!word.empty() && word[0] != '-')
        return command.get_name() + " takes no '" + word + "'; accepted: " + OptionList(command);
    // The text from '=' on is dropped, so "--foo=3" is reported as '--foo'.
    return "unknown option '" + word.substr(0, word.find('=')) + "' for " + command.get_name() +
           "; accepted: " + OptionList(command);
}

// The help of velantor-cli, or of the command named.
std::string TCommandLine::HelpText(const std::string& topic) const {
    // An empty topic gives the top-level help; a command's help is headed "velantor-cli COMMAND".
    const CLI::FormatterBase& formatter = *App.get_formatter();
    if (topic.empty())
        return formatter.make_help(&App, "velantor-cli", CLI::AppFormatMode::Normal);
    for (const CLI::App* command : {Single, Scan, Bunch})
        if (topic == command->get_name())
            return formatter.make_help(command, "velantor-cli " + topic,
                                       CLI::AppFormatMode::Normal);
    // A topic that is not one of the three commands is refused like a bad command line.
    throw TRefusal{"help takes single, scan or bunch, not '" + topic + "'"};
}

// For a missing value CLI11's message starts with the option's name before ':'; when that option
// has an entry in Accepted, the refusal says what it takes instead of repeating CLI11's message.
std::string TCommandLine::Refusal(const CLI::ParseError& error) const {
    const std::string what = OneLine(error.what());
    // "--voltage: 1 required TEXT missing": say what the option takes.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        const std::string name = what.substr(0, what.find(':'));
        if (const auto found = Accepted.find(name); found != Accepted.end())
            return name + " needs a value: " + found->second;
    }
    return what;
}

TParseResult TCommandLine::Parse(const std::vector<std::string>& args) {
    TParseResult result;
    try {
        // CLI11's vector overload of parse takes the arguments in reverse order, last first, hence
        // the reversed copy.
        App.parse(std::vector<std::string>(args.rbegin(), args.rend()));
        // The words left over from allow_extras: first those of the top level, then those of the
        // chosen command; only the first of them is reported.
        if (const std::vector<std::string> left = App.remaining(); !left.empty())
            throw TRefusal{UnknownWord(left.front(), nullptr)};
        for (const CLI::App* command : App.get_subcommands())
            if (const std::vector<std::string> left = command->remaining(); !left.empty())
                throw TRefusal{UnknownWord(left.front(), command)};
        // Help is answered before any command check, so "help scan" needs no --from.
        if (Help->parsed()) {
            result.Output = HelpText(HelpTopic);
            return result;
        }
        if (Single->parsed()) {
            Options.Command = TCommand::Single;
            CheckSingle();
        } else if (Scan->parsed()) {
            Options.Command = TCommand::Scan;
            CheckScan();
        } else if (Bunch->parsed()) {
            Options.Command = TCommand::Bunch;
            CheckBunch();
        } else {
            throw TRefusal{"expected a command: single, scan, bunch or help (or --help, "
                           "--version)"};
        }
        // At most one subcommand parses and help has already returned, so this is the chosen
        // command.
        const CLI::App& command = *App.get_subcommands().front();
        if (Given(command, "--delay") && Options.Frames.GifFile.empty())
            throw TRefusal{command.get_name() +
                           " takes --delay only with --gif, the animation to write"};
    } catch (const CLI::CallForHelp&) {
        // The help of the command it was given to, since it was raised there.
        result.Output = App.help(); // of the command it was given to
        return result;
    } catch (const CLI::CallForAllHelp&) {
        result.Output = App.help("", CLI::AppFormatMode::All);
        return result;
    } catch (const CLI::CallForVersion& version) {
        result.Output = std::string(version.what()) + "\n";
        return result;
    } catch (const CLI::ParseError& error) {
        // Covers CLI11's own refusals, including the texts returned by the validators of AddValue
        // and AddFile.
        result.Error = "velantor-cli: " + Refusal(error);
        return result;
    } catch (const TRefusal& refusal) {
        result.Error = "velantor-cli: " + refusal.Message;
        return result;
    }
    // Options are handed out only after every check has passed; a refusal returns only the error.
    result.Options = Options;
    return result;
}

} // namespace

// A fresh TCommandLine for each call, so every parse starts from the defaults.
TParseResult ParseArguments(const std::vector<std::string>& args) {
    TCommandLine commandLine;
    return commandLine.Parse(args);
}

} // namespace velantor::cli
