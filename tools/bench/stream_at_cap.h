// The bunch stream held at the table's cap, from which both the model and the window benchmark
// run.
#pragma once

namespace velantor::bench {

/// Voltage position of the stream at the cap; the hooks' VoltagePosition must report it.
inline constexpr int kCapVoltage = 10;

/// Slow tritons (10 kV) at the lowest frequency take about 17 RF periods to cross the line while
/// every period injects about 300, so the stream stays at the cap. The model as at start-up with
/// tritons at 5.00 MHz, the bunch start's own preparation, then the first bunch replaced by 2000
/// particles spread over the line, oldest first, not yet drawn.
void PrepareStreamAtCap();

} // namespace velantor::bench
