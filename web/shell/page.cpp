// The page's side of page.h: each call goes to Module.page, which the worker's script installs
// before the module starts (page/worker.ts).
#include "web/shell/page.h"

#include <emscripten.h>

#include "web/shell/display.h"

namespace velantor::web {
namespace {

// Returns the event's control number and writes its position into the int32 at `position`.
// `position >> 2` turns the byte address into an index of HEAP32, so the pointer must be 4-byte
// aligned. When the script's queue gives nothing, it returns 0, which is TControl::None, and
// leaves the position untouched.
EM_JS(int32_t, page_next_event, (int32_t * position), {
    const event = Module.page.nextEvent();
    if (!event)
        return 0;
    HEAP32[position >> 2] = event.position;
    return event.control;
});
// The only call that gives way to the worker's event loop: the run's stack is saved, and the
// promise resumes it.
EM_ASYNC_JS(void, page_wait_for_frame, (bool nothingToDo),
            { await Module.page.waitForFrame(nothingToDo); });
// Each text crosses as a pointer and a byte count. UTF8ToString reads at most `length` bytes, so a
// string_view that is not zero-terminated still arrives whole, but a zero byte inside it ends the
// text early.
EM_JS(void, page_show_text, (int32_t control, const char* text, int32_t length),
      { Module.page.showText(control, UTF8ToString(text, length)); });
EM_JS(void, page_show_control, (int32_t control, bool visible),
      { Module.page.showControl(control, visible); });
EM_JS(void, page_show_range,
      (int32_t control, int32_t minimum, int32_t maximum, int32_t start, int32_t largeStep),
      { Module.page.showRange(control, minimum, maximum, start, largeStep); });
EM_JS(void, page_show_position, (int32_t control, int32_t position),
      { Module.page.showPosition(control, position); });
EM_JS(void, page_show_value_text, (int32_t control, const char* text, int32_t length),
      { Module.page.showValueText(control, UTF8ToString(text, length)); });
EM_JS(void, page_describe, (int32_t control, const char* text, int32_t length),
      { Module.page.describe(control, UTF8ToString(text, length)); });
EM_JS(void, page_set_covered, (int32_t control, bool covered),
      { Module.page.setCovered(control, covered); });
EM_JS(void, page_announce, (const char* text, int32_t length),
      { Module.page.announce(UTF8ToString(text, length)); });
EM_JS(void, page_focus, (int32_t control), { Module.page.focus(control); });
EM_JS(bool, page_holds_focus, (int32_t control), { return Module.page.holdsFocus(control); });
EM_JS(void, page_scroll_info_page_to_top, (), { Module.page.scrollInfoPageToTop(); });
EM_JS(void, page_show_closed, (), { Module.page.showClosed(); });
EM_JS(void, page_show_nesting_limit, (int32_t mostRuns),
      { Module.page.showNestingLimit(mostRuns); });
// Both pointers cross as plain addresses into module memory; a null pointer arrives as 0.
EM_JS(void, page_show_frame, (const uint32_t* view, const uint32_t* trace),
      { Module.page.showFrame(view, trace); });

} // namespace

// It is defined here, outside the anonymous namespace, so it has external linkage and one fixed
// address in module memory.
int32_t EventsQueued = 0;

// A nonzero count only lets the call through; the script's own answer decides. With EventsQueued
// at 1 but the script's queue empty, the result is still false. Example: the script hands back
// control 13 with position 150, so event becomes {ScrollBar2, 150} and the call returns true.
bool NextEvent(TEvent& event) {
    if (EventsQueued == 0)
        return false;
    // It starts at 0 so that, when the script finds no event and writes nothing, the position
    // handed on is 0.
    int32_t position = 0;
    const int32_t control = page_next_event(&position);
    // `event` is overwritten even when control is 0, so a false return leaves {None, 0} in it
    // rather than the caller's previous event.
    event = TEvent{static_cast<TControl>(control), position};
    return control != 0;
}

void WaitForFrame(bool nothingToDo) {
    page_wait_for_frame(nothingToDo);
}

// Milliseconds with a fractional part, from the Emscripten runtime's high-resolution clock.
double Now() {
    return emscripten_get_now();
}

void ShowText(TControl edit, std::string_view text) {
    page_show_text(static_cast<int32_t>(edit), text.data(), static_cast<int32_t>(text.size()));
}

void ShowControl(TControl control, bool visible) {
    page_show_control(static_cast<int32_t>(control), visible);
}

void ShowRange(TControl bar, TBarRange range) {
    // The four fields go over in the struct's order (Minimum, Maximum, Start, LargeStep), which
    // matches the parameters of page_show_range.
    page_show_range(static_cast<int32_t>(bar), range.Minimum, range.Maximum, range.Start,
                    range.LargeStep);
}

void ShowPosition(TControl bar, int32_t position) {
    page_show_position(static_cast<int32_t>(bar), position);
}

void ShowValueText(TControl bar, std::string_view text) {
    page_show_value_text(static_cast<int32_t>(bar), text.data(), static_cast<int32_t>(text.size()));
}

void Describe(TControl control, std::string_view text) {
    page_describe(static_cast<int32_t>(control), text.data(), static_cast<int32_t>(text.size()));
}

void SetCovered(TControl control, bool covered) {
    page_set_covered(static_cast<int32_t>(control), covered);
}

void Announce(std::string_view text) {
    page_announce(text.data(), static_cast<int32_t>(text.size()));
}

void Focus(TControl control) {
    page_focus(static_cast<int32_t>(control));
}

bool HoldsFocus(TControl control) {
    return page_holds_focus(static_cast<int32_t>(control));
}

void ScrollInfoPageToTop() {
    page_scroll_info_page_to_top();
}

void ShowClosed() {
    page_show_closed();
}

void ShowNestingLimit(int mostRuns) {
    page_show_nesting_limit(mostRuns);
}

void ShowFrame(const uint32_t* view, const uint32_t* trace) {
    page_show_frame(view, trace);
}

} // namespace velantor::web
