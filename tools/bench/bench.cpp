// velantor-bench: first the windowed run loop against the bare loop on real widgets, then how fast
// the model steps with the display hooks left empty, for one particle at the design point and for
// a bunch stream held at the table's cap of about 2000 particles.
#include "model/bunch_run.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"
#include "scan_throughput.h"
#include "stream_at_cap.h"
#include "view/offscreen_platform.h"
#include "window_loop.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>

namespace {

using namespace velantor;

// The figure to compare BM_SingleRunDesignPoint's s_per_step with: the same benchmark on this
// machine with the model before the polarity test, the trace point and the injection window
// shared the cosines of their clocks.
const char* const kEarlierSingleRun =
    "\nBM_SingleRunDesignPoint/1 before the shared cosines: 4.1 to 4.3 ms CPU per run of 10275\n"
    "steps, about 400 ns per step, measured on the 2-core development machine in turns with\n"
    "the model that shares them (2.4 to 2.7 ms, about 240 ns) under the same load.\n";

int64_t StepLimit = 0;
int64_t ParticleSteps = 0;
int32_t FewestParticles = 0;
int32_t MostParticles = 0;

// Called at the end of every bunch step: the table as the next pass will find it.
void CountBunchStep() {
    ParticleSteps += ParticleCount - 1;
    FewestParticles = std::min(FewestParticles, ParticleCount);
    MostParticles = std::max(MostParticles, ParticleCount);
    if (BunchTally.Steps >= StepLimit)
        StopRequested = true;
}

// Argument 1: the trace option "konstant" reported checked, as in the window; 0: neither, as
// velantor-cli reports it when it draws no trace.
void BM_SingleRunDesignPoint(benchmark::State& state) {
    StartUpModel(2000);
    RunHooks = TRunHooks{};
    if (state.range(0) == 0)
        RunHooks.TraceConstant = [] { return false; };
    StartSingleParticleRun();
    const int64_t stepsPerRun = SingleTally.Steps;

    for (auto _ : state)
        StartSingleParticleRun();
    state.counters["steps_per_run"] = static_cast<double>(stepsPerRun);
    state.counters["steps_per_second"] = benchmark::Counter(
        static_cast<double>(stepsPerRun), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["s_per_step"] =
        benchmark::Counter(static_cast<double>(stepsPerRun),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SingleRunDesignPoint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Every iteration continues the stream at the cap for a fixed number of steps.
void BM_BunchStepsAtCap(benchmark::State& state) {
    RunHooks = TRunHooks{};
    RunHooks.VoltagePosition = [] { return bench::kCapVoltage; };
    RunHooks.ProcessEvents = CountBunchStep;
    bench::PrepareStreamAtCap();

    StepLimit = state.range(0);
    ParticleSteps = 0;
    FewestParticles = ParticleCount;
    MostParticles = ParticleCount;
    for (auto _ : state) {
        StopRequested = false;
        SingleMode = false;
        RunBunches();
    }
    state.counters["fewest_particles"] = FewestParticles;
    state.counters["most_particles"] = MostParticles;
    state.counters["particle_steps"] = static_cast<double>(ParticleSteps);
    state.counters["s_per_particle_step"] =
        benchmark::Counter(static_cast<double>(ParticleSteps),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BunchStepsAtCap)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    velantor::ChooseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    velantor::bench::MeasureWindowLoop();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::puts(kEarlierSingleRun);
    velantor::bench::MeasureScanThroughput();
    return 0;
}
