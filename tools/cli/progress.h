// A one-line progress indicator on stderr for long work of the runner; it shows only when stderr
// is a terminal, so pipes and files get nothing of it.
#pragma once

#include <chrono>
#include <cstdint>

namespace velantor::cli {

struct TProgress {
    bool Shown = false; ///< stderr is a terminal
    int64_t Total = 0;
    const char* Unit = "";
    std::chrono::steady_clock::time_point Start;
    std::chrono::steady_clock::time_point LastDrawn;
};

/// Starts an indicator for `total` pieces of work called `unit` ("runs", "steps", "frames").
TProgress BeginProgress(int64_t total, const char* unit);

/// "done/total unit, percent, time left"; redrawn at most ten times a second.
void ReportProgress(TProgress& progress, int64_t done);

/// Clears the line, leaving the terminal as it was.
void EndProgress(TProgress& progress);

} // namespace velantor::cli
