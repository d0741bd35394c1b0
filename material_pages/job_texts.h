// What the window says about a job: how long it took and still takes, in words, a time left that
// stays steady while the runner's pace varies, the question before a long job, and why a job
// failed, from the runner's "error CODE [DETAIL]" line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velantor::material_pages {

/// "0,4 s" below ten seconds, "38 s", "2 min 5 s", "1 h 12 min".
std::string DurationText(double seconds, char separator);

/// "40 s", "38 min", "1 h 12 min": as precise as an estimate is worth.
std::string RoughDuration(double seconds);

/// "noch etwa 40 s", "noch etwa 38 min"
std::string TimeLeftText(double seconds);

/// "Fertig nach 3,9 s."
std::string FinishedText(double seconds, char separator);

/// Jobs that take longer than this are asked about first.
inline constexpr double kLongJobSeconds = 60;

/// "Das dauert etwa 2 min. Trotzdem erstellen?"
std::string LongJobQuestion(double seconds);

/// The question after a page's notice.
std::string NoticeQuestion(const std::string& notice);

/// "12 von 351 Läufen" of the runner's progress in its unit ("runs", "steps", ...).
std::string ProgressText(int64_t done, int64_t total, const std::string& unit);

inline constexpr const char* kCancelledText = "Abgebrochen; es wurde keine Datei geschrieben.";
inline constexpr const char* kMakingText = "Ein neues Ergebnis wird erstellt …";
inline constexpr const char* kOutdatedText = "Vorschau passt nicht mehr zu den Einstellungen";
inline constexpr const char* kCopiedText = "Das Bild liegt in der Zwischenablage.";
inline constexpr const char* kCopiedFrameText =
    "Das gerade gezeigte Bild der Animation liegt in der Zwischenablage.";

/// "Das Material konnte nicht erstellt werden: " and the reason.
std::string NotMadeText(const std::string& reason);

/// The time left from the progress so far, smoothed: each new estimate pulls the last one,
/// counted down since, only part of the way towards itself.
class TTimeLeft {
public:
    void Start();
    /// done of total after elapsed seconds; nothing until the pace can be told.
    std::optional<double> Update(int64_t done, int64_t total, double elapsed);

private:
    std::optional<double> Left;
    double Then = 0; ///< elapsed at the last update
};

struct TFailureReason {
    /// The runner's codes ("no-space", "no-permission", "no-folder", "read-only",
    /// "name-too-long", "not-a-file", "lost-worker", "io") and the window's own: "crashed",
    /// "not-started", "status" (an exit status without a reason; Detail holds it).
    std::string Code;
    std::string Detail; ///< lost-worker: the position, "frequency=2040"; status: the exit status
};

/// "error CODE [DETAIL]", the line the runner writes to stderr with --progress=lines before it
/// exits with a failure; nothing for any other line.
std::optional<TFailureReason> ParseErrorLine(const std::string& line);

/// The reason in words a teacher understands: "Kein Platz mehr auf dem Datenträger."
std::string FailureText(const TFailureReason& failure, char separator);

} // namespace velantor::material_pages
