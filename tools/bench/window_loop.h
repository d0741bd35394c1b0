// Steps per second of the windowed run loop on real widgets, against the bare loop that does only
// the work every step must do.
#pragma once

namespace velantor::bench {

/// Shows the two display areas in a window and measures, side by side, the bare loop, the single
/// run at the design point and the bunch stream at the cap; prints steps/s and the ratios to the
/// bare loop. Needs the application object.
void MeasureWindowLoop();

} // namespace velantor::bench
