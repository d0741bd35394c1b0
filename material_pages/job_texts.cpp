// Smoothing over about twenty seconds keeps the first minutes' jumps of a long scan out of the
// window, and a short job still gets a fair estimate after its first seconds. The runner's
// reasons are worded once, for the window's jobs and its own saving alike.
#include "material_pages/job_texts.h"

#include "material_pages/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace velantor::material_pages {

namespace {

// Turns a job's progress and the runner's failures into the window's German texts. The duration
// helpers write seconds as "s", "min s" or "h min"; the rough form rounds to five seconds or whole
// minutes. TTimeLeft stores its last estimate and the elapsed time at which it was made: Start
// clears both before a job, and each Update mixes a fresh linear estimate into the old one counted
// down. ParseErrorLine splits the runner's "error CODE DETAIL" line into a TFailureReason, and
// FailureText puts it into words, using PositionText for a lost worker's position.
constexpr double kSmoothing = 20;  ///< seconds over which an estimate takes over
constexpr double kFirstLook = 1.5; ///< seconds of progress before the first estimate

std::string Text(int64_t number) {
    return std::to_string(number);
}

std::string MinutesText(int64_t minutes) {
    // From 60 minutes on the hours are split off: 72 gives "1 h 12 min".
    if (minutes < 60)
        return Text(minutes) + " min";
    return Text(minutes / 60) + " h " + Text(minutes % 60) + " min";
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts between two separators are kept, and the part after the last separator is always
    // added, so "" gives one empty part.
    for (size_t end; (end = text.find(at, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::optional<int64_t> WholeNumber(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // Any character after the digits, a blank included, makes the text no number.
    if (end != text.c_str() + text.size())
        return std::nullopt;
    return number;
}

// "voltage=100,frequency=2040" -> "Spannung 100 kV und Frequenz 20,40 MHz"
std::string PositionText(const std::string& position, char separator) {
    std::string said;
    // A part with no '=', with a value that is not a whole number, or with an unknown name stays
    // as written; frequency positions are hundredths of a MHz, so "frequency=2040" becomes
    // "Frequenz 20,40 MHz".
    for (const std::string& part : Split(position, ',')) {
        if (part.empty())
            continue;
        const auto equals = part.find('=');
        const std::string name = part.substr(0, equals);
        const std::optional<int64_t> number =
            equals == std::string::npos ? std::nullopt : WholeNumber(part.substr(equals + 1));
        std::string text = part;
        if (number) {
            const int64_t value = *number;
            if (name == "frequency")
                text = "Frequenz " + DecimalText(static_cast<double>(value) / 100, 2, separator) +
                       " MHz";
            else if (name == "voltage")
                text = "Spannung " + Text(value) + " kV";
            else if (name == "speed")
                text = "Simulationsgeschwindigkeit " + Text(value);
        }
        said += (said.empty() ? "" : " und ") + text;
    }
    return said;
}

std::string UnitWord(const std::string& unit) {
    if (unit == "runs")
        return "Läufen";
    if (unit == "steps")
        return "Schritten";
    if (unit == "frames")
        return "Bildern";
    if (unit == "pages")
        return "Seiten";
    return unit;
}

} // namespace

std::string DurationText(double seconds, char separator) {
    // Below 9.95 s one decimal is shown: 9.94 gives "9,9 s". Values from 9.95 on would round to
    // "10,0", so they go to whole seconds.
    if (seconds < 9.95)
        return DecimalText(seconds, 1, separator) + " s";
    // Seconds are rounded before the cases are chosen: 125.4 gives "2 min 5 s". From an hour on
    // the seconds are dropped and only minutes are shown.
    const int64_t whole = std::llround(seconds);
    if (whole < 60)
        return Text(whole) + " s";
    if (whole < 3600)
        return Text(whole / 60) + " min " + Text(whole % 60) + " s";
    return MinutesText(whole / 60);
}

std::string RoughDuration(double seconds) {
    // Below 55 s the value rounds to the nearest five seconds, never less than 5: 38 gives
    // llround(7.6) = 8, so "40 s", and 1 gives "5 s". From 55 s it rounds to whole minutes, at
    // least 1: 55 gives "1 min".
    if (seconds < 55)
        return Text(std::max<int64_t>(5, std::llround(seconds / 5) * 5)) + " s";
    return MinutesText(std::max<int64_t>(1, std::llround(seconds / 60)));
}

std::string TimeLeftText(double seconds) {
    return "noch etwa " + RoughDuration(seconds);
}

std::string FinishedText(double seconds, char separator) {
    return "Fertig nach " + DurationText(seconds, separator) + ".";
}

std::string LongJobQuestion(double seconds) {
    return "Das dauert etwa " + RoughDuration(seconds) + ". Trotzdem erstellen?";
}

std::string NoticeQuestion(const std::string& notice) {
    return notice + "\n\nTrotzdem erstellen?";
}

std::string ProgressText(int64_t done, int64_t total, const std::string& unit) {
    return Text(done) + " von " + Text(total) + " " + UnitWord(unit);
}

std::string NotMadeText(const std::string& reason) {
    return "Das Material konnte nicht erstellt werden: " + reason;
}

void TTimeLeft::Start() {
    // Without this reset a new job would mix its first estimate into the last job's.
    Left.reset();
    Then = 0;
}

std::optional<double> TTimeLeft::Update(int64_t done, int64_t total, double elapsed) {
    // Nothing done, everything done, or less than 1.5 s elapsed: the previous estimate is returned
    // unchanged, which is none right after Start.
    if (done <= 0 || done >= total || elapsed < kFirstLook)
        return Left;
    // The pace so far, scaled to the remaining work: 12 of 351 after 6 s gives 6 * 339 / 12 =
    // 169.5 s.
    const double estimate = elapsed * static_cast<double>(total - done) / static_cast<double>(done);
    if (!Left) {
        Left = estimate;
    } else {
        // The old estimate is counted down by the time since the last update, never below zero,
        // and moved only a part of the way to the new one. Example: Left 100 at Then 10, then an
        // update at 12 with estimate 140: counted 98, pull 1 - e^-0.1 ≈ 0.095, Left ≈ 98 + 0.095 *
        // 42 ≈ 102.
        const double counted = std::max(0.0, *Left - (elapsed - Then));
        const double pull = 1 - std::exp(-(elapsed - Then) / kSmoothing);
        Left = counted + pull * (estimate - counted);
    }
    Then = elapsed;
    return Left;
}

std::optional<TFailureReason> ParseErrorLine(const std::string& line) {
    const std::string trimmed = Trimmed(line);
    // The trailing blank is part of the match, so a bare "error" or "errors x" is no error line.
    if (trimmed.compare(0, 6, "error ") != 0)
        return std::nullopt;
    const std::string rest = Trimmed(trimmed.substr(6));
    if (rest.empty())
        return std::nullopt;
    const auto blank = rest.find(' ');
    // A code with no detail; otherwise the detail is everything after the first blank, trimmed.
    if (blank == std::string::npos)
        return TFailureReason{rest, {}};
    return TFailureReason{rest.substr(0, blank), Trimmed(rest.substr(blank + 1))};
}

std::string FailureText(const TFailureReason& failure, char separator) {
    const std::string& code = failure.Code;
    if (code == "no-space")
        return "Kein Platz mehr auf dem Datenträger.";
    if (code == "no-permission")
        return "Keine Schreibrechte für diesen Ordner.";
    if (code == "no-folder")
        return "Den Ordner gibt es nicht mehr.";
    if (code == "read-only")
        return "Der Datenträger ist schreibgeschützt.";
    if (code == "name-too-long")
        return "Der Dateiname ist zu lang für diesen Datenträger.";
    if (code == "not-a-file")
        return "Unter diesem Namen liegt schon etwas, das keine gewöhnliche Datei ist.";
    if (code == "lost-worker")
        return "Ein Rechenprozess wurde beim Lauf mit " + PositionText(failure.Detail, separator) +
               " unerwartet beendet; die übrigen Läufe wurden angehalten.";
    if (code == "io")
        return "Der Datenträger meldet einen Lese- oder Schreibfehler.";
    if (code == "crashed")
        return "velantor-cli wurde unerwartet beendet.";
    if (code == "not-started")
        return "velantor-cli konnte nicht gestartet werden (" + failure.Detail + ").";
    // This covers "status" and any code not listed above, with Detail read as the exit status.
    return "velantor-cli endete mit dem Status " + failure.Detail + ", ohne einen Grund zu nennen.";
}

} // namespace velantor::material_pages
