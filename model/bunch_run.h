// The bunch run: a continuous stream of particles injected in packets around each maximum of
// the generator voltage, until a stop is requested.
#pragma once

#include <cstdint>

namespace velantor {

extern int32_t InjectionCounter; ///< steps since the last injection

/// What the run has done since it started, for observers such as the command-line runner.
struct TBunchTally {
    int64_t Steps;      ///< steps completed, counted before the step's event pump
    int64_t Injected;   ///< particles appended by the run (the first bunch not counted)
    int64_t LeftFarEnd; ///< removed beyond 2.8 m
    int64_t TurnedBack; ///< removed at or before the entrance
};
extern TBunchTally BunchTally;

/// What "Start: Teilchenpakete" does once Paused is cleared: PrepareBunchRun, then RunBunches.
void StartBunchRun();

/// The start's work before the run: flags, blank result fields, fresh trace and view buffer, the
/// first bunch.
void PrepareBunchRun();

/// Steps the stream until StopRequested (or SingleMode) is found after the event pump.
void RunBunches();

} // namespace velantor
