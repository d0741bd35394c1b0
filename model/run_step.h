// The pieces of a simulation step that the single-particle run and the bunch run share.
#pragma once

#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"

#include <cmath>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64, "the model needs the x87 extended type");

namespace velantor {

/// Nearest integer, halves to even: lrint rounds in the current mode, which is the default one.
/// Built with -fno-math-errno it is a single integer store of the x87 value (fistp); nearbyint
/// would save and restore the floating-point environment on every call.
inline int32_t RoundToPixel(long double v) { return static_cast<int32_t>(std::lrint(v)); }

/// Flips the sign and rewrites the labels when cos(2 pi f RfClock) x sign > 0.
void FlipPolarityIfDue(int32_t& polaritySign);

/// The event pump, once and then again while the run is paused.
void PumpEvents();

/// Velocity first, then position with the new velocity, over StepTime.
inline void Integrate(TParticle& p) {
    p.VX = p.VX + Acceleration * StepTime;
    p.X = p.X + p.VX * StepTime;
    p.Y = p.Y + p.VY * StepTime;
}

/// Moves the particle's marker when its rounded pixel changed: erase the old block, draw the new.
inline void MoveMarker(TParticle& p, int width) {
    const int32_t px = RoundToPixel(366.0L * p.X);
    const int32_t py = RoundToPixel(366.0L * p.Y);
    if (px != p.PixelX || py != p.PixelY) {
        RunHooks.DrawParticleMarker(p.PixelX, p.PixelY, width);
        RunHooks.DrawParticleMarker(px, py, width);
        p.PixelX = px;
        p.PixelY = py;
    }
}

/// Trace value (kept when neither option is checked), column and point of this step; returns tx.
int32_t PlotTrace(double sweepStart, double& traceValue);

/// Wipes the trace when the column reached the right edge and starts the next sweep.
void RestartSweepIfFull(int32_t tx, double& sweepStart);

/// The RunTime that the clock advance of the current step reaches, rounded to double as stored.
inline double RunTimeAfterStep(double runTime) { return static_cast<double>(runTime + StepTime); }

/// RunTime and RfClock advance by the step just integrated; then StepTime takes TimeStep, so a
/// speed change made during this step applies from the next one.
void AdvanceClocks(double& runTime);

/// What both start handlers do first: SingleMode as given, no stop or reset pending, and the two
/// result fields blanked with six spaces.
void ClearRunFlags(bool singleMode);

/// Both runs set their time step and gap width alike when they start.
void BeginRun();

} // namespace velantor
