// velantor-model-speed: how fast the model runs in the extended type it was built with, for the
// README's comparison of the x87, the software type natively and in WebAssembly. Times runs
// without a window and prints the CPU time per step (per particle-step is left to the reader: the
// bunch figure is per step of the whole pass), the best of three repetitions:
//   single: the proton at 10 kV, 5.00 MHz, speed 1 (about 4.75 million steps);
//   bunch:  tritons at 10 kV, 5.00 MHz, speed 400, 20 000 steps;
//   and the two runs at the window's start settings (20.00 MHz, 100 kV) as before: the single
//   run at speed 1, the bunch run at speed 120 for 20 000 steps.
// `velantor-model-speed single` or `bunch` times only that run; `--repeat N` takes the best of N.
#include "model/bunch_run.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace velantor {
namespace {

struct TSetting {
    const char* Name;
    Species SpeciesChoice;
    int Voltage, Frequency, Speed;
    int64_t BunchSteps; // 0: a single run
};

const TSetting kSettings[] = {
    {"single", Species::Proton, 10, 500, 1, 0},
    {"bunch", Species::Triton, 10, 500, 400, 20000},
    {"single-preset", Species::Proton, 100, 2000, 1, 0},
    {"bunch-preset", Species::Proton, 100, 2000, 120, 20000},
};

const TSetting* Current = nullptr;

// The process's CPU time; under node (WebAssembly), which has no CPU clock for it, the wall
// time of the one thread, the same while nothing else runs.
double CpuSeconds() {
#if defined(__EMSCRIPTEN__)
    return 1e-9 * static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
#else
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
#endif
}

int64_t Run(const TSetting& s) {
    Current = &s;
    StartUpModel(s.Frequency);
    SeedRandom(1);
    SelectSpecies(s.SpeciesChoice);
    RunHooks = TRunHooks{};
    RunHooks.Headless = true;
    RunHooks.VoltagePosition = [] { return Current->Voltage; };
    RunHooks.SpeedPosition = [] { return Current->Speed; };
    Paused = false;
    if (s.BunchSteps == 0) {
        StartSingleParticleRun();
        return SingleTally.Steps;
    }
    RunHooks.ProcessEvents = [] {
        if (BunchTally.Steps >= Current->BunchSteps)
            StopRequested = true;
    };
    StartBunchRun();
    return BunchTally.Steps;
}

} // namespace
} // namespace velantor

int main(int argc, char** argv) {
    using namespace velantor;
    int repeat = 3;
    const char* only = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else
            only = argv[i];
    }
    for (const TSetting& s : kSettings) {
        if (only != nullptr && std::strcmp(only, s.Name) != 0)
            continue;
        double best = 1e300, total = 0;
        int64_t steps = 0;
        for (int i = 0; i < repeat; ++i) {
            const double start = CpuSeconds();
            steps = Run(s);
            const double spent = CpuSeconds() - start;
            best = std::min(best, spent);
            total += spent;
        }
        std::printf("%-14s %9lld steps  %8.3f s CPU (best of %d, mean %.3f)  %9.1f ns per step\n",
                    s.Name, static_cast<long long>(steps), best, repeat, total / repeat,
                    1e9 * best / static_cast<double>(steps));
        std::fflush(stdout);
    }
    return 0;
}
