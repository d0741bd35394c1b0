// The single-particle run: entry 0 from the entrance to the far end of the line, one time step
// at a time, ending with its final speed and acceleration time.
#pragma once

namespace velantor {

/// What "Start: einzelnes Teilchen" does once Paused is cleared: flags, blank result fields,
/// entry 0 at the entrance, fresh trace and view buffer, then the whole run.
void StartSingleParticleRun();

/// Steps entry 0 until it passes 2.79 m, leaves backwards, or a stop is requested.
void RunSingleParticle();

} // namespace velantor
