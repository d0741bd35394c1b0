// The page's shell on the C++ side: the window's behaviour (window/) shown through the page, the
// event pump that gives way to the browser once a frame, and what the page calls.
#include <emscripten.h>

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "model/bunch_tally.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/texts.h"
#include "view/accelerator_view.h"
#include "web/shell/display.h"
#include "web/shell/page.h"
#include "web/shell/stream_digest.h"
#include "window/reader_texts.h"
#include "window/window.h"

namespace velantor::web {
namespace {

bool Closed = false;

// While the stream is recorded: every event handled, with the pump call it was handled in (or
// none: between runs), so that the desktop window can be given the same events at the same
// points of its runs. One line each: "PUMPS INPUMP CONTROL POSITION". And every announcement,
// one a line, which the window must make in the same order.
bool RecordingEvents = false;
std::string RecordedEvents;
std::string RecordedAnnouncements;
int PumpDepth = 0;

// When the steps since the last frame began; a run gives way once its share of a frame is used
// up. The module has a thread of its own (the page draws and takes input on another), so the
// share is nearly all of a 60 Hz frame, a little less so that each of the page's frames finds a
// new one.
double FrameStart = 0;
constexpr double kFrameBudgetMs = 14;

// Each run started inside another keeps the older ones' calls on the worker's stack, which
// Chromium gives out at 820 to 890 levels (a worker's stack is a third of a page's), and no page
// can catch its end: a start that would go deeper ends every run instead (as "Neu" does, without
// the reset) and says why.
constexpr int kMostNestedRuns = 500;

bool RefusedAsTooDeep(TControl control) {
    if ((control != TControl::Button4 && control != TControl::Button5) ||
        PumpDepth < kMostNestedRuns)
        return false;
    StopRequested = true;
    ShowNestingLimit(kMostNestedRuns);
    return true;
}

// Input on a control that a panel covers does not reach it, as on the desktop.
void Handle(const TEvent& event) {
    if (Closed || Covered(event.Control))
        return;
    if (RecordingEvents)
        RecordedEvents += std::to_string(RecordedStream().Pumps) + ' ' +
                          std::to_string(PumpDepth > 0) + ' ' +
                          std::to_string(static_cast<int>(event.Control)) + ' ' +
                          std::to_string(event.Position) + '\n';
    if (event.Control >= TControl::ScrollBar1 && event.Control <= TControl::ScrollBar3)
        SetPosition(event.Control, event.Position);
    else if (!RefusedAsTooDeep(event.Control))
        Click(event.Control);
}

// Every event the page has queued, each handler to completion: a start handler returns only
// when its run has ended, so a start inside a run runs its whole run here.
void HandlePendingEvents() {
    TEvent event;
    while (NextEvent(event))
        Handle(event);
}

// The run's event pump. Input comes in only while the run gives way, so the pump gives way once
// a frame (and at every call while paused, where the run has nothing to do), then handles what
// came in, as the desktop's pump does.
void ProcessEvents() {
    if (Paused || Now() - FrameStart >= kFrameBudgetMs) {
        ShowChangedAreas();
        WaitForFrame(Paused);
        FrameStart = Now();
    }
    ++PumpDepth;
    HandlePendingEvents();
    --PumpDepth;
}

// Controls by name, separated by blanks.
std::string Names(const std::vector<TControl>& controls) {
    std::string names;
    for (TControl control : controls)
        names.append(names.empty() ? "" : " ").append(ControlName(control));
    return names;
}

TShell PageShell() {
    return TShell{
        .ShowControl =
            [](TControl control, bool visible) {
                ShowControl(control, visible);
                if (control == TControl::Panel5 && !visible)
                    RepaintAreas(); // as a window system repaints what a panel uncovers
            },
        .Focus = Focus,
        .HoldsFocus = HoldsFocus,
        .SetText = ShowText,
        .ShowPosition = ShowPosition,
        .ShowValueText = ShowValueText,
        .Describe = Describe,
        .SetCovered = SetCovered,
        // A closed window says nothing more: the runs that end after "Ende" are not heard.
        .Announce =
            [](std::string_view text) {
                if (Closed)
                    return;
                if (RecordingEvents)
                    RecordedAnnouncements.append(text).push_back('\n');
                Announce(text);
            },
        .PumpEvents = HandlePendingEvents,
        .ScrollInfoPageToTop = ScrollInfoPageToTop,
        // The window closes: the page shows that the program has ended.
        .Close =
            [] {
                bool canClose = true;
                FormCloseQuery(canClose);
                Closed = true;
                ShowClosed();
            },
    };
}

} // namespace
} // namespace velantor::web

