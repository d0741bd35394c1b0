// The command line on CLI11: one subcommand per command, each option added with the kind of value
// it takes; the checks across options follow the parse. Every refusal is one line, which the
// caller prints on stderr with exit status 2.
//
// To add a command: a function like AddSingle that calls App.add_subcommand and adds its options
// with AddValue, AddFile or add_flag, a TCommand for it, and a case in TCommandLine::Parse. To add
// an option: one AddValue (a TValueKind from values.h and where it is stored), AddFile or add_flag
// line in the command's function; its help comes with it.
#include "options.h"

#include "values.h"

#include "material/file_output.h"
#include "material/worksheet.h"

#include "model/texts.h"

#include <CLI/CLI.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#ifndef VELANTOR_VERSION
// The version text of --version falls back to this when the build defines no version.
#define VELANTOR_VERSION "unknown"
#endif

namespace velantor::cli {

namespace {

// The upper bound of every step-count option (10^12).
constexpr int64_t kMaxCount = 1'000'000'000'000;

const char* const kDescription =
    "Runs the drift-tube accelerator model without a window: one particle, scans over the "
    "settings, and the bunch stream, as text or CSV, with frames, animations and plots.";

// Shown below the top-level help; each command's own help has its own footer, set in its Add
// function.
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
Exit status: 0 done; 1 a file or standard output could not be written, or a scan's worker was
lost (no partial or temporary file is left); 2 a bad command line or a target that cannot be
written, such as a name too long or a device (one line on stderr, nothing run). With
--progress lines each failure's message follows a line "error CODE [DETAIL]".

velantor-cli help COMMAND shows the options of single, scan, bunch or worksheet.)";

// Words joined into lines of at most `width` characters.
std::string Wrapped(const std::string& text, size_t width) {
    // Splits only on single spaces, so a run of spaces yields empty words, and a word longer than
    // the width stands on a line of its own; for example "a bb ccc" at width 4 gives "a bb\nccc",
    // with no line break after the last line.
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        // Breaks the line before a word that would take it past the width, counting the joining
        // space.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // Skips the space; when end is text.size() this passes the end and ends the loop.
        start = end + 1;
    }
    return out + line;
}

// CLI11's layout, with the descriptions wrapped to the width of the usage text.
class TWrappingFormatter : public CLI::Formatter {
public:
    // Option descriptions get kWidth minus the column width, 100 - 26 = 74 characters with the
    // width the constructor sets.
    static constexpr size_t kWidth = 100;
    std::string make_option_desc(const CLI::Option* option) const override {
        // CLI11's description is wrapped by words; any line breaks it holds are not treated
        // specially.
        return Wrapped(CLI::Formatter::make_option_desc(option), kWidth - get_column_width());
    }
    // The usage line first, then what the command does.
    std::string make_description(const CLI::App*) const override { return ""; }
    // The description is printed here, wrapped to the full width after the usage line, and
    // make_description returns nothing so it does not also appear before it.
    std::string make_usage(const CLI::App* app, std::string name) const override {
        return CLI::Formatter::make_usage(app, std::move(name)) + "\n" +
               Wrapped(app->get_description(), kWidth) + "\n";
    }
};

// A refusal found after CLI11's parse, reported like CLI11's own; one of a file option's target
// also with the reason code of the error line.
struct TRefusal {
    // Failure is empty for refusals of the command line itself; main then prints the message with
    // the program's name instead of a failure report.
    explicit TRefusal(std::string message, std::optional<material::TFailure> failure = {})
        : Message(std::move(message)), Failure(failure) {}
    std::string Message;
    std::optional<material::TFailure> Failure;
};

// The option callbacks capture this and references into Options, so an instance must stay in place
// for as long as App may parse; ParseArguments makes one per call.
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
    void AddWindow(CLI::App& command);
    void AddWorksheet();

    bool Given(const CLI::App& command, const std::string& name) const;
    void CheckSingle();
    void CheckScan();
    void CheckBunch();
    void CheckWorksheet();
    void CheckTargets() const;
    std::string UnknownWord(const std::string& word, const CLI::App* command) const;
    std::string HelpText(const std::string& topic) const;
    std::string Refusal(const CLI::ParseError& error) const;

    // Single, Scan, Bunch, Worksheet and Help are set by the constructor and are non-null once it
    // returns.
    CLI::App App{kDescription, "velantor-cli"};
    CLI::App* Single = nullptr;
    CLI::App* Scan = nullptr;
    CLI::App* Bunch = nullptr;
    CLI::App* Worksheet = nullptr;
    CLI::App* Help = nullptr;
    std::string HelpTopic;
    std::string From, To, Step; // scan: read by the setting --over names, wherever that stands
    // Filled by the option callbacks while CLI11 parses, then completed and checked by the Check
    // functions.
    TOptions Options;
    // Refusal uses it to say what an option takes when it is given without a value.
    std::map<std::string, std::string> Accepted; // what each option with a value takes
};

