// velantor-model: the model's runs without Qt, for every processor the model is built for. single
// prints the CSV columns of the runner's single run that the model decides (final_speed,
// flight_time, steps, outcome, vx, run_time); bunch prints the bunch counters.
#include "model/bunch_run.h"
#include "model/bunch_tally.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"
#include "model/texts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace velantor {
namespace {

// Start values are used for any option not given on the command line.
struct TModelOptions {
    Species SpeciesChoice = Species::Proton;
    int Voltage = 100;
    int Frequency = 2000;
    int Speed = 120;
    // Only single reads this; its hook stops the run once this many steps are counted.
    int64_t MaxSteps = 1000000000;
    // 0 means --steps was not given; ParseOptions refuses a bunch run then.
    int64_t Steps = 0;
    // 0 means no --every: the bunch hook then prints only at multiples of Steps.
    int64_t Every = 0;
    // Empty unless --seed is given; only then is SeedRandom called.
    std::optional<uint32_t> Seed;
};

const char* const kUsage =
    "usage: velantor-model single [--species proton|deuteron|triton] [--voltage 10..200]\n"
    "                             [--frequency 500..4000] [--speed 1..400] [--max-steps N]\n"
    "       velantor-model bunch --steps N [--every N] [--seed K] [the settings of single]\n";

// Exits with status 2 after printing the reason and the usage to stderr; being noreturn lets
// SpeciesNamed end without a return.
[[noreturn]] void Refuse(const std::string& why) {
    std::fprintf(stderr, "velantor-model: %s\n%s", why.c_str(), kUsage);
    std::exit(2);
}

// Rejects empty text, any trailing characters ("12x") and values out of range: "--voltage 250"
// gives "--voltage: 250 is not a whole number from 10 to 200".
int64_t WholeNumber(std::string_view name, const std::string& text, int64_t low, int64_t high) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high)
        Refuse(std::string(name) + ": " + text + " is not a whole number from " +
               std::to_string(low) + " to " + std::to_string(high));
    return value;
}

Species SpeciesNamed(const std::string& text) {
    // Only the first letter counts, made lower case by setting bit 0x20, so "Proton", "p" and
    // "deut" are all accepted; empty text gives '\0' and is refused.
    const char first = text.empty() ? '\0' : static_cast<char>(text[0] | 0x20);
    if (first == 'p')
        return Species::Proton;
    if (first == 'd')
        return Species::Deuteron;
    if (first == 't')
        return Species::Triton;
    Refuse("--species: " + text + " is not proton, deuteron or triton");
}

TModelOptions ParseOptions(int argc, char** argv, bool bunch) {
    TModelOptions o;
    // argv[1] is the command, so options start at 2; a later repeat of an option overwrites the
    // earlier one.
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i], value;
        // "--voltage=120" splits at the first '='; otherwise the next argument is taken as the
        // value, whatever it begins with.
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            Refuse(name + " needs a value");
        }
        // Options of the other command fall through to "unknown option", so --steps is refused for
        // single and --max-steps for bunch.
        if (name == "--species")
            o.SpeciesChoice = SpeciesNamed(value);
        else if (name == "--voltage")
            o.Voltage = static_cast<int>(WholeNumber(name, value, 10, 200));
        else if (name == "--frequency")
            o.Frequency = static_cast<int>(WholeNumber(name, value, 500, 4000));
        else if (name == "--speed")
            o.Speed = static_cast<int>(WholeNumber(name, value, 1, 400));
        else if (name == "--max-steps" && !bunch)
            o.MaxSteps = WholeNumber(name, value, 1, INT64_MAX);
        else if (name == "--steps" && bunch)
            o.Steps = WholeNumber(name, value, 1, INT64_MAX);
        else if (name == "--every" && bunch)
            o.Every = WholeNumber(name, value, 1, INT64_MAX);
        else if (name == "--seed" && bunch)
            o.Seed = static_cast<uint32_t>(WholeNumber(name, value, 0, UINT32_MAX));
        else
            Refuse("unknown option " + name);
    }
    if (bunch && o.Steps == 0)
        Refuse("bunch needs --steps");
    return o;
}

