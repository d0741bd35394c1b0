// The pieces of a simulation step that the single-particle run and the bunch run share.
#pragma once

#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/species.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace velantor {

/// Nearest integer, halves to even: lrint rounds in the current mode, which is the default one.
/// Built with -fno-math-errno it is a single integer store of the x87 value (fistp); nearbyint
/// would save and restore the floating-point environment on every call.
[[gnu::always_inline]] inline int32_t RoundToPixel(Extended v) {
    return static_cast<int32_t>(Lrint(v));
}

/// The view pixel of a position in metres: round(366 x m), the product rounded to extended
/// first, halves to even.
[[gnu::always_inline]] inline int32_t PixelOf(Extended m) {
    return static_cast<int32_t>(LrintProduct(366, m));
}

/// The hooks of a step as a type, so that each run's step is written once and instantiated
/// twice: through the hook table, as the window fills it, and headless, where the drawing calls
/// compile away and the display's own arithmetic (polarity test, trace value and column) is left
/// out. Both call the pump and ask for the voltage position through the table.
struct TTableHooks {
    static constexpr bool Shown = true;
    static void ProcessEvents() { RunHooks.ProcessEvents(); }
    static int VoltagePosition() { return RunHooks.VoltagePosition(); }
    static bool TraceConstant() { return RunHooks.TraceConstant(); }
    static bool TraceVariable() { return RunHooks.TraceVariable(); }
    static void ShowPolarity(int32_t sign) { RunHooks.ShowPolarity(sign); }
    static void SetNotXorPen() { RunHooks.SetNotXorPen(); }
    static void DrawParticleMarker(int32_t px, int32_t py, int width) {
        RunHooks.DrawParticleMarker(px, py, width);
    }
    static void BlitView() { RunHooks.BlitView(); }
    static void PlotTracePoint(int32_t tx, double value) { RunHooks.PlotTracePoint(tx, value); }
    static void DrawGapMarker(int32_t tx) { RunHooks.DrawGapMarker(tx); }
    static void RestartSweep() { RunHooks.RestartSweep(); }
    static void ResetView() { RunHooks.ResetView(); }
};

struct THeadlessHooks {
    static constexpr bool Shown = false;
    static void ProcessEvents() { RunHooks.ProcessEvents(); }
    static int VoltagePosition() { return RunHooks.VoltagePosition(); }
    static void SetNotXorPen() {}
    static void DrawParticleMarker(int32_t, int32_t, int) {}
    static void BlitView() {}
    static void DrawGapMarker(int32_t) {}
    static void ResetView() {}
};

/// Flips the sign and rewrites the labels when cos(2 pi f RfClock) x sign > 0.
template <class THooks> void FlipPolarityIfDue(int32_t& polaritySign) {
    if constexpr (THooks::Shown) {
        if (CachedPhaseCosSign(line_tables::RfClockCos, RfClock) * polaritySign > 0) {
            polaritySign = polaritySign == -1 ? 1 : -1;
            THooks::ShowPolarity(polaritySign);
        }
    }
}

/// The event pump, once and then again while the run is paused.
template <class THooks> void PumpEvents() {
    do
        THooks::ProcessEvents();
    while (Paused);
}

/// x := x + d, and the new x. A zero d leaves every x but a zero exactly as it is (NaN and
/// infinity included), so the store, an 80-bit store of the x87 and slow, is left out then:
/// outside the gaps the speed does not change, and across the line nothing moves.
[[gnu::always_inline]] inline Extended AddTo(Extended& x, Extended d) {
    const Extended old = x;
    if (IsZero(d) && !IsZero(old))
        return old;
    const Extended sum = old + d;
    x = sum;
    return sum;
}

/// AddTo(x, a x b). A zero a is quicker to see from its bits than the product to make: a zero
/// times a finite b is a zero, which leaves a non-zero x as it is.
[[gnu::always_inline]] inline Extended AddProductTo(Extended& x, const Extended& a,
                                                    const Extended& b) {
    if (IsZeroBits(a) && IsFiniteBits(b) && !IsZeroBits(x))
        return x;
    return AddTo(x, a * b);
}

struct TPosition {
    Extended X, Y;
};

/// Velocity first, then position with the new velocity, over dt, the StepTime of the step, in
/// the field just evaluated; returns the new position, which the step goes on with.
[[gnu::always_inline]] inline TPosition Integrate(TParticle& p, const TGapField& field,
                                                  const Extended& dt) {
    // Outside the gaps the acceleration is +0, and +0 x dt is +0 for the finite step. Speed and
    // position change in nearly every step anyway; the position across the line nearly never.
    const Extended vx =
        field.In ? (p.VX = AddProduct(p.VX, field.Acceleration, dt)) : AddTo(p.VX, 0);
    const Extended x = p.X = AddProduct(p.X, vx, dt);
    return TPosition{x, AddProductTo(p.Y, p.VY, dt)};
}

