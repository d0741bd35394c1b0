// The runner's tables are read as a reader is told them: with a decimal comma the runner
// separates its fields by ';', and the numbers here have a decimal point whichever it wrote; a
// number is said with a decimal comma.
#include "material_pages/table_summary.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace velantor::material_pages {

namespace {

using TRow = std::vector<std::string>;

std::vector<std::string> Split(const std::string& text, char at, bool skipEmpty) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(at, start);
        const std::string part = text.substr(start, end == std::string::npos ? end : end - start);
        if (!skipEmpty || !part.empty())
            parts.push_back(part);
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

struct TRunnerTable {
    TRow Header;
    std::vector<TRow> Rows;

    /// The named column's fields, one a row; empty if there is no such column.
    TRow Column(const std::string& name) const {
        TRow fields;
        for (size_t at = 0; at < Header.size(); ++at)
            if (Header[at] == name) {
                for (const TRow& row : Rows)
                    fields.push_back(at < row.size() ? row[at] : std::string());
                break;
            }
        return fields;
    }
};

// Fewer than a header and one row give an empty table.
TRunnerTable ReadRunnerTable(const std::string& text) {
    std::vector<std::string> lines = Split(text, '\n', true);
    if (lines.size() < 2)
        return {};
    const char separator = lines.front().find(';') != std::string::npos ? ';' : ',';
    TRunnerTable table{Split(lines.front(), separator, false), {}};
    for (size_t i = 1; i < lines.size(); ++i) {
        TRow row = Split(lines[i], separator, false);
        if (separator == ';')
            for (std::string& field : row)
                for (char& c : field)
                    if (c == ',')
                        c = '.';
        table.Rows.push_back(row);
    }
    return table;
}

std::string Field(const TRow& row, long at) {
    return at >= 0 && static_cast<size_t>(at) < row.size() ? row[static_cast<size_t>(at)]
                                                           : std::string();
}

long IndexOf(const TRow& row, const std::string& name) {
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] == name)
            return static_cast<long>(i);
    return -1;
}

bool Number(const std::string& text, double& value) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str() + first, &end);
    while (*end == ' ')
        ++end;
    return end != text.c_str() + first && *end == 0 && std::isfinite(value);
}

double NumberOr0(const std::string& text) {
    double value = 0;
    return Number(text, value) ? value : 0;
}

// Where the largest number of the fields is, the first of equal ones; -1 if none is a number,
// such as a run's outcome "backwards" in place of its final speed.
long IndexOfHighest(const TRow& fields, size_t from = 0) {
    long best = -1;
    double highest = 0;
    for (size_t i = from; i < fields.size(); ++i) {
        double value = 0;
        if (Number(fields[i], value) && (best < 0 || value > highest)) {
            best = static_cast<long>(i - from);
            highest = value;
        }
    }
    return best;
}

// A number of the table as a reader says it in German: "13,8326".
std::string SpokenNumber(std::string number) {
    for (char& c : number)
        if (c == '.')
            c = ',';
    return number;
}

