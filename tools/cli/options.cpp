// Argument parsing: one table of options per command, numbers read with std::from_chars.
#include "options.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <charconv>

namespace velantor::cli {

const char* const UsageText =
    R"(Usage: velantor-cli single [--species S] [--voltage P] [--frequency P] [--speed P]
                           [--max-steps N] [--csv] [--gaps [--plot FILE]] [--frames DIR]
                           [--gif FILE] [--every N] [--delay CS]
       velantor-cli scan [--over frequency|voltage|speed] --from F1 --to F2 [--step N]
                         [--species S] [--voltage P] [--frequency P] [--speed P]
                         [--max-steps N] [--jobs J] [--plot FILE]
       velantor-cli scan --map --from F1 --to F2 [--step N] [--voltage-from V1]
                         [--voltage-to V2] [--voltage-step M] [--species S] [--speed P]
                         [--max-steps N] [--jobs J] [--plot FILE]
       velantor-cli bunch --steps N [--every M] [--seed K] [--species S] [--voltage P]
                          [--frequency P] [--speed P] [--frames DIR] [--gif FILE]
                          [--delay CS]
       velantor-cli --help

Runs the drift-tube accelerator model without a window.

  single  One particle from the entrance to the far end. Prints the final speed in 10^6 m/s
          (blank when the particle does not pass the end), the acceleration time in
          microseconds, the number of steps and the outcome: end, backwards (left through
          the entrance) or stopped (after --max-steps steps; the default lies far above any run
          measured and is there for a run that cannot end, such as a particle at rest
          between two gaps).
          --csv   a header and one row: species,voltage,frequency,speed,final_speed,
                  flight_time,steps,outcome,vx,run_time (vx and run_time in model units).
          --gaps  one row per gap crossing: gap, run_time at the first step inside the gap,
                  phase of the gap voltage to its accelerating crest in degrees (negative
                  before the crest), kinetic energy gained across the gap in keV of the real
                  machine. With --csv this is a second table after an empty line.
  scan    One single run per frequency position from F1 to F2: a CSV table of
          frequency,mhz,final_speed,flight_time,outcome (the resonance curve).
          With --over voltage or --over speed the positions are of that setting, the
          others stay as given: voltage,final_speed,flight_time,outcome (or speed,...).
          --map  voltage x frequency: a header of voltage and the frequency positions,
                 then per voltage position the final speeds, or the outcome where the
                 particle does not pass the end.
          The rows come in the order of the positions whatever the number of jobs. On a
          terminal, a progress line on stderr shows the runs done and the time left.
  bunch   A bunch run of N steps: a CSV table of
          step,particle_count,injected,left_far_end,turned_back after every M steps and
          after the last step. turned_back includes the empty entry the first step removes.

Options:
  --species S     proton, deuteron or triton (default proton)
  --voltage P     voltage position 10 to 200, the kV shown (default 100)
  --frequency P   frequency position 500 to 4000, P/100 MHz shown (default 2000)
  --speed P       simulation speed position 1 to 400 (default 120)
  --max-steps N   single, scan: stop a run after N steps (default 1000000000; the longest
                  run measured, at speed 1, takes about 32 million)
  --over S        scan: frequency (default), voltage or speed
  --from F1       scan: first position of that setting (frequency 500 to 4000, voltage
                  10 to 200, speed 1 to 400; --map: frequency)
  --to F2         scan: last position, F1 up to the end of the setting's range
  --step N        scan: positions from one run to the next (default 1)
  --map           scan: voltage x frequency, --from/--to/--step the frequency positions
  --voltage-from V1, --voltage-to V2, --voltage-step M
                  scan --map: the voltage positions (default 10 to 200, step 10)
  --jobs J        scan: worker processes, 1 to 1024 (default: one per core)
  --plot FILE     scan, single --gaps: also draw a picture, PNG or SVG by the name's
                  ending (.png or .svg): the resonance curve, the map with a colour bar,
                  or energy gain (bars) and phase to the crest (points) per gap crossing
  --steps N       bunch: steps to run
  --every M       bunch: steps from one row (and frame) to the next (default N);
                  single: steps from one frame to the next (default: the last step only;
                  with --gif about ten seconds of animation at the --delay)
  --frames DIR    single, bunch: after every M steps and after the last step, write the view
                  and the voltage trace as the window shows them to DIR/view-000123.png and
                  DIR/trace-000123.png (the step number, at least six digits). Without a
                  display they are drawn on the offscreen platform.
  --gif FILE      single, bunch: the same frames as one animated GIF, the view above the
                  trace on the window's colour as the window shows them; it loops, and the
                  last frame stays 3 s. FILE appears only when it is complete.
  --delay CS      with --gif: hundredths of a second from one frame to the next, 1 to 65535
                  (default 4)
  --seed K        bunch: seed of the random source, 0 to 4294967295 (default: the clock)

Texts use the decimal separator of the locale; CSV fields containing a comma are quoted.
vx and run_time are always written with a point. While frames are drawn, a terminal on stderr
shows the steps done. Exit status 1: a frame, the animation or the plot could not be written
(no partial file is left); 2: a bad command line.
)";

