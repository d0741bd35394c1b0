// Runs per second of velantor-cli's scan with one job and with one job per core.
#pragma once

namespace velantor::bench {

/// Times the same scan with --jobs 1 and with the default job count, and prints both rates.
void MeasureScanThroughput();

} // namespace velantor::bench
