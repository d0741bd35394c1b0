// Single-particle run. The step pumps events at its start, after the polarity labels.
#include "model/single_run.h"

#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/run_step.h"
#include "model/species.h"
#include "model/texts.h"

namespace velantor {

void StartSingleParticleRun() {
    ClearRunFlags(true);
    ComputeInjectionSpeed(RunHooks.VoltagePosition());
    Particles[0] = TParticle{0, 0.1803L, InjectionSpeed, 0, -2, -2};
    RunHooks.RestartSweep();
    RunHooks.ResetViewBuffer();
    ClearParticles();
    RunSingleParticle();
}

void RunSingleParticle() {
    int32_t polaritySign = +1;
    BeginRun();
    RfClock = 0;
    double sweepStart = 0;
    double runTime = 0;
    double traceValue = 0;

    TParticle& p = Particles[0];
    const long double entrance = 2.0L * TubeLength[1];
    for (;;) {
        if (p.X > entrance)
            FlipPolarityIfDue(polaritySign);
        PumpEvents();
        RunHooks.SetNotXorPen();
        const bool inGapFlag = EvaluateGapField(p.X, runTime, RunHooks.VoltagePosition());
        Integrate(p);
        MoveMarker(p, 3);
        RunHooks.BlitView();
        if (!(p.X > entrance))
            RfClock = 0;
        const int32_t tx = PlotTrace(sweepStart, traceValue);
        if (inGapFlag)
            RunHooks.DrawGapMarker(tx);
        RestartSweepIfFull(tx, sweepStart);
        AdvanceClocks(runTime);
        if (StopRequested || p.X > 2.79L || p.X < 0)
            break;
    }

    if (p.X > 2.79L)
        RunHooks.SetFinalSpeedField(FinalSpeedText(p.VX));
    RunHooks.SetFlightTimeField(FlightTimeText(runTime));
    if (ResetRequested)
        RunHooks.ResetView();
}

} // namespace velantor
