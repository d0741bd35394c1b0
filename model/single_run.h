// The single-particle run: entry 0 from the entrance to the far end of the line, one time step
// at a time, ending with its final speed and acceleration time; and its tally for observers.
#pragma once

#include "model/extended.h"

#include <cstdint>

namespace velantor {

/// How a single run ended; Running while it is in progress.
enum class TOutcome { Running, End, Backwards, Stopped };

/// The outcome as the runners' tables write it: "end", "backwards" or "stopped" (a run still in
/// progress counts as stopped).
const char* OutcomeName(TOutcome outcome);

/// One passage of the single particle through a gap.
struct TGapCrossing {
    int32_t Gap;           ///< 1..9
    double RunTime;        ///< model s of the first step inside the gap
    Extended PhaseDegrees; ///< the gap voltage's phase from its accelerating crest then
    Extended EntryKeV;     ///< kinetic energy before that step, keV of the real machine
    Extended GainKeV;      ///< gained until the first step outside the gap (or the run's end)
};

inline constexpr int kMaxCrossings = 256;

/// What the single run has done since it started, for observers such as the command-line runner;
/// it is kept by the run, so an observer never repeats the run's arithmetic.
struct TSingleTally {
    int64_t Steps;  ///< steps begun, counted before the step's event pump
    double RunTime; ///< RunTime of the step in progress; after the run, the final RunTime
    TOutcome Outcome;
    int32_t CurrentGap;    ///< the gap the particle is crossing, 0 outside the gaps
    int32_t CrossingCount; ///< crossings begun; the first kMaxCrossings are kept
    TGapCrossing Crossings[kMaxCrossings];
};
extern TSingleTally SingleTally;

/// What "Start: einzelnes Teilchen" does once Paused is cleared: flags, blank result fields,
/// entry 0 at the entrance, fresh trace and view buffer, then the whole run.
void StartSingleParticleRun();

/// Steps entry 0 until it passes SingleRunEnd, leaves backwards, or a stop is requested.
void RunSingleParticle();

} // namespace velantor
