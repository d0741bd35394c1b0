// The pieces of a simulation step that the single-particle run and the bunch run share.
#pragma once

#include "particles.h"
#include "run_state.h"

#include <cmath>
#include <cstdint>

namespace velantor {

/// Nearest integer, halves to even (the default rounding mode; rint, unlike nearbyint, does not
/// save and restore the floating-point environment on every call).
inline int32_t RoundToPixel(long double v) { return static_cast<int32_t>(std::rint(v)); }

/// cos(2 pi x Frequency x t) in extended precision.
long double GeneratorPhaseCos(long double t);

/// Flips the sign and rewrites the labels when cos(2 pi f RfClock) x sign > 0.
void FlipPolarityIfDue(int32_t& polaritySign);

/// The event pump, once and then again while the run is paused.
void PumpEvents();

/// Velocity first, then position with the new velocity, over StepTime.
void Integrate(TParticle& p);

/// Moves the particle's marker when its rounded pixel changed: erase the old block, draw the new.
void MoveMarker(TParticle& p, int width);

/// Trace value (kept when neither option is checked), column and point of this step; returns tx.
int32_t PlotTrace(double sweepStart, double& traceValue);

/// Wipes the trace when the column reached the right edge and starts the next sweep.
void RestartSweepIfFull(int32_t tx, double& sweepStart);

/// RunTime and RfClock advance by the step just integrated; then StepTime takes TimeStep, so a
/// speed change made during this step applies from the next one.
void AdvanceClocks(double& runTime);

/// Both runs set their time step and gap width alike when they start.
void BeginRun();

} // namespace velantor
