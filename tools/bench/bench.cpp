// velantor-bench: first the windowed run loop against the bare loop on real widgets, then how fast
// the model steps with the display hooks left empty, for one particle at the design point and for
// a bunch stream held at the table's cap of about 2000 particles.
#include "view_qt/offscreen_platform.h"
#include "model/bunch_run.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"
#include "scan_throughput.h"
#include "stream_at_cap.h"
#include "window_loop.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace velantor;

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

// How a benchmark's run sees the window: the hook table with its hooks left empty, which reports
// the trace option "konstant" checked as the window does at start; the same table reporting
// neither option; or headless, as velantor-cli runs when it draws nothing.
enum THooksArg : int64_t { kTableKonstant, kTableNoTrace, kHeadless };

void InstallEmptyHooks(int64_t arg) {
    RunHooks = TRunHooks{};
    if (arg == kTableNoTrace)
        RunHooks.TraceConstant = [] { return false; };
    RunHooks.Headless = arg == kHeadless;
}

void BM_SingleRunDesignPoint(benchmark::State& state) {
    StartUpModel(2000);
    InstallEmptyHooks(state.range(0));
    StartSingleParticleRun();
    const int64_t stepsPerRun = SingleTally.Steps;

    for (auto _ : state)
        StartSingleParticleRun();
    state.counters["steps_per_run"] = static_cast<double>(stepsPerRun);
    state.counters["s_per_step"] =
        benchmark::Counter(static_cast<double>(stepsPerRun),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SingleRunDesignPoint)
    ->ArgName("hooks")
    ->Arg(kTableKonstant)
    ->Arg(kTableNoTrace)
    ->Arg(kHeadless)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// Every iteration continues the stream at the cap for a fixed number of steps.
void BM_BunchStepsAtCap(benchmark::State& state) {
    InstallEmptyHooks(state.range(0));
    RunHooks.VoltagePosition = [] { return bench::kCapVoltage; };
    RunHooks.ProcessEvents = CountBunchStep;
    bench::PrepareStreamAtCap();

    StepLimit = 500;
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
    state.counters["s_per_particle_step"] =
        benchmark::Counter(static_cast<double>(ParticleSteps),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BunchStepsAtCap)
    ->ArgName("hooks")
    ->Arg(kTableKonstant)
    ->Arg(kTableNoTrace)
    ->Arg(kHeadless)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// The console table as usual, and the best repetition of each benchmark's per-step cost kept for
// the summary.
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            for (const char* counter : {"s_per_step", "s_per_particle_step"}) {
                const auto it = run.counters.find(counter);
                if (it == run.counters.end())
                    continue;
                const std::string name = run.run_name.function_name + "/" + run.run_name.args;
                const double ns = it->second.value * 1e9;
                const auto [kept, fresh] = BestNs.emplace(name, ns);
                if (!fresh)
                    kept->second = std::min(kept->second, ns);
            }
        }
    }

    void PrintSummary() const {
        std::puts(
            "Model steps, best of the repetitions, ns of CPU time per step (per particle-step "
            "for the bunch):");
        std::printf("%-44s%12s%16s%12s\n", "", "table, empty", "table, no trace", "headless");
        Row("single run at the design point (10275 steps)", "BM_SingleRunDesignPoint");
        Row("bunch run near 2000 particles", "BM_BunchStepsAtCap");
        std::puts("");
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> BestNs;

    void Row(const char* title, const std::string& function) const {
        std::printf("%-44s", title);
        for (const THooksArg arg : {kTableKonstant, kTableNoTrace, kHeadless}) {
            const auto it = BestNs.find(function + "/hooks:" + std::to_string(arg));
            const int width = arg == kTableNoTrace ? 16 : 12;
            if (it == BestNs.end())
                std::printf("%*s", width, "-");
            else
                std::printf("%*.1f", width, it->second);
        }
        std::puts("");
    }
};

} // namespace

int main(int argc, char** argv) {
    velantor::ChooseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    velantor::bench::MeasureWindowLoop();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::puts("");
    reporter.PrintSummary();
    velantor::bench::MeasureScanThroughput();
    return 0;
}
