// Shared step operations of both runs.
#include "model/run_step.h"

#include "model/line.h"
#include "model/species.h"

namespace velantor {

void ResetDisplayForStart() {
    if (RunHooks.Headless)
        return;
    RunHooks.RestartSweep();
    RunHooks.ResetViewBuffer();
}

void FlipPolarityIfDue(int32_t& polaritySign) { FlipPolarityIfDue<TTableHooks>(polaritySign); }

void PumpEvents() { PumpEvents<TTableHooks>(); }

void MoveMarker(TParticle& p, int width) { MoveMarker<TTableHooks>(p, width); }

int32_t PlotTrace(double sweepStart, double& traceValue) {
    if (RunHooks.TraceConstant())
        traceValue =
            static_cast<double>(CachedPhaseCos(line_tables::RfClockCos, RfClock) * 1000.0L);
    if (RunHooks.TraceVariable())
        traceValue = static_cast<double>(CachedPhaseCos(line_tables::RfClockCos, RfClock) *
                                         ((RunHooks.VoltagePosition() * 0.7L) * 10.0L));
    const int32_t tx = RoundToPixel((RfClock - sweepStart) * 2.5e8L) + 8;
    RunHooks.PlotTracePoint(tx, traceValue);
    return tx;
}

void RestartSweepIfFull(int32_t tx, double& sweepStart) {
    if (tx >= 999) {
        RunHooks.RestartSweep();
        sweepStart = static_cast<double>(RfClock);
    }
}

void ClearRunFlags(bool singleMode) {
    SingleMode = singleMode;
    StopRequested = false;
    ResetRequested = false;
    RunHooks.SetFinalSpeedField("      ");
    RunHooks.SetFlightTimeField("      ");
}

void BeginRun() {
    UpdateTimeStep(RunHooks.SpeedPosition());
    GapWidth = 0.01;
    StepTime = TimeStep;
}

} // namespace velantor
