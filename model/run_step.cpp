// Shared step operations of both runs.
#include "model/run_step.h"

#include "model/line.h"
#include "model/species.h"

namespace velantor {

namespace {

// The trace point asks for the phase at RfClock as often as a trace option is checked.
long double RfClockPhaseCos() { return CachedPhaseCos(line_tables::RfClockCos, RfClock); }

} // namespace

void FlipPolarityIfDue(int32_t& polaritySign) {
    if (CachedPhaseCosSign(line_tables::RfClockCos, RfClock) * polaritySign > 0) {
        polaritySign = polaritySign == -1 ? 1 : -1;
        RunHooks.ShowPolarity(polaritySign);
    }
}

void PumpEvents() {
    do
        RunHooks.ProcessEvents();
    while (Paused);
}

int32_t PlotTrace(double sweepStart, double& traceValue) {
    if (RunHooks.TraceConstant())
        traceValue = static_cast<double>(RfClockPhaseCos() * 1000.0L);
    if (RunHooks.TraceVariable())
        traceValue = static_cast<double>(RfClockPhaseCos() *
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

void AdvanceClocks(double& runTime) {
    RfClock = RfClock + StepTime;
    runTime = RunTimeAfterStep(runTime);
    StepTime = TimeStep;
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
