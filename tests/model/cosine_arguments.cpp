// Every argument the model's cosine takes in a full single run and a bunch run at three settings,
// as "argument result glibc" lines of x87 bit patterns (sign and exponent, significand):
// cosine_rounding.py checks each result against a high-precision cosine, and counts where glibc's
// cosl differs. With --stdin it prints the same lines for the arguments it reads instead (the
// sweep of cosine_sweep.py). The linker (--wrap) hands the model's calls to the recorder, so the
// model needs no hook for them.
#include "model/bunch_run.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

using velantor::SoftExtended;

SoftExtended RealCos(SoftExtended x) __asm__("__real__ZN8velantor3CosENS_12SoftExtendedE");
SoftExtended RecordedCos(SoftExtended x) __asm__("__wrap__ZN8velantor3CosENS_12SoftExtendedE");

namespace {

std::set<std::pair<uint16_t, uint64_t>> Arguments;
int64_t Calls = 0;

long double Hard(uint16_t signExponent, uint64_t significand) {
    long double x = 0;
    std::memcpy(&x, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &signExponent, 2);
    return x;
}

struct TSetting {
    velantor::Species SpeciesChoice;
    int Voltage, Frequency, Speed;
};
TSetting Setting;
int64_t BunchSteps = 0;

} // namespace

SoftExtended RecordedCos(SoftExtended x) {
    ++Calls;
    Arguments.insert({x.SignExponentBits(), x.Significand});
    return RealCos(x);
}

// Prints the line of one argument: its bits, the software cosine's and glibc's.
void PrintLine(uint16_t signExponent, uint64_t significand) {
    using velantor::SoftExtended;
    const SoftExtended x = SoftExtended::FromBits(signExponent, significand);
    const SoftExtended c = RealCos(x);
    long double glibc = std::cos(Hard(signExponent, significand));
    uint64_t g = 0;
    uint16_t ge = 0;
    std::memcpy(&g, &glibc, 8);
    std::memcpy(&ge, reinterpret_cast<char*>(&glibc) + 8, 2);
    std::printf("%04x:%016llx %04x:%016llx %04x:%016llx\n", signExponent,
                static_cast<unsigned long long>(significand), c.SignExponentBits(),
                static_cast<unsigned long long>(c.Significand), ge,
                static_cast<unsigned long long>(g));
}

int main(int argc, char** argv) {
    using namespace velantor;
    // --stdin: the arguments come as "sign-exponent:significand" lines in hexadecimal instead.
    if (argc > 1 && std::strcmp(argv[1], "--stdin") == 0) {
        unsigned signExponent = 0;
        unsigned long long significand = 0;
        while (std::scanf("%x:%llx", &signExponent, &significand) == 2)
            PrintLine(static_cast<uint16_t>(signExponent), significand);
        return 0;
    }
    const TSetting settings[] = {{Species::Proton, 100, 2000, 120},
                                 {Species::Deuteron, 60, 1415, 40},
                                 {Species::Triton, 200, 4000, 400}};
    for (const TSetting& s : settings) {
        Setting = s;
        StartUpModel(s.Frequency);
        SeedRandom(1);
        SelectSpecies(s.SpeciesChoice);
        RunHooks = TRunHooks{};
        RunHooks.VoltagePosition = [] { return Setting.Voltage; };
        RunHooks.SpeedPosition = [] { return Setting.Speed; };
        // The window's drawing hooks are empty, but the trace asks for its cosines.
        Paused = false;
        StartSingleParticleRun();
        BunchSteps = 6000;
        RunHooks.ProcessEvents = [] {
            if (!SingleMode && BunchTally.Steps >= BunchSteps)
                StopRequested = true;
        };
        StartBunchRun();
    }
    for (const auto& [signExponent, significand] : Arguments)
        PrintLine(signExponent, significand);
    std::fprintf(stderr, "%lld calls, %zu arguments\n", static_cast<long long>(Calls),
                 Arguments.size());
    return 0;
}
