// Run flags, clocks and the hook table, all starting empty.
#include "model/run_state.h"

namespace velantor {

bool StopRequested = false;
bool Paused = false;
bool ResetRequested = false;
bool SingleMode = false;

long double RfClock = 0;
long double StepTime = 0;

TRunHooks EmptyRunHooks() {
    return TRunHooks{
        .ProcessEvents = [] {},
        .ShowPolarity = [](int32_t) {},
        .SetNotXorPen = [] {},
        .DrawParticleMarker = [](int32_t, int32_t, int) {},
        .BlitView = [] {},
        .ResetViewBuffer = [] {},
        .PlotTracePoint = [](int32_t, double) {},
        .DrawGapMarker = [](int32_t) {},
        .RestartSweep = [] {},
        .ResetView = [] {},
        .VoltagePosition = [] { return 100; },
        .SpeedPosition = [] { return 120; },
        .TraceConstant = [] { return true; },
        .TraceVariable = [] { return false; },
        .SetFinalSpeedField = [](const std::string&) {},
        .SetFlightTimeField = [](const std::string&) {},
    };
}

TRunHooks RunHooks = EmptyRunHooks();

} // namespace velantor