namespace {

constexpr int64_t kMaxCount = 1'000'000'000'000;

enum class TKind { Flag, Number, SpeciesName, SettingName, Folder, File, PlotFile };

struct TOptionSpec {
    const char* Name;
    TKind Kind;
    int64_t Low, High;
    void (*Store)(TOptions&, int64_t); ///< flags, numbers and names; a folder goes to
                                       ///< FramesFolder, a file to GifFile, a plot file to PlotFile
};

const TOptionSpec kSpeciesOption{"--species", TKind::SpeciesName, 0, 2, [](TOptions& o, int64_t v) {
                                     o.Run.SpeciesChoice = static_cast<Species>(v);
                                 }};
const TOptionSpec kVoltageOption{"--voltage", TKind::Number, 10, 200, [](TOptions& o, int64_t v) {
                                     o.Run.Voltage = static_cast<int>(v);
                                 }};
const TOptionSpec kFrequencyOption{
    "--frequency", TKind::Number, 500, 4000,
    [](TOptions& o, int64_t v) { o.Run.Frequency = static_cast<int>(v); }};
const TOptionSpec kSpeedOption{"--speed", TKind::Number, 1, 400,
                               [](TOptions& o, int64_t v) { o.Run.Speed = static_cast<int>(v); }};
const TOptionSpec kMaxStepsOption{"--max-steps", TKind::Number, 1, kMaxCount,
                                  [](TOptions& o, int64_t v) { o.Run.MaxSteps = v; }};

const TOptionSpec kEveryOption{"--every", TKind::Number, 1, kMaxCount, [](TOptions& o, int64_t v) {
                                   o.Frames.Every = v;
                                   o.Bunch.Every = v;
                               }};
const TOptionSpec kFramesOption{"--frames", TKind::Folder, 0, 0, nullptr};
const TOptionSpec kGifOption{"--gif", TKind::File, 0, 0, nullptr};
const TOptionSpec kDelayOption{"--delay", TKind::Number, 1, 65535, [](TOptions& o, int64_t v) {
                                   o.Frames.DelayCs = static_cast<int>(v);
                               }};
const TOptionSpec kPlotOption{"--plot", TKind::PlotFile, 0, 0, nullptr};
const TOptionSpec kOverOption{"--over", TKind::SettingName, 0, 2, [](TOptions& o, int64_t v) {
                                  o.Scan.Over = static_cast<TSetting>(v);
                              }};

const std::vector<TOptionSpec> kSingleOptions = {
    kSpeciesOption,
    kVoltageOption,
    kFrequencyOption,
    kSpeedOption,
    kMaxStepsOption,
    {"--csv", TKind::Flag, 0, 0, [](TOptions& o, int64_t) { o.Csv = true; }},
    {"--gaps", TKind::Flag, 0, 0, [](TOptions& o, int64_t) { o.Gaps = true; }},
    kFramesOption,
    kEveryOption,
    kGifOption,
    kDelayOption,
    kPlotOption,
};

const std::vector<TOptionSpec> kScanOptions = {
    kSpeciesOption,
    kVoltageOption,
    kFrequencyOption,
    kSpeedOption,
    kMaxStepsOption,
    kOverOption,
    // --from and --to take the range of the setting named by --over; these bounds hold for all
    {"--from", TKind::Number, 1, 4000,
     [](TOptions& o, int64_t v) { o.Scan.From = static_cast<int>(v); }},
    {"--to", TKind::Number, 1, 4000,
     [](TOptions& o, int64_t v) { o.Scan.To = static_cast<int>(v); }},
    {"--step", TKind::Number, 1, 3500,
     [](TOptions& o, int64_t v) { o.Scan.Step = static_cast<int>(v); }},
    {"--map", TKind::Flag, 0, 0, [](TOptions& o, int64_t) { o.Scan.Map = true; }},
    {"--voltage-from", TKind::Number, 10, 200,
     [](TOptions& o, int64_t v) { o.Scan.VoltageFrom = static_cast<int>(v); }},
    {"--voltage-to", TKind::Number, 10, 200,
     [](TOptions& o, int64_t v) { o.Scan.VoltageTo = static_cast<int>(v); }},
    {"--voltage-step", TKind::Number, 1, 190,
     [](TOptions& o, int64_t v) { o.Scan.VoltageStep = static_cast<int>(v); }},
    {"--jobs", TKind::Number, 1, 1024,
     [](TOptions& o, int64_t v) { o.Scan.Jobs = static_cast<int>(v); }},
    kPlotOption,
};

const std::vector<TOptionSpec> kBunchOptions = {
    kSpeciesOption,
    kVoltageOption,
    kFrequencyOption,
    kSpeedOption,
    {"--steps", TKind::Number, 1, kMaxCount, [](TOptions& o, int64_t v) { o.Bunch.Steps = v; }},
    kEveryOption,
    {"--seed", TKind::Number, 0, UINT32_MAX,
     [](TOptions& o, int64_t v) { o.Bunch.Seed = static_cast<uint32_t>(v); }},
    kFramesOption,
    kGifOption,
    kDelayOption,
};

const char* const kSpeciesNames[] = {"proton", "deuteron", "triton"};
const char* const kSettingNames[] = {"frequency", "voltage", "speed"};

// The option that sets a setting, with its range.
const TOptionSpec& SettingOption(TSetting setting) {
    switch (setting) {
    case TSetting::Voltage:
        return kVoltageOption;
    case TSetting::Speed:
        return kSpeedOption;
    case TSetting::Frequency:
        break;
    }
    return kFrequencyOption;
}

std::string SettingRange(TSetting setting) {
    const TOptionSpec& option = SettingOption(setting);
    return std::string(SettingName(setting)) + " positions from " + std::to_string(option.Low) +
           " to " + std::to_string(option.High);
}

bool EndsWith(const std::string& text, const char* tail) {
    const std::string t(tail);
    return text.size() > t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

std::string Accepted(const TOptionSpec& entry) {
    if (entry.Kind == TKind::SpeciesName)
        return "proton, deuteron or triton";
    if (entry.Kind == TKind::SettingName)
        return "frequency, voltage or speed";
    if (entry.Kind == TKind::Folder)
        return "an existing folder to write to";
    if (entry.Kind == TKind::File)
        return "the name of the file to write";
    if (entry.Kind == TKind::PlotFile)
        return "a file name ending in .png or .svg";
    return "a whole number from " + std::to_string(entry.Low) + " to " + std::to_string(entry.High);
}

std::string OptionList(const std::vector<TOptionSpec>& table) {
    std::string list;
    for (const TOptionSpec& entry : table)
        list += std::string(entry.Name) + ", ";
    return list + "--help";
}

// The value's index in the species names, or the number itself; -1 when it is not acceptable.
int64_t ReadValue(const TOptionSpec& entry, const std::string& text) {
    if (entry.Kind == TKind::SpeciesName || entry.Kind == TKind::SettingName) {
        const char* const* names = entry.Kind == TKind::SpeciesName ? kSpeciesNames : kSettingNames;
        for (int64_t k = 0; k < 3; ++k)
            if (text == names[k])
                return k;
        return -1;
    }
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < entry.Low || value > entry.High)
        return -1;
    return value;
}

TParseResult Failure(std::string message) {
    return {TOptions{}, "velantor-cli: " + message};
}

} // namespace