// CLI11's messages can span lines; every refusal is printed as one line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

// Whether the file's name ends in `tail` and has more before it.
bool EndsWith(const std::string& path, std::string_view tail) {
    // rfind gives npos when there is no slash, and npos + 1 wraps to 0, so the whole path is the
    // name.
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    // The name must be longer than the tail, so a bare ".gif" is refused.
    return name.size() > tail.size() && SameWord(name.substr(name.size() - tail.size()), tail);
}

std::string CheckGifName(const std::string& text) {
    if (EndsWith(text, ".gif"))
        return "";
    return "the animation needs a file name ending in .gif, not '" + text + "'";
}

std::string CheckWorksheetName(const std::string& text) {
    if (!material::IsWorksheetFile(text))
        return "writes a worksheet: a file name ending in .pdf or .odt, not '" + text + "'";
    return "";
}

std::string CheckPlotName(const std::string& text) {
    if (EndsWith(text, ".png") || EndsWith(text, ".svg"))
        return "";
    return "the picture needs a file name ending in .png or .svg, not '" + text + "'";
}

std::string CheckPhaseSpaceName(const std::string& text) {
    if (EndsWith(text, ".png") || EndsWith(text, ".svg") || EndsWith(text, ".gif"))
        return "";
    return "writes a PNG or SVG picture or an animated GIF: a file name ending in .png, .svg or "
           ".gif, not '" +
           text + "'";
}

// The reader's index is cast straight to the enum, so auto, lines and none must stay in the enum's
// order 0, 1, 2.
material::TProgressMode ProgressMode(int64_t index) {
    return static_cast<material::TProgressMode>(index);
}

TRead ReadProgress(const TValueKind& kind, std::string_view text) {
    // k counts the names, so the match returns 0 for auto, 1 for lines, 2 for none.
    for (int64_t k = 0; const char* name : {"auto", "lines", "none"}) {
        if (SameWord(text, name))
            return {k, ""};
        ++k;
    }
    return {0, kind.Accepted + ", not '" + std::string(text) + "'"};
}

const TValueKind kProgressValue = {"auto, lines or none", ReadProgress, 0, 2};

TRead ReadSeparator(const TValueKind& kind, std::string_view text) {
    // "tab" and a literal backslash-t both mean the tab character, since a shell argument cannot
    // easily hold a raw tab.
    if (text == "tab" || text == "\\t")
        return {'\t', ""};
    // The value read is the character's code itself, which AddOutput's callback casts back to
    // char.
    if (text.size() == 1 && std::string_view(",;|\t").find(text[0]) != std::string_view::npos)
        return {text[0], ""};
    return {0, kind.Accepted + ", not '" + std::string(text) + "'"};
}

const TValueKind kSeparatorValue = {"one of , ; | or tab", ReadSeparator, 0, 0};

// The CSV default depends on velantor::DecimalSeparator, which main sets from the locale before
// parsing; a decimal comma makes the fields split at semicolons.
TCommandLine::TCommandLine() {
    Options.CsvSeparator = DecimalSeparator == "," ? ';' : ',';
    App.footer(kFooter);
    App.set_version_flag("--version", std::string("velantor-cli ") + VELANTOR_VERSION,
                         "Print the version and exit");
    // Zero or one command: none is refused after the parse unless --help or --version ended it
    // first.
    App.require_subcommand(0, 1);
    // Words that CLI11 does not take are left in remaining(), which Parse turns into the runner's
    // own refusal.
    App.allow_extras(); // unknown words are refused below, in the runner's words
    // A repeated option keeps its last value instead of being refused.
    App.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    App.formatter(std::make_shared<TWrappingFormatter>());
    App.get_formatter()->column_width(26);
    App.get_formatter()->label("Subcommands", "Commands");
    App.get_formatter()->label("SUBCOMMAND", "COMMAND");
    // --progress is also accepted before the command; either place sets the same
    // Options.Run.Progress.
    AddProgress(App);
    AddSingle();
    AddScan();
    AddBunch();
    AddWorksheet();
    Help = App.add_subcommand("help", "Print the help of velantor-cli or of one command");
    // Without a topic, HelpTopic stays empty and HelpText gives the whole program's help.
    Help->add_option("command", HelpTopic, "single, scan, bunch or worksheet");
}

// The option's text is checked by the kind's reader before `store` gets the value it reads.
CLI::Option* TCommandLine::AddValue(CLI::App& command, const std::string& name, const char* meta,
                                    const TValueKind& kind, std::function<void(int64_t)> store,
                                    const std::string& help) {
    // Records the accepted text for Refusal.
    Accepted[name] = kind.Accepted;
    // The validator runs first: CLI11 takes an empty string as passing, so the reader's error text
    // becomes the refusal, and the callback, which reads the text again, runs only on text that
    // passed and stores the value.
    return command
        .add_option_function<std::string>(
            name, [kind, store](const std::string& text) { store(Read(kind, text).Value); }, help)
        ->check(CLI::Validator([kind](std::string& text) { return Read(kind, text).Error; }, ""))
        ->type_name(meta);
}

