// What the runs share with the shell: the four run flags, the display clock, the step time, and
// the hook table through which a run reaches the window (event pump, drawing, controls, fields).
#pragma once

#include "model/extended.h"

#include <cstdint>
#include <string_view>

namespace velantor {

extern bool StopRequested;  ///< a run in progress ends at its next check
extern bool Paused;         ///< a run in progress spins in its event pump
extern bool ResetRequested; ///< a run that ends restores the empty view and trace
extern bool SingleMode;     ///< the run started last was a single-particle run

extern Extended RfClock;  ///< model s; drives only the polarity labels and the trace
extern Extended StepTime; ///< model s integrated in the current step

/// Everything a run needs from the window. Every hook starts empty, so `TRunHooks{}` is valid: a
/// headless run then sees the window's start settings (100 kV, speed 120, trace "konstant") and
/// draws nothing.
struct TRunHooks {
    void (*ProcessEvents)() = [] {}; ///< handle all pending input, then return

    void (*ShowPolarity)(int32_t sign) = [](int32_t) {};
    void (*SetNotXorPen)() = [] {};
    void (*DrawParticleMarker)(int32_t px, int32_t py, int width) = [](int32_t, int32_t, int) {};
    void (*BlitView)() = [] {};
    void (*ResetViewBuffer)() = [] {};
    void (*PlotTracePoint)(int32_t tx, double value) = [](int32_t, double) {};
    void (*DrawGapMarker)(int32_t tx) = [](int32_t) {};
    void (*RestartSweep)() = [] {};
    void (*ResetView)() = [] {};

    int (*VoltagePosition)() = [] { return 100; };  ///< ScrollBar1, 10..200
    int (*SpeedPosition)() = [] { return 120; };    ///< ScrollBar2, 1..400
    bool (*TraceConstant)() = [] { return true; };  ///< RadioButton1 "konstant" checked
    bool (*TraceVariable)() = [] { return false; }; ///< RadioButton2 "variabel" checked

    void (*SetFinalSpeedField)(std::string_view text) = [](std::string_view) {}; ///< Edit1
    void (*SetFlightTimeField)(std::string_view text) = [](std::string_view) {}; ///< Edit4

    /// Nothing is shown: the runs call none of the drawing hooks above and ask for no trace
    /// option, so their steps compile without them; the pump, the two positions and the result
    /// fields are still called. Read when a run starts; results and state are the same as with
    /// the table.
    bool Headless = false;
    /// The bunch run keeps its records for observers: the exits of every step (BunchExits, with
    /// the energy each particle left with) and the gap passages (BunchPassages, and the gap
    /// fields of ParticleOrigins they are made from). Without them it keeps only BunchTally's
    /// counters, and the pass spends nothing on records. Read when a run starts; the run itself
    /// is the same.
    bool Records = true;
};

extern TRunHooks RunHooks;

} // namespace velantor