// Global because the hook lambdas capture nothing and read the options and fields from here.
TModelOptions Options;
std::string FinalSpeedField, FlightTimeField;

// Strips only blanks: "  12.5 " becomes "12.5", and all blanks becomes empty.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

void InstallHooks(void (*processEvents)()) {
    // Starting from a default TRunHooks clears any hook a caller does not set here.
    RunHooks = TRunHooks{};
    RunHooks.Headless = true;
    RunHooks.ProcessEvents = processEvents;
    RunHooks.VoltagePosition = [] { return Options.Voltage; };
    RunHooks.SpeedPosition = [] { return Options.Speed; };
    // The model hands over its display text; trimming it keeps padding out of the CSV fields.
    RunHooks.SetFinalSpeedField = [](std::string_view text) { FinalSpeedField = Trimmed(text); };
    RunHooks.SetFlightTimeField = [](std::string_view text) { FlightTimeField = Trimmed(text); };
}

void PrepareModel() {
    StartUpModel(Options.Frequency);
    SelectSpecies(Options.SpeciesChoice);
    Paused = false;
}

int RunSingle() {
    // The single run's only stop condition: once the step count reaches MaxSteps the run is asked
    // to stop.
    InstallHooks([] {
        if (SingleTally.Steps >= Options.MaxSteps)
            StopRequested = true;
    });
    PrepareModel();
    StartSingleParticleRun();
    // The header and the one row go out after StartSingleParticleRun returns, so they hold the
    // run's final tallies.
    std::printf("final_speed,flight_time,steps,outcome,vx,run_time\n%s,%s,%lld,%s,%s,%s\n",
                FinalSpeedField.c_str(), FlightTimeField.c_str(),
                static_cast<long long>(SingleTally.Steps), OutcomeName(SingleTally.Outcome),
                std::string(GeneralText(Particles[0].VX, 21)).c_str(),
                std::string(GeneralText(SingleTally.RunTime, 17)).c_str());
    return 0;
}

int RunBunch() {
    // The runner counts the particles, not the table's entries: the first bunch is counted and
    // the empty entry it leaves, which the first steps remove, is not.
    InstallHooks([] {
        const int64_t step = BunchTally.Steps;
        // With Steps 1000 and Every 300 rows come at steps 300, 600, 900 and, by the second test,
        // at 1000; with no --every, only at 1000.
        const int64_t every = Options.Every != 0 ? Options.Every : Options.Steps;
        const int64_t turnedBack = BunchTally.TurnedBack - BunchTally.RemovedEmpty;
        if (step % every == 0 || step == Options.Steps)
            std::printf("%lld,%d,%lld,%lld,%lld\n", static_cast<long long>(step), ParticleCount,
                        static_cast<long long>(ParticleCount + BunchTally.LeftFarEnd + turnedBack),
                        static_cast<long long>(BunchTally.LeftFarEnd),
                        static_cast<long long>(turnedBack));
        // Stops the run at Steps even when that is not a multiple of every.
        if (step >= Options.Steps)
            StopRequested = true;
    });
    RunHooks.Records = false; // the counters are all it prints
    PrepareModel();
    // Seeded after the model is prepared; without --seed no seeding happens here.
    if (Options.Seed)
        SeedRandom(*Options.Seed);
    // The header must come before the run, since the rows are printed by the hook during it.
    std::printf("step,particle_count,injected,left_far_end,turned_back\n");
    StartBunchRun();
    return 0;
}

} // namespace
} // namespace velantor

int main(int argc, char** argv) {
    using namespace velantor;
    const std::string command = argc > 1 ? argv[1] : "";
    if (command != "single" && command != "bunch")
        Refuse(command.empty() ? "no command" : "unknown command " + command);
    // Options must be set before a run, because the hooks read it while the model steps.
    Options = ParseOptions(argc, argv, command == "bunch");
    const int status = command == "single" ? RunSingle() : RunBunch();
    // Buffered rows are flushed here; a write error such as a full disk makes the exit status 1,
    // so a cut-off table does not pass for a finished one.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("velantor-model: standard output");
        return 1;
    }
    return status;
}