// Stores the file name as given; check, when not null, refuses a wrong ending during the parse,
// while whether the target can be written is left to CheckTargets.
CLI::Option* TCommandLine::AddFile(CLI::App& command, const std::string& name, const char* meta,
                                   std::string& target, std::string (*check)(const std::string&),
                                   const std::string& accepted, const std::string& help) {
    Accepted[name] = accepted;
    CLI::Option* option = command.add_option(name, target, help)->type_name(meta);
    // --frames passes no check here: its folder is tried in CheckFolder, where the refusal carries
    // a failure code.
    if (check)
        option->check(CLI::Validator([check](std::string& text) { return check(text); }, ""));
    return option;
}

// Added to the program and to single, scan, bunch and worksheet, each time storing into the same
// field.
void TCommandLine::AddProgress(CLI::App& command) {
    AddValue(
        command, "--progress", "MODE", kProgressValue,
        [this](int64_t v) { Options.Run.Progress = ProgressMode(v); },
        "How long work shows its progress on stderr: auto (a line on a terminal, the default), "
        "lines (\"progress DONE TOTAL UNIT\", at most ten a second and at the end) or none");
}

// Only single and scan get --max-steps; bunch runs exactly --steps and the worksheet picks its own
// runs.
void TCommandLine::AddSettings(CLI::App& command, bool withMaxSteps) {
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
    if (withMaxSteps)
        AddValue(
            command, "--max-steps", "N", WholeNumber(1, kMaxCount),
            [&run](int64_t v) { run.MaxSteps = v; },
            "Stop a run after N steps (default 1000000000; the longest run measured, at speed 1, "
            "takes about 32 million)");
}

// --frames and --gif may be given together; both are drawn from the same frames.
void TCommandLine::AddFrames(CLI::App& command) {
    // What the folder's name names is checked after the parse, with the error line's code.
    AddFile(command, "--frames", "DIR", Options.Frames.Folder, nullptr,
            "an existing folder to write to",
            "After every --every steps and after the last step, write the view and the voltage "
            "trace as the window shows them to DIR/view-000123.png and DIR/trace-000123.png (the "
            "step, at least six digits); without a display on the offscreen platform");
    AddFile(command, "--gif", "FILE", Options.Frames.GifFile, CheckGifName,
            "a file name ending in .gif",
            "The same frames as one animated GIF, the view above the trace on the window's "
            "colour; it loops, the last frame stays 3 s. The file appears only when complete");
    // The delay also serves --phase-space and --energy-along GIFs; CheckBunch copies it to the
    // phase space's own delay only when given.
    AddValue(
        command, "--delay", "CS", WholeNumber(1, 65535),
        [this](int64_t v) { Options.Frames.DelayCs = static_cast<int>(v); },
        "With --gif (bunch: or --phase-space FILE.gif): hundredths of a second from one frame to "
        "the next (default 4)");
}