bool DrawsFrames(const TOptions& options) {
    return options.Frames.Drawn();
}

const char* SpeciesName(Species species) {
    return kSpeciesNames[static_cast<int>(species)];
}

const char* SettingName(TSetting setting) {
    return kSettingNames[static_cast<int>(setting)];
}

TParseResult ParseArguments(const std::vector<std::string>& args) {
    TOptions options;
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h")
            return {options, ""};
    if (args.empty())
        return Failure("expected a command: single, scan or bunch (or --help)");

    const std::string& command = args[0];
    const std::vector<TOptionSpec>* table = nullptr;
    if (command == "single") {
        options.Command = TCommand::Single;
        table = &kSingleOptions;
    } else if (command == "scan") {
        options.Command = TCommand::Scan;
        table = &kScanOptions;
    } else if (command == "bunch") {
        options.Command = TCommand::Bunch;
        table = &kBunchOptions;
    } else {
        return Failure("unknown command '" + command + "'; expected single, scan or bunch");
    }

    // A scan's --from and --to are positions of the setting --over names, wherever it stands.
    for (size_t a = 1; a + 1 < args.size(); ++a)
        if (options.Command == TCommand::Scan && args[a] == "--over") {
            const int64_t value = ReadValue(kOverOption, args[a + 1]);
            if (value >= 0)
                options.Scan.Over = static_cast<TSetting>(value);
        }

    std::vector<std::string> given;
    for (size_t a = 1; a < args.size(); ++a) {
        const TOptionSpec* entry = nullptr;
        for (const TOptionSpec& candidate : *table)
            if (args[a] == candidate.Name)
                entry = &candidate;
        if (!entry)
            return Failure("unknown option '" + args[a] + "' for " + command +
                           "; accepted: " + OptionList(*table));
        given.push_back(entry->Name);
        if (entry->Kind == TKind::Flag) {
            entry->Store(options, 0);
            continue;
        }
        if (a + 1 == args.size())
            return Failure(std::string(entry->Name) + " needs a value: " + Accepted(*entry));
        const std::string& text = args[++a];
        if (entry->Kind == TKind::Folder) {
            const QFileInfo folder(QString::fromStdString(text));
            if (!folder.isDir() || !folder.isWritable())
                return Failure(std::string(entry->Name) + " takes " + Accepted(*entry) + ", not '" +
                               text + "'");
            options.Frames.Folder = text;
            continue;
        }
        if (entry->Kind == TKind::File) {
            if (text.empty())
                return Failure(std::string(entry->Name) + " takes " + Accepted(*entry) +
                               ", not ''");
            options.Frames.GifFile = text;
            continue;
        }
        if (entry->Kind == TKind::PlotFile) {
            const std::string lower = QString::fromStdString(text).toLower().toStdString();
            if (!EndsWith(lower, ".png") && !EndsWith(lower, ".svg"))
                return Failure(std::string(entry->Name) + " takes " + Accepted(*entry) + ", not '" +
                               text + "'");
            options.PlotFile = text;
            continue;
        }
        TOptionSpec bounds = *entry;
        if (options.Command == TCommand::Scan &&
            (bounds.Name == std::string("--from") || bounds.Name == std::string("--to"))) {
            bounds.Low = SettingOption(options.Scan.Over).Low;
            bounds.High = SettingOption(options.Scan.Over).High;
        }
        const int64_t value = ReadValue(bounds, text);
        if (value < 0)
            return Failure(std::string(entry->Name) + " takes " + Accepted(bounds) + ", not '" +
                           text + "'");
        entry->Store(options, value);
    }

    const auto was_given = [&](const char* name) {
        return std::find(given.begin(), given.end(), name) != given.end();
    };
    if (options.Command == TCommand::Scan) {
        const std::string range = SettingRange(options.Scan.Over);
        if (options.Scan.From == 0 || options.Scan.To == 0)
            return Failure("scan needs --from and --to, " + range);
        if (options.Scan.From > options.Scan.To)
            return Failure("scan needs --from at most --to, " + range);
        if (options.Scan.Map && options.Scan.Over != TSetting::Frequency)
            return Failure("scan --map varies voltage and frequency; it takes no --over " +
                           std::string(SettingName(options.Scan.Over)));
        const char* fixed = nullptr;
        if (options.Scan.Map)
            fixed = was_given("--voltage")     ? "--voltage"
                    : was_given("--frequency") ? "--frequency"
                                               : nullptr;
        else if (was_given(SettingOption(options.Scan.Over).Name))
            fixed = SettingOption(options.Scan.Over).Name;
        if (fixed)
            return Failure(
                std::string("scan varies the ") +
                (options.Scan.Map ? "voltage and frequency" : SettingName(options.Scan.Over)) +
                "; it takes no " + fixed);
        if (!options.Scan.Map && (was_given("--voltage-from") || was_given("--voltage-to") ||
                                  was_given("--voltage-step")))
            return Failure("scan takes --voltage-from, --voltage-to and --voltage-step only with "
                           "--map");
        if (options.Scan.VoltageFrom > options.Scan.VoltageTo)
            return Failure("scan --map needs --voltage-from at most --voltage-to, voltage "
                           "positions from 10 to 200");
    }
    if (options.Command == TCommand::Single && !options.PlotFile.empty() && !options.Gaps)
        return Failure("single takes --plot only with --gaps, the table it draws");
    if (options.Command == TCommand::Single && options.Frames.Every != 0 && !DrawsFrames(options))
        return Failure("single takes --every only with --frames or --gif, where the frames go");
    if (was_given("--delay") && options.Frames.GifFile.empty())
        return Failure(command + " takes --delay only with --gif, the animation to write");
    if (options.Command == TCommand::Bunch && options.Bunch.Steps == 0)
        return Failure("bunch needs --steps, a whole number from 1 to " +
                       std::to_string(kMaxCount));
    return {options, ""};
}

} // namespace velantor::cli
