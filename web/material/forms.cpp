// The material window's pages for the page: the shared records and rules behind a few C entry
// points that speak JSON, so that the page's view writes no label, range, text or file name of
// its own. The view keeps what was typed; the rules read it here.
#include "material_pages/job_texts.h"
#include "material_pages/pages.h"
#include "material_pages/table_summary.h"
#include "material_pages/window_texts.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace mp = velantor::material_pages;

namespace {

std::string Json(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

std::string Json(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", number);
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

std::string Json(const std::vector<std::string>& texts) {
    std::string list = "[";
    for (const std::string& text : texts)
        list += (list.size() > 1 ? "," : "") + Json(text);
    return list + "]";
}

std::string UnitJson(const mp::TUnit& unit) {
    return "\"low\":" + Json(unit.Low) + ",\"high\":" + Json(unit.High) +
           ",\"decimals\":" + Json(unit.Decimals) + ",\"prefix\":" + Json(unit.Prefix) +
           ",\"suffix\":" + Json(unit.Suffix) + ",\"step\":" + Json(unit.Step);
}

const char* Kept(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

const char* kKinds[] = {"choice", "number", "preset"};

std::string ControlJson(const mp::TControlText& text) {
    return "{\"label\":" + Json(mp::PlainLabel(text.Label)) +
           ",\"description\":" + Json(std::string(text.Description)) + "}";
}

// "name\ttext\n" a field: a number as typed, a choice's entry; a field not given keeps its start
// value and is named in fresh.
mp::TValues TypedValues(const mp::TPage& page, const std::string& typed,
                        std::vector<std::string>& fresh) {
    std::map<std::string, std::string> texts;
    for (const std::string& line : Lines(typed))
        if (const auto tab = line.find('\t'); tab != std::string::npos)
            texts[line.substr(0, tab)] = line.substr(tab + 1);
    mp::TValues values = mp::StartValues(page);
    for (const mp::TField& field : page.Fields) {
        if (field.Kind == mp::TFieldKind::Preset)
            continue;
        const auto text = texts.find(field.Name);
        if (text == texts.end()) {
            fresh.push_back(field.Name);
            continue;
        }
        const std::optional<double> value =
            !field.SpecialText.empty() && text->second == field.SpecialText
                ? field.Unit.Low
                : mp::TypedNumber(text->second, field.Unit);
        values[field.Name] = value ? *value : NAN; // out of every range
    }
    // A number counts in the decimals its field shows, as in a spin box.
    const std::vector<mp::TFieldState> states = mp::FieldStates(page, values);
    for (size_t i = 0; i < page.Fields.size(); ++i)
        if (page.Fields[i].Kind == mp::TFieldKind::Number) {
            const double scale = std::pow(10.0, states[i].Unit.Decimals);
            double& value = values[page.Fields[i].Name];
            value = std::round(value * scale) / scale;
        }
    return values;
}

} // namespace

extern "C" {

/// The pages with their fields and save formats, and the window's fixed texts.
EMSCRIPTEN_KEEPALIVE const char* velantor_material_pages() {
    std::string json = "{\"pages\":[";
    for (const mp::TPage& page : mp::Pages()) {
        json += std::string(json.back() == '[' ? "" : ",") + "{\"title\":" + Json(page.Title) +
                ",\"filters\":" + Json(page.Filters) + ",\"fields\":[";
        for (const mp::TField& field : page.Fields) {
            json += std::string(json.back() == '[' ? "" : ",") + "{\"kind\":\"" +
                    kKinds[static_cast<int>(field.Kind)] + "\",\"name\":" + Json(field.Name) +
                    ",\"label\":" + Json(mp::PlainLabel(field.Label)) +
                    ",\"accessible\":" + Json(field.Accessible) +
                    ",\"description\":" + Json(field.Description) +
                    ",\"entries\":" + Json(field.Entries) + ",\"start\":" + Json(field.Start) +
                    ",\"special\":" + Json(field.SpecialText) + "," + UnitJson(field.Unit) + "}";
        }
        json += "]}";
    }
    json += "],\"texts\":{\"cancelled\":" + Json(std::string(mp::kCancelledText)) +
            ",\"making\":" + Json(std::string(mp::kMakingText)) +
            ",\"outdated\":" + Json(std::string(mp::kOutdatedText)) +
            ",\"copied\":" + Json(std::string(mp::kCopiedText)) +
            ",\"copiedFrame\":" + Json(std::string(mp::kCopiedFrameText)) +
            ",\"title\":" + Json(std::string(mp::kWindowTitle)) +
            ",\"pageList\":" + Json(mp::PlainLabel(mp::kPageListLabel)) +
            ",\"settings\":" + Json(std::string(mp::kSettingsTitle)) +
            ",\"preview\":" + Json(std::string(mp::kPreviewName)) +
            ",\"noResult\":" + Json(std::string(mp::kNoResultText)) +
            ",\"make\":" + ControlJson(mp::kMakeButton) +
            ",\"cancel\":" + ControlJson(mp::kCancelButton) +
            ",\"save\":" + ControlJson(mp::kSaveButton) +
            ",\"copy\":" + ControlJson(mp::kCopyButton) +
            ",\"progress\":" + ControlJson(mp::kProgressBar) + "}}";
    return Kept(json);
}

/// The state of page `page` for what was typed ("name\ttext\n" a field) after the field
/// `changed` changed (or was pressed): each field's state, the values the change set, the
/// file name, the runner's arguments writing it, the first wrong value, the questions to ask
/// before the job on `cores` cores and what the result shows.
EMSCRIPTEN_KEEPALIVE const char* velantor_material_state(int index, const char* typed,
                                                         const char* changed, int cores,
                                                         char separator) {
    const mp::TPage& page = mp::Pages().at(static_cast<size_t>(index));
    std::vector<std::string> fresh;
    const mp::TValues before = TypedValues(page, typed, fresh);
    mp::TValues values = before;
    if (*changed)
        mp::Change(page, changed, values);
    const std::vector<mp::TFieldState> states = mp::FieldStates(page, values);
    std::string fields, set;
    for (size_t i = 0; i < page.Fields.size(); ++i) {
        const mp::TField& field = page.Fields[i];
        const double value = field.Kind == mp::TFieldKind::Preset ? 0 : values.at(field.Name);
        fields += std::string(fields.empty() ? "" : ",") +
                  "{\"enabled\":" + (states[i].Enabled ? "true" : "false") + ",\"wrong\":" +
                  (field.Kind == mp::TFieldKind::Number && !mp::InRange(states[i].Unit, value)
                       ? "true"
                       : "false") +
                  "," + UnitJson(states[i].Unit) + "}";
        const bool shown = field.Kind != mp::TFieldKind::Number ||
                           (std::find(fresh.begin(), fresh.end(), field.Name) == fresh.end() &&
                            (std::isnan(value) || value == before.at(field.Name)));
        if (!shown)
            set += std::string(set.empty() ? "" : ",") + Json(field.Name) + ":" +
                   Json(!field.SpecialText.empty() && value == states[i].Unit.Low
                            ? field.SpecialText
                            : mp::DecimalText(value, states[i].Unit.Decimals, separator));
    }
    const std::string wrong = mp::WrongValue(page, values, separator);
    std::vector<std::string> questions;
    if (const std::string notice = mp::Notice(page, values, separator); !notice.empty())
        questions.push_back(mp::NoticeQuestion(notice));
    if (const double seconds = mp::Seconds(page, values, cores); seconds > mp::kLongJobSeconds)
        questions.push_back(mp::LongJobQuestion(seconds));
    // A number that is no number can only be off; the runner never sees it.
    for (const mp::TField& field : page.Fields)
        if (field.Kind == mp::TFieldKind::Number && std::isnan(values.at(field.Name)))
            values[field.Name] = field.Start;
    return Kept("{\"fields\":[" + fields + "],\"set\":{" + set + "},\"wrong\":" + Json(wrong) +
                ",\"arguments\":" +
                Json(wrong.empty() ? mp::Arguments(page, values, mp::DefaultFileName(page, values))
                                   : std::vector<std::string>{}) +
                ",\"fileName\":" + Json(mp::DefaultFileName(page, values)) +
                ",\"questions\":" + Json(questions) +
                ",\"description\":" + Json(mp::ResultDescription(page, values, separator)) + "}");
}

/// What the result made of what was typed shows, with what the runner's output tells.
EMSCRIPTEN_KEEPALIVE const char* velantor_material_made(int index, const char* typed,
                                                        const char* output, char separator) {
    const mp::TPage& page = mp::Pages().at(static_cast<size_t>(index));
    std::vector<std::string> fresh;
    return Kept(mp::MadeDescription(page, TypedValues(page, typed, fresh), output, separator));
}

/// "Fertig nach 3,9 s."
EMSCRIPTEN_KEEPALIVE const char* velantor_material_finished(double seconds, char separator) {
    return Kept(mp::FinishedText(seconds, separator));
}

/// The job's time left, smoothed from its progress since the last start (done 0).
EMSCRIPTEN_KEEPALIVE const char* velantor_material_time_left(double done, double total,
                                                             double elapsed) {
    static mp::TTimeLeft left;
    if (done == 0)
        left.Start();
    const std::optional<double> seconds =
        left.Update(std::llround(done), std::llround(total), elapsed);
    return Kept(seconds ? mp::TimeLeftText(*seconds) : std::string());
}

/// Why a job failed, in words, from the runner's error line in stderr; otherwise the exit
/// status.
EMSCRIPTEN_KEEPALIVE const char* velantor_material_failure(const char* errors, int status,
                                                           char separator) {
    for (const std::string& line : Lines(errors))
        if (const std::optional<mp::TFailureReason> reason = mp::ParseErrorLine(line))
            return Kept(mp::NotMadeText(mp::FailureText(*reason, separator)));
    return Kept(mp::NotMadeText(mp::FailureText({"status", std::to_string(status)}, separator)));
}

} // extern "C"
