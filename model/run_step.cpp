// Shared step operations of both runs.
#include "model/run_step.h"

#include "model/line.h"
#include "model/species.h"

namespace velantor {

// Zero-initialised, so each slot starts as the memo of +0 with row 0; any other Y computes its row
// on first use.
TRowMemo RowMemos[kParticleTableTop + 1] = {};

void ResetDisplayForStart() {
    if (RunHooks.Headless)
        return;
    RunHooks.RestartSweep();
    RunHooks.ResetViewBuffer();
}

void ClearRunFlags(bool singleMode) {
    SingleMode = singleMode;
    StopRequested = false;
    ResetRequested = false;
    RunHooks.SetFinalSpeedField("      ");
    RunHooks.SetFlightTimeField("      ");
}

void BeginRun() {
    // StepTime takes TimeStep only after this update, so the first step already integrates over
    // the current speed position's step.
    UpdateTimeStep(RunHooks.SpeedPosition());
    GapWidth = 0.01;
    StepTime = TimeStep;
}

} // namespace velantor
