// scan: single runs over one setting, or over voltage x frequency, on several processes at once.
#pragma once

#include "options.h"

namespace velantor::cli {

/// Runs the scan the options describe, prints its table in the order of the positions whatever
/// the number of jobs, and draws its plot when one is asked for; returns the exit status.
int RunScan(const TOptions& options);

} // namespace velantor::cli