/// A marker's row, PixelOf(Y), kept with the bits of the Y it was computed for. There is no
/// transverse force, so a particle's Y does not change from step to step, and its row is computed
/// again only when the bits of Y differ from the kept ones: whatever changes Y, and whichever
/// particle the slot holds, the row is the one of the current Y. All bits zero is +0 and its row
/// 0.
struct TRowMemo {
    uint64_t YSignificand;
    uint32_t YSignExponent;
    int32_t Row;
};
extern TRowMemo RowMemos[kParticleTableTop + 1]; ///< beside Particles, by index

/// Comparing integers is quicker than the product and its rounding in either type (the x87's
/// would load y, an 80-bit load).
[[gnu::always_inline]] inline int32_t RowOf(const Extended& y, TRowMemo& memo) {
    const TExtendedBits bits = BitsOf(y);
    if (bits.Significand != memo.YSignificand || bits.SignExponent != memo.YSignExponent)
        memo = TRowMemo{bits.Significand, bits.SignExponent, PixelOf(y)};
    return memo.Row;
}

/// Moves the particle's marker to its position `at` when the rounded pixel changed: erase the old
/// block, draw the new. `rowMemo` is the particle's slot of RowMemos.
template <class THooks>
[[gnu::always_inline]] inline void MoveMarker(TParticle& p, TPosition at, int width,
                                              TRowMemo& rowMemo) {
    const int32_t px = PixelOf(at.X);
    const int32_t py = RowOf(p.Y, rowMemo); // at.Y is p.Y, as Integrate leaves it
    if (px != p.PixelX || py != p.PixelY) {
        THooks::DrawParticleMarker(p.PixelX, p.PixelY, width);
        THooks::DrawParticleMarker(px, py, width);
        p.PixelX = px;
        p.PixelY = py;
    }
}

/// Trace value (kept when neither option is checked), column and point of this step; then the
/// gap marker at that column when the step began in a gap, and the wipe of the trace with the
/// next sweep's start when the column reached the right edge.
template <class THooks> void PlotTrace(bool gapMarker, double& sweepStart, double& traceValue) {
    if constexpr (THooks::Shown) {
        // The point asks for the phase at RfClock as often as a trace option is checked.
        if (THooks::TraceConstant())
            traceValue =
                static_cast<double>(CachedPhaseCos(line_tables::RfClockCos, RfClock) * 1000);
        if (THooks::TraceVariable())
            traceValue = static_cast<double>(
                CachedPhaseCos(line_tables::RfClockCos, RfClock) *
                ((Extended(THooks::VoltagePosition()) * kVariableTraceScale) * 10));
        const int32_t tx = RoundToPixel((RfClock - sweepStart) * 2.5e8) + 8;
        THooks::PlotTracePoint(tx, traceValue);
        if (gapMarker)
            THooks::DrawGapMarker(tx);
        if (tx >= 999) {
            THooks::RestartSweep();
            sweepStart = static_cast<double>(RfClock);
        }
    }
}

/// What both starts do to the display before their runs: a fresh sweep and view buffer.
void ResetDisplayForStart();

/// The RunTime that the clock advance of the current step reaches, rounded to double as stored.
[[gnu::always_inline]] inline double RunTimeAfterStep(double runTime) {
    return static_cast<double>(runTime + StepTime);
}

/// RunTime and RfClock advance by the step just integrated; then StepTime takes TimeStep, so a
/// speed change made during this step applies from the next one.
[[gnu::always_inline]] inline void AdvanceClocks(double& runTime) {
    const Extended dt = StepTime;
    RfClock = RfClock + dt;
    runTime = RunTimeAfterStep(runTime);
    // Equal values of the step are equal bits (both positive), and the store is slow; the bits
    // are compared in memory, without loading TimeStep.
    const TExtendedBits now = BitsOf(StepTime), next = BitsOf(TimeStep);
    if (now.Significand != next.Significand || now.SignExponent != next.SignExponent)
        StepTime = TimeStep;
}

/// What both start handlers do first: SingleMode as given, no stop or reset pending, and the two
/// result fields blanked with six spaces.
void ClearRunFlags(bool singleMode);

/// Both runs set their time step and gap width alike when they start.
void BeginRun();

} // namespace velantor
