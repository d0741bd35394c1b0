// The bunch run: a continuous stream of particles injected in packets around each maximum of
// the generator voltage, until a stop is requested.
#pragma once

#include "model/bunch_tally.h"

#include <cstdint>

namespace velantor {

extern int32_t InjectionCounter; ///< steps since the last injection

/// What "Start: Teilchenpakete" does once Paused is cleared: PrepareBunchRun, then RunBunches.
void StartBunchRun();

/// The start's work before the run: flags, blank result fields, fresh trace and view buffer, the
/// first bunch.
void PrepareBunchRun();

/// Steps the stream until StopRequested (or SingleMode) is found after the event pump.
void RunBunches();

} // namespace velantor
