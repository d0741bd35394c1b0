// How long a job took and how long it still takes, in words, and a time left that stays steady
// while the runner's pace varies.
#pragma once

#include <QString>

#include <optional>

namespace velantor::material_window {

/// "0,4 s" below ten seconds, "38 s", "2 min 5 s", "1 h 12 min".
QString DurationText(double seconds);

/// "40 s", "38 min", "1 h 12 min": as precise as an estimate is worth.
QString RoughDuration(double seconds);

/// "noch etwa 40 s", "noch etwa 38 min"
QString TimeLeftText(double seconds);

/// The time left from the progress so far, smoothed: each new estimate pulls the last one,
/// counted down since, only part of the way towards itself.
class TTimeLeft {
public:
    void Start();
    /// done of total after elapsed seconds; nothing until the pace can be told.
    std::optional<double> Update(qint64 done, qint64 total, double elapsed);

private:
    std::optional<double> Left;
    double Then = 0; ///< elapsed at the last update
};

} // namespace velantor::material_window