// --csv-separator overrides the default set by the constructor.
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
    // Every command's options are bound to the same Options, which is harmless since the parse
    // chooses at most one command.
    AddSettings(*Single, true);
    Single->add_flag("--csv", Options.Csv, "A CSV header and row instead of the labelled text");
    Single->add_flag("--gaps", Options.Gaps, "Also one row per gap crossing");
    AddFile(*Single, "--plot", "FILE", Options.PlotFile, CheckPlotName,
            "a file name ending in .png or .svg",
            "With --gaps: also draw the energy gain (bars) and the phase to the crest (points) "
            "per gap crossing, PNG or SVG by the name's ending");
    AddFrames(*Single);
    AddValue(
        *Single, "--every", "N", WholeNumber(1, kMaxCount),
        [this](int64_t v) { Options.Frames.Every = v; },
        "With --frames or --gif: steps from one frame to the next (default: the last step only; "
        "with --gif about ten seconds of animation at the --delay)");
    // The separator and progress options come last, after the command's own options, in its help.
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
--bunch: one bunch run of --steps steps per position, each seeded from --seed and its position:
frequency,mhz,transmission,in_window,mean_kev,spread_kev,injected,reached_end,turned_back (or
voltage,...), as bunch --stats gives them; empty where none reached the end.
The rows come in the order of the positions whatever the number of jobs.)");
    AddSettings(*Scan, true);
    // --over decides how --from, --to and --step are read, but may come after them, so those three
    // are kept as text until CheckScan.
    AddValue(
        *Scan, "--over", "S", kSettingValue,
        [this](int64_t v) { Options.Scan.Over = static_cast<TSetting>(v); },
        "The setting varied: frequency (default), voltage or speed");
    // Set by hand because --from, --to and --step bypass AddValue.
    Accepted["--from"] = Accepted["--to"] = "a position of the setting --over names";
    // Plain strings: any text passes the parse, and CheckScan reads it with the kind of the
    // setting --over names.
    Scan->add_option("--from", From,
                     "First position of that setting, written as its option takes it (frequency "
                     "also in MHz; --map: the frequency)")
        ->type_name("F1");
    Scan->add_option("--to", To, "Last position, from --from up to the end of the setting's range")
        ->type_name("F2");
    Accepted["--step"] = "a step of the setting --over names";
    // The text may be a number of positions or a value in the setting's unit; StepValue(over)
    // reads it in CheckScan.
    Scan->add_option("--step", Step,
                     "Positions from one run to the next (default 1), or in the setting's unit "
                     "(0.2MHz, 10kV)")
        ->type_name("N");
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
        *Scan, "--voltage-step", "M", kVoltageStepValue,
        [this](int64_t v) { Options.Scan.VoltageStep = static_cast<int>(v); },
        "--map: voltage positions from one row to the next (default 10)");
    AddValue(
        *Scan, "--jobs", "J", WholeNumber(1, 1024),
        [this](int64_t v) { Options.Scan.Jobs = static_cast<int>(v); },
        "Worker processes, 1 to 1024 (default: one per core)");
    AddFile(*Scan, "--plot", "FILE", Options.PlotFile, CheckPlotName,
            "a file name ending in .png or .svg",
            "Also draw the resonance curve, or the map with a colour bar, or with --bunch the "
            "transmission curve with the mean final energy on a second axis; PNG or SVG by the "
            "name's ending");
    // Chooses bunch runs per position; CheckScan ties --steps, --seed and --window to it.
    Scan->add_flag("--bunch", Options.BeamScan,
                   "One bunch run of --steps steps per position instead of a single run: "
                   "transmission, mean final energy and its spread, particles injected");
    AddValue(
        *Scan, "--steps", "N", WholeNumber(1, kMaxCount),
        [this](int64_t v) { Options.Bunch.Steps = v; }, "--bunch: steps of each bunch run");
    // The range fits a uint32_t, so the cast keeps the value.
    AddValue(
        *Scan, "--seed", "K", WholeNumber(0, UINT32_MAX),
        [this](int64_t v) { Options.Bunch.Seed = static_cast<uint32_t>(v); },
        "--bunch: seed from which each run's seed is derived with its position, 0 to 4294967295 "
        "(default: the clock)");
    // --window is also given to scan, where CheckScan accepts it only with --bunch.
    AddWindow(*Scan);
    AddOutput(*Scan);
}

// Shared by scan and bunch so both read the percentage into the same field with the same range.
void TCommandLine::AddWindow(CLI::App& command) {
    AddValue(
        command, "--window", "N", WholeNumber(1, 100),
        [this](int64_t v) { Options.WindowPercent = static_cast<int>(v); },
        "The energy window of in_window: ±N % of the preset's single particle's final energy, "
        "1 to 100 (default 2)");
}

