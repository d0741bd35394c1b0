// The model's part of program start: the state the window's creation handler leaves before any
// run, for the window and for every tool and test that drives the model without it.
#pragma once

namespace velantor {

/// Proton selected, the tube lengths and gap tables set, the four run flags clear, an empty
/// particle table, the random source seeded from the clock, and Frequency from the frequency
/// position (the window starts at 2000).
void StartUpModel(int frequencyPosition);

} // namespace velantor
