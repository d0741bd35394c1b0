// Progress of long work on stderr: a line redrawn in place when stderr is a terminal, so pipes and
// files get nothing of it; or, for a program that reads it, one plain line per report.
#pragma once

#include "settings.h"

#include <chrono>
#include <cstdint>

namespace velantor::material {

struct TProgress {
    TProgressMode Mode = TProgressMode::None; ///< Auto only while stderr is a terminal
    int64_t Total = 0;
    const char* Unit = "";
    std::chrono::steady_clock::time_point Start;
    std::chrono::steady_clock::time_point LastDrawn;
    int64_t LastDone = -1; ///< the count last shown, so the total is shown once
};

/// Starts an indicator for `total` pieces of work called `unit` ("runs", "steps", "frames").
TProgress BeginProgress(int64_t total, const char* unit, TProgressMode mode);

/// At most ten times a second, and always when done reaches the total: in a terminal
/// "done/total unit, percent, time left"; as lines "progress DONE TOTAL UNIT".
void ReportProgress(TProgress& progress, int64_t done);

/// Clears the terminal's line, leaving the terminal as it was.
void EndProgress(TProgress& progress);

} // namespace velantor::material