using namespace velantor;
using namespace velantor::web;

extern "C" {

EMSCRIPTEN_KEEPALIVE uint32_t* velantor_schematic_pixels() {
    return SchematicPixels;
}

EMSCRIPTEN_KEEPALIVE uint32_t* velantor_trace_background_pixels() {
    return TraceBackgroundPixels;
}

EMSCRIPTEN_KEEPALIVE TLabelCell* velantor_label_cell(bool plus) {
    return plus ? &PlusCell : &MinusCell;
}

/// The window's creation, once the page has filled the pictures and the label cells: the model's
/// start, ViewBuffer, the fields from the bars. `separator` is the decimal separator of the
/// user's language.
EMSCRIPTEN_KEEPALIVE void velantor_form_create(const char* separator) {
    DecimalSeparator = separator;
    OpenWindow(PageShell());
    AttachPageDisplay();
    for (TControl bar : {TControl::ScrollBar1, TControl::ScrollBar2, TControl::ScrollBar3})
        ShowRange(bar, BarRange(bar));
    RunHooks = TRunHooks{};
    RunHooks.ProcessEvents = ProcessEvents;
    InstallWindowHooks(RunHooks);
    InstallDisplayHooks(RunHooks);
    FormCreate();
    ShowChangedAreas();
}

/// The whole Tab order by name, "Button5 Button6 ...", for the page to give its controls.
EMSCRIPTEN_KEEPALIVE const char* velantor_tab_order() {
    static const std::string names =
        Names(std::vector<TControl>(std::begin(TabOrder), std::end(TabOrder)));
    return names.c_str();
}

/// The controls Tab reaches now, in that order.
EMSCRIPTEN_KEEPALIVE const char* velantor_tab_stops() {
    static std::string names;
    names = Names(TabStops());
    return names.c_str();
}

/// What a screen reader reads for the two pictures, one paragraph or row a line.
EMSCRIPTEN_KEEPALIVE const char* velantor_info_page_text() {
    static const std::string text = InfoPageText();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* velantor_constants_text() {
    static const std::string text = ConstantsText();
    return text.c_str();
}

/// The page's event loop, when it has queued input and no run is in progress: every event is
/// handled, and a start returns only when its run has ended (the page awaits it).
EMSCRIPTEN_KEEPALIVE void velantor_handle_events() {
    FrameStart = Now();
    HandlePendingEvents();
    ShowChangedAreas();
}

// For the tests: the same bunch positions on every load, and the hook stream of the runs.
EMSCRIPTEN_KEEPALIVE void velantor_seed(uint32_t seed) {
    SeedRandom(seed);
}

EMSCRIPTEN_KEEPALIVE void velantor_record_stream() {
    RecordStream(RunHooks);
    RecordingEvents = true;
    RecordedEvents.clear();
    RecordedAnnouncements.clear();
}

EMSCRIPTEN_KEEPALIVE const char* velantor_recorded_events() {
    return RecordedEvents.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* velantor_recorded_announcements() {
    return RecordedAnnouncements.c_str();
}

/// Where the worker keeps the length of its event queue.
EMSCRIPTEN_KEEPALIVE int32_t* velantor_events_queued() {
    return &EventsQueued;
}

/// Where the bunch run counts its steps (64 bits) and the particles in the line (32 bits), which
/// the worker sends to the page with each frame, for the benchmark.
EMSCRIPTEN_KEEPALIVE const int64_t* velantor_bunch_steps() {
    return &BunchTally.Steps;
}

EMSCRIPTEN_KEEPALIVE const int32_t* velantor_particle_count() {
    return &ParticleCount;
}

/// "HASH CALLS", the hash in 16 hexadecimal digits.
EMSCRIPTEN_KEEPALIVE const char* velantor_recorded_stream() {
    static char text[48];
    const TStreamDigest d = RecordedStream();
    std::snprintf(text, sizeof text, "%016llx %lld", static_cast<unsigned long long>(d.Hash),
                  static_cast<long long>(d.Calls));
    return text;
}

} // extern "C"
