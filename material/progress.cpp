// The terminal's progress line: carriage return, the text, erase to the end of the line.
#include "progress.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace velantor::material {

namespace {

std::string SecondsText(double seconds) {
    // Rounded to whole seconds; 125.4 s becomes 125, written as 2 min 5 s.
    const long whole = static_cast<long>(seconds + 0.5);
    if (whole < 60)
        return std::to_string(whole) + " s";
    return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

std::string TerminalLine(const TProgress& progress, int64_t done,
                         std::chrono::steady_clock::time_point now) {
    // The carriage return and the final erase redraw the line in place, wiping what is left of a
    // longer earlier line.
    std::string line =
        "\r" + std::to_string(done) + "/" + std::to_string(progress.Total) + " " + progress.Unit;
    if (progress.Total > 0)
        line += "  " + std::to_string(done * 100 / progress.Total) + " %";
    const double elapsed = std::chrono::duration<double>(now - progress.Start).count();
    // The time left assumes an even pace: elapsed time per item done times the items left, shown
    // only while the count is strictly between none and all.
    if (done > 0 && done < progress.Total)
        line += ", " +
                SecondsText(elapsed * static_cast<double>(progress.Total - done) /
                            static_cast<double>(done)) +
                " left";
    return line + "\033[K";
}

} // namespace

TProgress BeginProgress(int64_t total, const char* unit, TProgressMode mode) {
    TProgress progress;
    progress.Mode =
        mode == TProgressMode::Auto && isatty(STDERR_FILENO) != 1 ? TProgressMode::None : mode;
    progress.Total = total;
    progress.Unit = unit;
    progress.Start = std::chrono::steady_clock::now();
    // Dating the last drawing a second back lets the first report draw at once.
    progress.LastDrawn = progress.Start - std::chrono::seconds(1);
    return progress;
}

void ReportProgress(TProgress& progress, int64_t done) {
    if (progress.Mode == TProgressMode::None || done == progress.LastDone)
        return;
    const auto now = std::chrono::steady_clock::now();
    // Redrawn at most every 100 ms, but a count that has reached the total always draws, so the
    // final line is never skipped.
    if (now - progress.LastDrawn < std::chrono::milliseconds(100) && done < progress.Total)
        return;
    progress.LastDrawn = now;
    progress.LastDone = done;
    // Lines mode writes one plain line per update for a reading program; every other mode draws
    // the terminal line.
    const std::string line = progress.Mode == TProgressMode::Lines
                                 ? "progress " + std::to_string(done) + " " +
                                       std::to_string(progress.Total) + " " + progress.Unit + "\n"
                                 : TerminalLine(progress, done, now);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void EndProgress(TProgress& progress) {
    // Only Auto mode erases the drawn line; Lines output stays, and Auto is already None when
    // stderr is not a terminal.
    if (progress.Mode == TProgressMode::Auto) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
    // Once ended, any further report returns at once.
    progress.Mode = TProgressMode::None;
}

} // namespace velantor::material
