// The page's window: the state of its controls, the handlers of the desktop window for each of
// them, the event pump that gives way to the browser once a frame, and what the page calls.
#include <emscripten.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "desktop/reader_texts.h"
#include "model/bunch_run.h"
#include "model/bunch_tally.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"
#include "model/texts.h"
#include "view/accelerator_view.h"
#include "web/shell/display.h"
#include "web/shell/page.h"
#include "web/shell/stream_digest.h"

namespace velantor::web {
namespace {

struct TScrollBar {
    TControl Control;
    int32_t Minimum, Maximum, Position;
    void (*Change)();
};

void ScrollBar1Change();
void ScrollBar2Change();
void ScrollBar3Change();

TScrollBar ScrollBar1{TControl::ScrollBar1, 10, 200, 100, ScrollBar1Change};    // voltage
TScrollBar ScrollBar2{TControl::ScrollBar2, 1, 400, 120, ScrollBar2Change};     // speed
TScrollBar ScrollBar3{TControl::ScrollBar3, 500, 4000, 2000, ScrollBar3Change}; // frequency

// The checked radio button of each group.
TControl TraceChoice = TControl::RadioButton1;
TControl SpeciesChoice = TControl::RadioButton3;

bool Panel5Visible = true;
bool Panel6Visible = false;
bool Closed = false;

// While the stream is recorded: every event handled, with the pump call it was handled in (or
// none: between runs), so that the desktop window can be given the same events at the same
// points of its runs. One line each: "PUMPS INPUMP CONTROL POSITION".
bool RecordingEvents = false;
std::string RecordedEvents;
int PumpDepth = 0;

// When the steps since the last frame began; a run gives way to the browser once its share of
// a frame is used up.
double FrameStart = 0;
constexpr double kFrameBudgetMs = 10;

// The result fields as shown, for the announcement of a result.
std::string Edit1Text;
std::string Edit4Text;

// A bar's position with its value as the window shows it, and its unit.
void DescribeBar(const TScrollBar& bar) {
    const std::string text = bar.Control == TControl::ScrollBar1 ? VoltageValueText(bar.Position)
                             : bar.Control == TControl::ScrollBar3
                                 ? FrequencyValueText(FrequencyText(Frequency))
                                 : SpeedValueText(bar.Position, bar.Maximum);
    ShowPosition(bar.Control, bar.Position, text);
}

// Every change of a position raises the bar's change handler, as on the desktop; setting the
// position it already has raises nothing.
void SetPosition(TScrollBar& bar, int32_t position) {
    position = position < bar.Minimum   ? bar.Minimum
               : position > bar.Maximum ? bar.Maximum
                                        : position;
    if (position == bar.Position)
        return;
    bar.Position = position;
    bar.Change();
    DescribeBar(bar);
}

// "Pause" is visible exactly while Paused is false; the focus goes with the visible one.
void ShowPauseButton() {
    const bool focused = HoldsFocus(TControl::Button7);
    ShowControl(TControl::Button7, false);
    ShowControl(TControl::Button6, true);
    if (focused)
        Focus(TControl::Button6);
}

void FormCloseQuery() {
    StopRequested = true;
    Paused = false;
}

void Close() {
    FormCloseQuery();
    Closed = true;
    ShowClosed();
}

// Each run started inside another keeps the older ones' calls on the browser's own stack, which
// Chromium gives out at about 2 500 levels, and no page can catch its end: a start that would go
// deeper ends every run instead (as "Neu" does, without the reset) and says why.
constexpr int kMostNestedRuns = 1000;

bool RefusedAsTooDeep() {
    if (PumpDepth < kMostNestedRuns)
        return false;
    StopRequested = true;
    ShowNestingLimit(kMostNestedRuns);
    return true;
}

void Button5Click() {
    Paused = false;
    ShowPauseButton();
    if (!RefusedAsTooDeep())
        StartSingleParticleRun();
}

void Button4Click() {
    Paused = false;
    ShowPauseButton();
    if (!RefusedAsTooDeep())
        StartBunchRun();
}

void Button6Click() {
    Paused = true;
    const bool focused = HoldsFocus(TControl::Button6);
    ShowControl(TControl::Button6, false);
    ShowControl(TControl::Button7, true);
    if (focused)
        Focus(TControl::Button7);
}

void Button7Click() {
    Paused = false;
    ShowPauseButton();
}

void Button10Click() {
    Paused = false;
    ShowPauseButton();
    ResetRequested = true;
    StopRequested = true;
    ResetView();
}

void Button2Click() {
    Paused = false;
    Close();
}

void Button3Click() {
    StopRequested = true;
    RefreshView();
    Panel5Visible = true;
    ShowControl(TControl::Panel5, true);
    ScrollInfoPageToTop();
    Focus(TControl::Button1); // keys must not act on the controls the panel now covers
}

void HandlePendingEvents();

void Button1Click() {
    StopRequested = false;
    Panel5Visible = false;
    ShowControl(TControl::Panel5, false);
    RepaintAreas(); // what the panel uncovers is repainted
    HandlePendingEvents();
    Focus(TControl::Button5);
}

void Button11Click() {
    const bool settingFocused = HoldsFocus(TControl::Panel2);
    Panel6Visible = true;
    ShowControl(TControl::Panel6, true);
    if (settingFocused)
        Focus(TControl::Button9);
}

void Button9Click() {
    const bool focused = HoldsFocus(TControl::Panel6);
    Panel6Visible = false;
    ShowControl(TControl::Panel6, false);
    if (focused)
        Focus(TControl::Button11);
}

void ScrollBar2Change() {
    UpdateTimeStep(ScrollBar2.Position);
}

void ScrollBar1Change() {
    ShowText(TControl::Edit2, VoltageText(ScrollBar1.Position));
}

void ScrollBar3Change() {
    UpdateFrequency(ScrollBar3.Position);
    ShowText(TControl::Edit3, FrequencyText(Frequency));
}

void Button8Click() {
    SetPosition(ScrollBar1, 100);
    if (SpeciesChoice == TControl::RadioButton3)
        SetPosition(ScrollBar3, OptimalPreset(Species::Proton).Frequency);
    if (SpeciesChoice == TControl::RadioButton4)
        SetPosition(ScrollBar3, OptimalPreset(Species::Deuteron).Frequency);
    if (SpeciesChoice == TControl::RadioButton5)
        SetPosition(ScrollBar3, OptimalPreset(Species::Triton).Frequency);
}

// A radio button's click is its becoming checked.
void Check(TControl radio) {
    const bool trace = radio == TControl::RadioButton1 || radio == TControl::RadioButton2;
    TControl& checked = trace ? TraceChoice : SpeciesChoice;
    if (checked == radio)
        return;
    checked = radio;
    if (radio == TControl::RadioButton3)
        SelectSpecies(Species::Proton);
    if (radio == TControl::RadioButton4)
        SelectSpecies(Species::Deuteron);
    if (radio == TControl::RadioButton5)
        SelectSpecies(Species::Triton);
}

// Input on a control that a panel covers does not reach it, as on the desktop.
bool Reachable(TControl control) {
    if (Panel5Visible)
        return control == TControl::Button1;
    if (Panel6Visible)
        for (TControl covered : {TControl::ScrollBar1, TControl::ScrollBar3, TControl::RadioButton3,
                                 TControl::RadioButton4, TControl::RadioButton5, TControl::Button8})
            if (control == covered)
                return false;
    return true;
}

void Handle(const TEvent& event) {
    if (Closed || !Reachable(event.Control))
        return;
    if (RecordingEvents)
        RecordedEvents += std::to_string(RecordedStream().Pumps) + ' ' +
                          std::to_string(PumpDepth > 0) + ' ' +
                          std::to_string(static_cast<int>(event.Control)) + ' ' +
                          std::to_string(event.Position) + '\n';
    switch (event.Control) {
    case TControl::Button1:
        return Button1Click();
    case TControl::Button2:
        return Button2Click();
    case TControl::Button3:
        return Button3Click();
    case TControl::Button4:
        return Button4Click();
    case TControl::Button5:
        return Button5Click();
    case TControl::Button6:
        return Button6Click();
    case TControl::Button7:
        return Button7Click();
    case TControl::Button8:
        return Button8Click();
    case TControl::Button9:
        return Button9Click();
    case TControl::Button10:
        return Button10Click();
    case TControl::Button11:
        return Button11Click();
    case TControl::ScrollBar1:
        return SetPosition(ScrollBar1, event.Position);
    case TControl::ScrollBar2:
        return SetPosition(ScrollBar2, event.Position);
    case TControl::ScrollBar3:
        return SetPosition(ScrollBar3, event.Position);
    case TControl::RadioButton1:
    case TControl::RadioButton2:
    case TControl::RadioButton3:
    case TControl::RadioButton4:
    case TControl::RadioButton5:
        return Check(event.Control);
    default:
        return;
    }
}

// Every event the page has queued, each handler to completion: a start handler returns only
// when its run has ended, so a start inside a run runs its whole run here.
void HandlePendingEvents() {
    TEvent event;
    while (NextEvent(event))
        Handle(event);
}

// The run's event pump. The browser takes input only while the run waits for a frame, so the
// pump gives way once a frame (and at every call while paused, where the run has nothing to
// do), then handles what came in, as the desktop's pump does.
void ProcessEvents() {
    if (Paused || Now() - FrameStart >= kFrameBudgetMs) {
        ShowChangedAreas();
        WaitForFrame();
        FrameStart = Now();
    }
    ++PumpDepth;
    HandlePendingEvents();
    --PumpDepth;
}

void InstallRunHooks() {
    RunHooks = TRunHooks{};
    RunHooks.ProcessEvents = ProcessEvents;
    RunHooks.VoltagePosition = [] { return ScrollBar1.Position; };
    RunHooks.SpeedPosition = [] { return ScrollBar2.Position; };
    RunHooks.TraceConstant = [] { return TraceChoice == TControl::RadioButton1; };
    RunHooks.TraceVariable = [] { return TraceChoice == TControl::RadioButton2; };
    RunHooks.SetFinalSpeedField = [](std::string_view text) {
        Edit1Text = text;
        ShowText(TControl::Edit1, text);
    };
    // A run writes the acceleration time last, after the final speed if there is one; the
    // blanking at a start leaves the last result named.
    RunHooks.SetFlightTimeField = [](std::string_view text) {
        Edit4Text = text;
        ShowText(TControl::Edit4, text);
        if (Edit4Text.find_first_not_of(' ') != std::string::npos)
            AnnounceResult(LastResultText(Edit1Text, Edit4Text));
    };
    InstallDisplayHooks(RunHooks);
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
    InstallRunHooks();
    StartUpModel(ScrollBar3.Position);
    AttachPageDisplay();
    CreateViewBuffer();
    ShowText(TControl::Edit3, FrequencyText(Frequency));
    ShowText(TControl::Edit2, VoltageText(ScrollBar1.Position));
    for (const TScrollBar* bar : {&ScrollBar1, &ScrollBar2, &ScrollBar3})
        DescribeBar(*bar);
    ShowChangedAreas();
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
}

EMSCRIPTEN_KEEPALIVE const char* velantor_recorded_events() {
    return RecordedEvents.c_str();
}

/// For the benchmark, which reads them while a run waits for a frame (the module takes no call
/// then): where the bunch run counts its steps (64 bits) and the particles in the line (32 bits).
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