void TCommandLine::AddBunch() {
    Bunch =
        App.add_subcommand("bunch", "The bunch stream for --steps steps: a CSV table of tallies, "
                                    "or the beam's figures, spectrum and phase space");
    Bunch->footer(
        R"(A CSV table of step,particle_count,injected,left_far_end,turned_back after every --every
steps and after the last step; its counts are of the particles that entered the line, as
--stats counts them (no empty entry, 99 of the first bunch's 100).
--stats: instead, the fates of the particles injected in the --steps steps; the run goes on
(without rows or frames, and for at most ten times a particle's flight through the line at the
injection speed) until all of them have left, so that no figure depends on when it stops:
injected (the particles that entered the line: the first bunch puts 99 of its 100 into it),
reached_end, turned_back (through the entrance), in_line (still there when the run gave up),
transmission (reached_end / injected, 0 to 1), in_window (those that reached the end within
--window percent of the preset's single particle's final energy at this speed / injected); of
the kinetic energies of those that reached the end in keV of the real machine: mean_kev,
spread_kev (standard deviation), q10_kev and q90_kev (10 % reached the end with less, 10 % with
more); time_step_ps, and step_error_kev: the preset's single particle's final energy at this
time step less that at the finest, 2.5 ps. With --csv a header and one row.
--spectrum: the energy spectrum of the particles that reached the end, bins chosen from the
different energies (the packets are injected alike, so each energy comes once per packet); with
--csv also its table low_kev,high_kev,count after an empty line.
--phase-space: the longitudinal phase space at gap --at-gap: every passage through it of the
particles injected in the --steps steps, the kinetic energy after it over the gap voltage's phase
when the particle enters the gap (not at its centre), relative to the preset's single particle
there, turned-back ones apart; .gif: gap 1 to gap 9, one picture each (--delay, default 100), on
one scale. The spectrum and the phase space name the --steps and the steps of the run-out apart,
and say so under the title where an energy lies above what the gaps can give at that voltage
(U x (1 + 2 x 1.002 + 7 x 1.001) after gap 9): an error of a coarse time step.
--energy-along: the particles in the line after step --steps, kinetic energy over position,
coloured by the generator's phase at their injection; .gif: one picture every --every steps
(default: about ten seconds of animation at the --delay), on one scale.
The seed draws only each particle's height in the line, which no force depends on: every packet
is injected alike, and the beam's figures are the same for every seed.)");
    // No --max-steps here: the bunch runs for --steps.
    AddSettings(*Bunch, false);
    AddValue(
        *Bunch, "--steps", "N", WholeNumber(1, kMaxCount),
        [this](int64_t v) { Options.Bunch.Steps = v; }, "Steps to run");
    AddValue(
        *Bunch, "--every", "M", WholeNumber(1, kMaxCount),
        [this](int64_t v) { Options.Bunch.Every = v; },
        "Steps from one row (and frame) to the next (default: --steps)");
    AddValue(
        *Bunch, "--seed", "K", WholeNumber(0, UINT32_MAX),
        [this](int64_t v) { Options.Bunch.Seed = static_cast<uint32_t>(v); },
        "Seed of the random source, 0 to 4294967295 (default: the clock)");
    Bunch->add_flag("--stats", Options.Stats,
                    "The beam after the run: counts, transmission, final energies");
    Bunch->add_flag("--csv", Options.Csv,
                    "With --stats or --spectrum: CSV instead of text, and the spectrum's table");
    AddFile(*Bunch, "--spectrum", "FILE", Options.SpectrumFile, CheckPlotName,
            "a file name ending in .png or .svg",
            "Draw the energy spectrum of the particles that reached the end, PNG or SVG by the "
            "name's ending");
    AddFile(*Bunch, "--phase-space", "FILE", Options.PhaseSpaceFile, CheckPhaseSpaceName,
            "a file name ending in .png, .svg or .gif",
            "Draw the longitudinal phase space at gap --at-gap, energy over phase: PNG or SVG, "
            "or an animated GIF of one picture per gap");
    AddValue(
        *Bunch, "--at-gap", "K", WholeNumber(1, 9),
        [this](int64_t v) { Options.AtGap = static_cast<int>(v); },
        "With --phase-space: the gap, 1 to 9 (default 9, the last: after it the energy is final)");
    AddFile(*Bunch, "--energy-along", "FILE", Options.EnergyAlongFile, CheckPhaseSpaceName,
            "a file name ending in .png, .svg or .gif",
            "Draw the particles in the line as energy over position, coloured by their injection "
            "phase: PNG or SVG after the last step, or an animated GIF of one picture every "
            "--every steps");
    // The order of these calls sets the order of the options in bunch's help.
    AddWindow(*Bunch);
    AddFrames(*Bunch);
    AddOutput(*Bunch);
}

void TCommandLine::AddWorksheet() {
    Worksheet = App.add_subcommand(
        "worksheet", "A German worksheet and its answer sheet, every number from the model");
    Worksheet->footer(
        R"(Writes "Arbeitsblatt: Der Driftröhren-Linearbeschleuniger": two pages of nine tasks with
their points (the speed after the pre-acceleration, a table of v_k and L_k, the total length and
the acceleration time, the energy and beta, the phase slip gap by gap 5 % above the resonance,
the resonance curve, the frequencies of the other two species, why the beam comes in packets,
phase focusing for experts) with the accelerator, a box of definitions and two plots, and a
page "Lösungen" with every answer and a marking scheme. The physics is run at simulation speed
1, the curve's maximum found by a fine scan around its peak; what the window shows at the
setting's speed is stated beside it. PDF for printing (A4, text as text, plots as vectors) or
ODT for an office program, by the ending of --out; the file appears only when it is complete,
and the same options give the same bytes. The sheet is German and writes a decimal comma in any
locale.
--groups N: two task pages for each of N groups of students, at voltages spread over 50 to 150
kV in steps of 5 kV, each with the frequency position at which the tubes are in resonance for
it, and one answer sheet with a column per group.)");
    // The worksheet takes the settings but no --max-steps; with --groups, CheckWorksheet refuses
    // --voltage and --frequency.
    AddSettings(*Worksheet, false);
    AddFile(*Worksheet, "--out", "FILE", Options.WorksheetFile, CheckWorksheetName,
            "a file name ending in .pdf or .odt",
            "The worksheet to write: .pdf or .odt, in a folder that can be written to");
    // The upper bound comes from material::kMaxGroups, and the help's "1 to 6" text is written
    // separately from it.
    AddValue(
        *Worksheet, "--groups", "N", WholeNumber(1, material::kMaxGroups),
        [this](int64_t v) { Options.Groups = static_cast<int>(v); },
        "Task pages for N groups, 1 to 6, each with a voltage and frequency of its own (not "
        "with --voltage or --frequency)");
    AddProgress(*Worksheet);
}

// A name that is not an option of this command gives null, so the check is false rather than
// throwing; Parse relies on this for --delay, which worksheet does not have.
bool TCommandLine::Given(const CLI::App& command, const std::string& name) const {
    const CLI::Option* option = command.get_option_no_throw(name);
    return option && option->count() > 0;
}

// Example: for the voltage, with a kind of 10 to 200, this gives "voltage positions from 10 to
// 200".
std::string SettingRange(TSetting setting) {
    const TValueKind& kind = SettingValue(setting);
    return std::string(SettingName(setting)) + " positions from " + std::to_string(kind.Low) +
           " to " + std::to_string(kind.High);
}

// Runs after the parse, when every option given has been stored.
void TCommandLine::CheckSingle() {
    if (!Options.PlotFile.empty() && !Options.Gaps)
        throw TRefusal{"single takes --plot only with --gaps, the table it draws"};
    // Every is 0 only when --every was not given, since its values start at 1.
    if (Options.Frames.Every != 0 && !Options.Frames.Drawn())
        throw TRefusal{"single takes --every only with --frames or --gif, where the frames go"};
}

void TCommandLine::CheckScan() {
    const TSetting over = Options.Scan.Over;
    // In a bunch scan, Steps is 0 only when --steps was not given, since its values start at 1.
    if (Options.BeamScan) {
        if (Options.Scan.Map)
            throw TRefusal{"scan --bunch varies one setting; it takes no --map"};
        if (Options.Bunch.Steps == 0)
            throw TRefusal{"scan --bunch needs --steps, a whole number from 1 to " +
                           std::to_string(kMaxCount)};
        if (Given(*Scan, "--max-steps"))
            throw TRefusal{"scan --bunch runs --steps steps; it takes no --max-steps"};
    } else if (Given(*Scan, "--steps") || Given(*Scan, "--seed") || Given(*Scan, "--window")) {
        throw TRefusal{"scan takes --steps, --seed and --window only with --bunch"};
    }
    // Map mode always varies frequency across columns, so any other --over is refused.
    if (Options.Scan.Map && over != TSetting::Frequency)
        throw TRefusal{"scan --map varies voltage and frequency; it takes no --over " +
                       std::string(SettingName(over))};
    const std::string range = SettingRange(over);
    // Both bounds are required; the step alone has a default.
    if (!Given(*Scan, "--from") || !Given(*Scan, "--to"))
        throw TRefusal{"scan needs --from and --to, " + range};
    // Each text is read with the kind of the setting --over names, so --from 20MHz works for
    // frequency but not for voltage; the step uses that setting's step kind.
    for (auto [name, text, target, kind] :
         {std::tuple{"--from", &From, &Options.Scan.From, &SettingValue(over)},
          std::tuple{"--to", &To, &Options.Scan.To, &SettingValue(over)},
          std::tuple{"--step", &Step, &Options.Scan.Step, &StepValue(over)}}) {
        // Only a missing --step is skipped, keeping the step's default; --from and --to were
        // already required above.
        if (text->empty() && !Given(*Scan, name))
            continue; // the default step
        // An empty text that was given still goes to the reader, which refuses it.
        const TRead read = Read(*kind, *text);
        if (!read.Error.empty())
            throw TRefusal{std::string(name) + ": " + read.Error};
        *target = static_cast<int>(read.Value);
    }
    // Checked after reading, so it compares positions: --from 21MHz --to 2000 compares the
    // position read from the megahertz value with 2000.
    if (Options.Scan.From > Options.Scan.To)
        throw TRefusal{"scan needs --from at most --to, " + range};
    std::string fixed;
    // A map varies both voltage and frequency, so fixing either one is refused; otherwise only the
    // setting --over names is, for example "scan --over voltage --voltage 100".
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
    // The voltage range options shape only the map's rows.
    if (!Options.Scan.Map && (Given(*Scan, "--voltage-from") || Given(*Scan, "--voltage-to") ||
                              Given(*Scan, "--voltage-step")))
        throw TRefusal{
            "scan takes --voltage-from, --voltage-to and --voltage-step only with --map"};
    // Checked in every scan, whether or not these options were given.
    if (Options.Scan.VoltageFrom > Options.Scan.VoltageTo)
        throw TRefusal{"scan --map needs --voltage-from at most --voltage-to, voltage positions "
                       "from 10 to 200"};
}

bool IsGif(const std::string& file) {
    return EndsWith(file, ".gif");
}

// Runs after the parse, when the bunch's options have been stored.
void TCommandLine::CheckBunch() {
    // Steps is 0 only when --steps was not given.
    if (Options.Bunch.Steps == 0)
        throw TRefusal{"bunch needs --steps, a whole number from 1 to " +
                       std::to_string(kMaxCount)};
    // The tally table is CSV already, so --csv without --stats or --spectrum is refused rather
    // than ignored.
    if (Options.Csv && !Options.Stats && Options.SpectrumFile.empty())
        throw TRefusal{"bunch takes --csv only with --stats or --spectrum; its table is CSV "
                       "already"};
    // The GIF draws every gap in turn, so a single gap is refused with it.
    if (Given(*Bunch, "--at-gap") && (Options.PhaseSpaceFile.empty() || IsGif(Options.PhaseSpaceFile)))
        throw TRefusal{"bunch takes --at-gap only with --phase-space FILE.png or FILE.svg; the "
                       "animation shows every gap"};
    // Copied only when --delay is given, so the phase space GIF keeps its own delay otherwise.
    if (Given(*Bunch, "--delay"))
        Options.PhaseSpaceDelayCs = Options.Frames.DelayCs;
}

void TCommandLine::CheckWorksheet() {
    // The empty name means --out was not given.
    if (Options.WorksheetFile.empty())
        throw TRefusal{"worksheet needs --out, a file name ending in .pdf or .odt"};
    // Groups is 0 unless --groups was given; each group then gets its own voltage and frequency.
    if (Options.Groups > 0 && (Given(*Worksheet, "--voltage") || Given(*Worksheet, "--frequency")))
        throw TRefusal{"worksheet --groups chooses each group's voltage and frequency; it takes "
                       "no --voltage or --frequency"};
}

// Prefixes the option's name, and keeps the write error's failure code for the error line under
// --progress lines.
TRefusal TargetRefusal(const char* option, const material::TWriteError& error) {
    return TRefusal(std::string(option) + ": " + error.Message(), error.Failure);
}

// An existing folder that a file can be created in, tried with a temporary file.
void CheckFolder(const std::string& text) {
    // Only NameTooLong is taken from the name check here, because that check also refuses a name
    // that is a folder, which is what --frames needs.
    if (const auto error = material::CheckTargetName(text);
        error && error->Failure == material::TFailure::NameTooLong)
        throw TargetRefusal("--frames", *error);
    struct stat folder;
    // An empty name or one that stat cannot find is refused as no folder.
    if (text.empty() || stat(text.c_str(), &folder) != 0)
        throw TRefusal{"--frames: there is no folder '" + text +
                           "'; it takes an existing folder to write to",
                       material::TFailure::NoFolder};
    // Any existing entry that is not a directory is refused here with NotAFile.
    if (!S_ISDIR(folder.st_mode))
        throw TRefusal{"--frames: '" + text +
                           "' is a file; it takes an existing folder to write to",
                       material::TFailure::NotAFile};
    // A frame's name within the folder is tried for writing.
    if (const auto error = material::CheckWritable(text + "/view-000000.png"))
        throw TRefusal{"--frames: the folder '" + text + "' exists but cannot be written to",
                       error->Failure};
}

// The targets of the command, before anything runs: every name must fit the file system and
// name no folder, device, FIFO or socket; the worksheet's folder must take it, since its scans
// take a while. (A plot's folder is tried by the command, exit status 1.)
void TCommandLine::CheckTargets() const {
    // Each file option is checked in this order and the first bad name ends the parse; options not
    // given hold empty names and are skipped.
    for (const auto& [option, file] :
         {std::pair{"--plot", &Options.PlotFile}, std::pair{"--spectrum", &Options.SpectrumFile},
          std::pair{"--phase-space", &Options.PhaseSpaceFile},
          std::pair{"--energy-along", &Options.EnergyAlongFile},
          std::pair{"--gif", &Options.Frames.GifFile}})
        if (!file->empty())
            if (const auto error = material::CheckTargetName(*file))
                throw TargetRefusal(option, *error);
    // Only the worksheet's target is tried for writing before the run; the other files get only
    // the name check above.
    if (!Options.WorksheetFile.empty())
        if (const auto error = material::CheckWritable(Options.WorksheetFile))
            throw TargetRefusal("--out", *error);
    // The frames folder is checked last, after the file names.
    if (!Options.Frames.Folder.empty())
        CheckFolder(Options.Frames.Folder);
}

// Lists long names in the command's order and leaves out the help flag, adding it at the end;
// options without a long name are skipped. Example: "--species, --voltage, ..., --help".
std::string OptionList(const CLI::App& command) {
    std::string list;
    for (const CLI::Option* option : command.get_options())
        if (!option->get_lnames().empty() && option->get_lnames().front() != "help")
            list += (list.empty() ? "--" : ", --") + option->get_lnames().front();
    return list + ", --help";
}

// A word that no command or option took, as the first of what CLI11 left over.
std::string TCommandLine::UnknownWord(const std::string& word, const CLI::App* chosen) const {
    // With no command chosen, a word beginning with a dash is taken as a misplaced option, and any
    // other as a misspelt command.
    if (!chosen) {
        if (!word.empty() && word[0] == '-')
            return "unknown option '" + word +
                   "'; options come after the command: single, scan, bunch or "
                   "worksheet (or --help, --version)";
        return "unknown command '" + word + "'; expected single, scan, bunch, worksheet or help";
    }
    const CLI::App& command = *chosen;
    // A word without a dash given to a command is a stray argument, since the commands take no
    // positionals.
    if (!word.empty() && word[0] != '-')
        return command.get_name() + " takes no '" + word + "'; accepted: " + OptionList(command);
    // The part after '=' is cut off, so "--foo=3" is reported as '--foo'.
    return "unknown option '" + word.substr(0, word.find('=')) + "' for " + command.get_name() +
           "; accepted: " + OptionList(command);
}

// The help of velantor-cli, or of the command named.
std::string TCommandLine::HelpText(const std::string& topic) const {
    const CLI::FormatterBase& formatter = *App.get_formatter();
    if (topic.empty())
        return formatter.make_help(&App, "velantor-cli", CLI::AppFormatMode::Normal);
    // help itself is not a topic, so "help help" is refused.
    for (const CLI::App* command : {Single, Scan, Bunch, Worksheet})
        if (topic == command->get_name())
            return formatter.make_help(command, "velantor-cli " + topic,
                                       CLI::AppFormatMode::Normal);
    throw TRefusal{"help takes single, scan, bunch or worksheet, not '" + topic + "'"};
}

std::string TCommandLine::Refusal(const CLI::ParseError& error) const {
    // The text is made one line first, so that the option name below is found on it.
    const std::string what = OneLine(error.what());
    // "--voltage: 1 required TEXT missing": say what the option takes.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        // The name is what stands before the first ':' in CLI11's message; if it is not in
        // Accepted, such as for a flag, CLI11's text stands.
        const std::string name = what.substr(0, what.find(':'));
        if (const auto found = Accepted.find(name); found != Accepted.end())
            return name + " needs a value: " + found->second;
    }
    return what;
}

TParseResult TCommandLine::Parse(const std::vector<std::string>& args) {
    TParseResult result;
    try {
        // CLI11's vector overload takes the arguments in reverse order, so they are reversed here.
        App.parse(std::vector<std::string>(args.rbegin(), args.rend()));
        // Leftovers of the program itself are checked before those of the command, and only the
        // first word of each is reported.
        if (const std::vector<std::string> left = App.remaining(); !left.empty())
            throw TRefusal{UnknownWord(left.front(), nullptr)};
        // get_subcommands() gives only the commands that were parsed.
        for (const CLI::App* command : App.get_subcommands())
            if (const std::vector<std::string> left = command->remaining(); !left.empty())
                throw TRefusal{UnknownWord(left.front(), command)};
        // help prints and runs nothing, skipping the checks of the other commands.
        if (Help->parsed()) {
            result.Output = HelpText(HelpTopic);
            return result;
        }
        // Each command's own checks run before the checks common to all, so its refusal is the one
        // reported.
        if (Single->parsed()) {
            Options.Command = TCommand::Single;
            CheckSingle();
        } else if (Scan->parsed()) {
            Options.Command = TCommand::Scan;
            CheckScan();
        } else if (Bunch->parsed()) {
            Options.Command = TCommand::Bunch;
            CheckBunch();
        } else if (Worksheet->parsed()) {
            Options.Command = TCommand::Worksheet;
            CheckWorksheet();
        } else {
            throw TRefusal{"expected a command: single, scan, bunch, worksheet or help (or "
                           "--help, --version)"};
        }
        // One command was parsed if the chain above did not throw, so front() exists.
        const CLI::App& command = *App.get_subcommands().front();
        // A delay without any animation to apply it to is refused; worksheet has no --delay, so
        // Given is false for it.
        if (Given(command, "--delay") && Options.Frames.GifFile.empty() &&
            !IsGif(Options.PhaseSpaceFile) && !IsGif(Options.EnergyAlongFile))
            throw TRefusal{command.get_name() +
                           " takes --delay only with --gif, --phase-space FILE.gif or "
                           "--energy-along FILE.gif, the animation to write"};
        // The targets are checked last, only once every option is known to fit together, so
        // nothing is tried on the file system for a command line refused earlier.
        CheckTargets();
    } catch (const CLI::CallForHelp&) {
        result.Output = App.help(); // of the command it was given to
        return result;
    } catch (const CLI::CallForAllHelp&) {
        result.Output = App.help("", CLI::AppFormatMode::All);
        return result;
    } catch (const CLI::CallForVersion& version) {
        // CLI11's version text has no line break of its own.
        result.Output = std::string(version.what()) + "\n";
        return result;
    } catch (const CLI::ParseError& error) {
        // CLI11's ParseError is the base of CLI11's help and version exceptions, so it is caught
        // after them; here result.Options keeps its defaults.
        result.Error = Refusal(error);
        return result;
    } catch (const TRefusal& refusal) {
        result.Error = refusal.Message;
        result.Failure = refusal.Failure;
        // The options read so far go back with the refusal, so main can honour --progress lines
        // when it reports it.
        result.Options = Options;
        return result;
    }
    result.Options = Options;
    return result;
}

} // namespace

// A fresh command line for each call, since it holds the parse's state and callbacks bound to its
// members.
TParseResult ParseArguments(const std::vector<std::string>& args) {
    TCommandLine commandLine;
    return commandLine.Parse(args);
}

} // namespace velantor::cli