std::string Fixed2(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

const char* const kNoneAtTheEnd = "Kein Lauf erreicht das Ende des Beschleunigers";

// A column for the setting as the window shows it just before the final speed, which is empty for
// a run that did not reach the end.
std::string CurveSummary(const std::string& text) {
    const TRunnerTable table = ReadRunnerTable(text);
    const long speedColumn = IndexOf(table.Header, "final_speed");
    if (table.Rows.empty() || speedColumn < 1)
        return {};
    const std::string setting = table.Header[static_cast<size_t>(speedColumn - 1)];
    const long best = IndexOfHighest(table.Column("final_speed"));
    if (best < 0)
        return kNoneAtTheEnd;
    const TRow& row = table.Rows[static_cast<size_t>(best)];
    const std::string bestAt = SpokenNumber(Field(row, speedColumn - 1));
    const std::string at = setting == "mhz"       ? bestAt + " Megahertz"
                           : setting == "voltage" ? bestAt + " Kilovolt"
                                                  : "Simulationsgeschwindigkeit " + bestAt;
    return "Die Kurve zeigt die höchste Endgeschwindigkeit, " +
           SpokenNumber(Field(row, speedColumn)) + " mal 10 hoch 6 Meter pro Sekunde, bei " + at;
}

// A row for each voltage, whose first field is the voltage, and a column for each frequency
// position, headed by it, with the final speed or the outcome of a run that did not reach the end.
std::string MapSummary(const std::string& text) {
    const TRunnerTable table = ReadRunnerTable(text);
    if (table.Rows.empty() || table.Header.front() != "voltage")
        return {};
    std::vector<std::string> ridge;
    for (const TRow& row : table.Rows) {
        const long best = IndexOfHighest(row, 1);
        if (best < 0)
            continue;
        const double mhz = NumberOr0(Field(table.Header, best + 1)) / 100; // a position's 0,01 MHz
        ridge.push_back(SpokenNumber(Fixed2(mhz)) + " Megahertz bei " + SpokenNumber(row.front()) +
                        " Kilovolt");
    }
    if (ridge.empty())
        return kNoneAtTheEnd;
    if (ridge.size() == 1)
        return "Der Kamm der Karte liegt bei " + ridge.front();
    return "Der Kamm der Karte läuft von " + ridge.front() + " bis " + ridge.back();
}

// The gap with the largest gain, from the runner's lines "gap 2  time_us …  gain_kev 101.334".
std::string GapsSummary(const std::string& text) {
    std::string gap, gain;
    double best = 0;
    for (const std::string& line : Split(text, '\n', true)) {
        if (line.compare(0, 4, "gap ") != 0)
            continue;
        const size_t digits = line.find_first_not_of("0123456789", 4);
        const size_t label = line.rfind("gain_kev ");
        if (digits == 4 || digits == std::string::npos || line[digits] != ' ' ||
            label == std::string::npos)
            continue;
        std::string number = line.substr(label + 9);
        number = number.substr(0, number.find_first_not_of("-0123456789.,"));
        std::string point = number;
        for (char& c : point)
            if (c == ',')
                c = '.';
        double value = 0;
        if (point.find('.') == std::string::npos || !Number(point, value))
            continue;
        if (gap.empty() || value > best) {
            best = value;
            gap = line.substr(4, digits - 4);
            gain = SpokenNumber(point);
        }
    }
    if (gap.empty())
        return {};
    return "Den größten Energiegewinn, " + gain + " Kiloelektronenvolt, bringt Spalt " + gap;
}

// A share of the table, 0 to 1, as a reader says it in percent: "99,17".
std::string SpokenPercent(const std::string& share) {
    return SpokenNumber(Fixed2(NumberOr0(share) * 100));
}

// Told by the table, not the picture chosen now: the transmission curve's scan has a row for each
// frequency with its shares, the stream for a picture its tallies after the last step.
std::string BeamSummary(const std::string& text) {
    const TRunnerTable table = ReadRunnerTable(text);
    if (table.Rows.empty())
        return {};
    if (const TRow inWindow = table.Column("in_window"); !inWindow.empty()) {
        const long best = IndexOfHighest(inWindow);
        if (best < 0 || NumberOr0(Field(inWindow, best)) <= 0)
            return "Bei keiner Frequenz kommen Teilchen im Energiefenster an";
        return "Die meisten Teilchen im Energiefenster, " + SpokenPercent(Field(inWindow, best)) +
               " Prozent, kommen bei " + SpokenNumber(Field(table.Column("mhz"), best)) +
               " Megahertz an; durchgelassen werden dort " +
               SpokenPercent(Field(table.Column("transmission"), best)) + " Prozent";
    }
    std::vector<std::string> counts;
    for (const char* name : {"injected", "left_far_end", "turned_back", "particle_count"}) {
        counts.push_back(Field(table.Rows.back(), IndexOf(table.Header, name)));
        if (counts.back().empty())
            return {};
    }
    return "Von " + counts[0] + " eingeschossenen Teilchen haben " + counts[1] +
           " das Ende erreicht, " + counts[2] + " sind umgekehrt und " + counts[3] +
           " noch unterwegs";
}

// The runner prints nothing for a worksheet, so its settings are the sheet's: two task pages a
// group, then the answers, which may take a second page.
std::string WorksheetSummary(long long groups) {
    if (groups < 2)
        return "Auf den Seiten 1 und 2 stehen die Aufgaben, ab Seite 3 die Lösungen";
    return "Auf den Seiten 1 bis " + std::to_string(2 * groups) +
           " stehen die Aufgaben, je zwei Seiten für jede der " + std::to_string(groups) +
           " Gruppen, ab Seite " + std::to_string(2 * groups + 1) + " die Lösungen";
}

} // namespace

std::string TableSummary(const TPage& page, const TValues& values, const std::string& output) {
    switch (page.Kind) {
    case TPageKind::Curve:
        return CurveSummary(output);
    case TPageKind::Map:
        return MapSummary(output);
    case TPageKind::Gaps:
        return GapsSummary(output);
    case TPageKind::Beam:
        return BeamSummary(output);
    case TPageKind::Worksheet: {
        const auto groups = values.find("worksheetGroups");
        return WorksheetSummary(groups == values.end() ? 0 : std::llround(groups->second));
    }
    default:
        return {};
    }
}

std::string MadeDescription(const TPage& page, const TValues& values, const std::string& output,
                            char separator) {
    const std::string summary = TableSummary(page, values, output);
    const std::string description = ResultDescription(page, values, separator);
    return summary.empty() ? description : description + ". " + summary;
}

} // namespace velantor::material_pages
