// Bunch run. The step pumps events at its end, after the injection.
#include "model/bunch_run.h"

#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/run_step.h"
#include "model/species.h"

namespace velantor {

int32_t InjectionCounter = 0;

void StartBunchRun() {
    PrepareBunchRun();
    RunBunches();
}

void PrepareBunchRun() {
    ClearRunFlags(false);
    RunHooks.RestartSweep();
    RunHooks.ResetViewBuffer();
    ClearParticles();
    InjectInitialBunch();
}

void RunBunches() {
    int32_t polaritySign = +1;
    BeginRun();
    InjectionCounter = 0;
    RfClock = 0;
    double sweepStart = 0;
    double runTime = 0;
    double traceValue = 0;
    ResetBunchTally();

    const long double entrance = LineEntrance();
    for (;;) {
        FlipPolarityIfDue(polaritySign);

        // The pass leaves the newest entry, at ParticleCount, waiting at the entrance; an entry
        // that moves down into a freed slot is not moved again in this step.
        int32_t i = 1;
        int32_t visitedCount = 0;
        BunchExitCount = 0;
        RunHooks.SetNotXorPen();
        const int voltagePosition = RunHooks.VoltagePosition();
        do {
            ++visitedCount;
            TParticle& p = Particles[i];
            EvaluateGapField(p.X, runTime, voltagePosition);
            Integrate(p);
            MoveMarker(p, 1);
            if (!(0 < p.X && p.X <= BunchRunEnd)) {
                TallyExit(i, RunTimeAfterStep(runTime));
                RemoveParticle(i);
            }
            ++i;
        } while (i < ParticleCount);

        RunHooks.BlitView();
        if (!(Particles[1].X > entrance))
            RfClock = 0;
        const int32_t tx = PlotTrace(sweepStart, traceValue);
        RestartSweepIfFull(tx, sweepStart);
        ++InjectionCounter;
        AdvanceClocks(runTime);

        if (InjectionCounter >= StepsPerInjection && visitedCount < 2000 &&
            CachedPhaseCos(line_tables::RunTimeCos, runTime) > 0.99L) {
            ComputeInjectionSpeed(RunHooks.VoltagePosition());
            MakeFreshParticle();
            AppendInjectedParticle(runTime);
            InjectionCounter = 0;
            ++BunchTally.Injected;
        }

        ++BunchTally.Steps;
        PumpEvents();
        if (SingleMode)
            StopRequested = true;
        if (StopRequested)
            break;
    }

    if (ResetRequested)
        RunHooks.ResetView();
}

} // namespace velantor
