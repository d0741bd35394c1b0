// What the runs share with the shell: the four run flags, the display clock, the step time, and
// the hook table through which a run reaches the window (event pump, drawing, controls, fields).
#pragma once

#include <cstdint>
#include <string>

namespace velantor {

extern bool StopRequested;  ///< a run in progress ends at its next check
extern bool Paused;         ///< a run in progress spins in its event pump
extern bool ResetRequested; ///< a run that ends restores the empty view and trace
extern bool SingleMode;     ///< the run started last was a single-particle run

extern long double RfClock;  ///< model s; drives only the polarity labels and the trace
extern long double StepTime; ///< model s integrated in the current step

/// Everything a run needs from the window. A table of empty hooks is valid: a headless run then
/// sees the window's start settings (100 kV, speed 120, trace "konstant") and draws nothing.
struct TRunHooks {
    void (*ProcessEvents)(); ///< handle all pending input, then return

    void (*ShowPolarity)(int32_t sign);
    void (*SetNotXorPen)();
    void (*DrawParticleMarker)(int32_t px, int32_t py, int width);
    void (*BlitView)();
    void (*ResetViewBuffer)();
    void (*PlotTracePoint)(int32_t tx, double value);
    void (*DrawGapMarker)(int32_t tx);
    void (*RestartSweep)();
    void (*ResetView)();

    int (*VoltagePosition)();   ///< ScrollBar1, 10..200
    int (*SpeedPosition)();     ///< ScrollBar2, 1..400
    bool (*TraceConstant)();    ///< RadioButton1 "konstant" checked
    bool (*TraceVariable)();    ///< RadioButton2 "variabel" checked

    void (*SetFinalSpeedField)(const std::string& text); ///< Edit1
    void (*SetFlightTimeField)(const std::string& text); ///< Edit4
};

extern TRunHooks RunHooks;

/// The table of empty hooks.
TRunHooks EmptyRunHooks();

} // namespace velantor
