// velantor-model-speed: how fast the model runs in the extended type it was built with, for the
// README's comparison of the x87, the software type natively and in WebAssembly. Times a long
// single run and a bunch run without a window and prints nanoseconds per step; the best of three.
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

namespace velantor {
namespace {

int Speed = 1;
int64_t BunchSteps = 0;

template <class TRun> double BestNanosecondsPerStep(TRun run) {
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const int64_t steps = run();
        const std::chrono::duration<double, std::nano> spent =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, spent.count() / static_cast<double>(steps));
    }
    return best;
}

void Prepare() {
    StartUpModel(2000);
    SeedRandom(1);
    RunHooks = TRunHooks{};
    RunHooks.Headless = true;
    RunHooks.SpeedPosition = [] { return Speed; };
    Paused = false;
}

} // namespace
} // namespace velantor

int main() {
    using namespace velantor;
    const double single = BestNanosecondsPerStep([] {
        Prepare();
        Speed = 1; // the proton at the preset: 1 232 990 steps
        StartSingleParticleRun();
        return SingleTally.Steps;
    });
    const double bunch = BestNanosecondsPerStep([] {
        Prepare();
        Speed = 120;
        BunchSteps = 20000;
        RunHooks.ProcessEvents = [] {
            if (BunchTally.Steps >= BunchSteps)
                StopRequested = true;
        };
        StartBunchRun();
        return BunchTally.Steps;
    });
    std::printf("single run %.1f ns per step, bunch run %.0f ns per step\n", single, bunch);
    return 0;
}
