// The main window's behaviour: the controls' state, the handlers, the focus rules and what a
// reader is told, for both shells.
#include "window/window.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "model/bunch_run.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"
#include "model/texts.h"
#include "view/accelerator_view.h"
#include "view/display.h"
#include "window/reader_texts.h"

namespace velantor {
namespace {

struct TWindowState {
    int32_t Positions[3]; ///< ScrollBar1 to ScrollBar3
    TControl TraceChoice; ///< the checked radio button of each group
    TControl SpeciesChoice;
    bool Hidden[kControlCount]; ///< hidden by the window itself
    std::string Texts[4];       ///< Edit1 to Edit4
};

TWindowState Window;
TShell Shell;

int BarIndex(TControl bar) {
    return static_cast<int>(bar) - static_cast<int>(TControl::ScrollBar1);
}

int EditIndex(TControl edit) {
    return static_cast<int>(edit) - static_cast<int>(TControl::Edit1);
}

int32_t Position(TControl bar) {
    return Window.Positions[BarIndex(bar)];
}

bool Checked(TControl radio) {
    return radio == Window.TraceChoice || radio == Window.SpeciesChoice;
}

// Whether the control and every panel it lies on are shown.
bool Shown(TControl control) {
    for (; control != TControl::None; control = ParentPanel(control))
        if (Window.Hidden[static_cast<int>(control)])
            return false;
    return true;
}

const std::string& Text(TControl edit) {
    return Window.Texts[EditIndex(edit)];
}

void SetText(TControl edit, std::string_view text) {
    Window.Texts[EditIndex(edit)] = text;
    Shell.SetText(edit, text);
    // A result field reads whole, with its unit, and says so while it holds no result.
    if (edit == TControl::Edit1)
        Shell.SetReaderText(edit, FinalSpeedFieldText(text));
    if (edit == TControl::Edit4)
        Shell.SetReaderText(edit, FlightTimeFieldText(text));
}

// A bar's value as the window shows it, with its unit.
std::string BarValueText(TControl bar) {
    if (bar == TControl::ScrollBar1)
        return VoltageValueText(Position(bar));
    if (bar == TControl::ScrollBar3)
        return FrequencyValueText(FrequencyText(Frequency));
    return SpeedValueText(Position(bar), BarRange(bar).Maximum);
}

// The field beside a bar reads the same as the bar, whole.
void DescribeBar(TControl bar) {
    const std::string text = BarValueText(bar);
    Shell.ShowValueText(bar, text);
    if (bar == TControl::ScrollBar1)
        Shell.SetReaderText(TControl::Edit2, text);
    if (bar == TControl::ScrollBar3)
        Shell.SetReaderText(TControl::Edit3, text);
}

void Show(TControl control, bool visible) {
    Window.Hidden[static_cast<int>(control)] = !visible;
    Shell.ShowControl(control, visible);
}

void CoverForReaders() {
    for (TControl control : {TControl::PaintBox1, TControl::PaintBox2, TControl::Panel1,
                             TControl::Panel4, TControl::Panel6, TControl::Panel2})
        Shell.SetCovered(control, Covered(control));
}

// Of the twins "Pause" and "Weiter" one is shown; the focus goes with the shown one.
void ShowInstead(TControl hidden, TControl shown) {
    const bool focused = Shell.HoldsFocus(hidden);
    Show(hidden, false);
    Show(shown, true);
    if (focused)
        Shell.Focus(shown);
}

// "Pause" is visible exactly while Paused is false.
void ShowPauseButton() {
    ShowInstead(TControl::Button7, TControl::Button6);
}

// A panel hidden with the focus on it hands the focus to the control that leads there: the info
// panel to the start, the constants to "Konstanten". Covering comes first: the shell cannot
// focus a covered control.
void ShowPanel(TControl panel, bool visible) {
    const bool focused = !visible && Shell.HoldsFocus(panel);
    Show(panel, visible);
    CoverForReaders();
    if (focused)
        Shell.Focus(panel == TControl::Panel5 ? TControl::Button5 : TControl::Button11);
}

// The handler of each control's click or change, by number of TControl. The trace radio buttons
// have none: the runs read which one is checked.
void (*const Handlers[])() = {
    nullptr,       Button1Click,  Button2Click,      Button3Click,      Button4Click,
    Button5Click,  Button6Click,  Button7Click,      Button8Click,      Button9Click,
    Button10Click, Button11Click, ScrollBar1Change,  ScrollBar2Change,  ScrollBar3Change,
    nullptr,       nullptr,       RadioButton3Click, RadioButton4Click, RadioButton5Click,
};

void RunHandler(TControl control) {
    const auto index = static_cast<size_t>(control);
    if (index < std::size(Handlers) && Handlers[index])
        Handlers[index]();
}

} // namespace

void OpenWindow(const TShell& shell) {
    Shell = shell;
    Window = TWindowState{};
    for (TControl bar : {TControl::ScrollBar1, TControl::ScrollBar2, TControl::ScrollBar3})
        Window.Positions[BarIndex(bar)] = BarRange(bar).Start;
    Window.TraceChoice = TControl::RadioButton1;
    Window.SpeciesChoice = TControl::RadioButton3;
    Window.Hidden[static_cast<int>(TControl::Button7)] = true;
    Window.Hidden[static_cast<int>(TControl::Panel6)] = true;
}

bool Covered(TControl control) {
    if (Shown(TControl::Panel5))
        return !LiesOn(control, TControl::Panel5);
    return Shown(TControl::Panel6) && LiesOn(control, TControl::Panel2);
}

std::vector<TControl> TabStops() {
    std::vector<TControl> stops;
    for (TControl control : TabOrder) {
        const bool radio = control >= TControl::RadioButton1 && control <= TControl::RadioButton5;
        if (Shown(control) && !Covered(control) && (!radio || Checked(control)))
            stops.push_back(control);
    }
    return stops;
}

TControl NextTabStop(TControl from, bool forward) {
    const std::vector<TControl> stops = TabStops();
    if (stops.empty())
        return TControl::None;
    // Where `from` stands in the whole order; a control that is no stop is passed over.
    const TControl* place = std::find(std::begin(TabOrder), std::end(TabOrder), from);
    const int count = static_cast<int>(std::size(TabOrder));
    int index = place == std::end(TabOrder) ? (forward ? -1 : count)
                                            : static_cast<int>(place - std::begin(TabOrder));
    for (int step = 0; step < count; ++step) {
        index = ((forward ? index + 1 : index - 1) + count) % count;
        if (std::find(stops.begin(), stops.end(), TabOrder[index]) != stops.end())
            return TabOrder[index];
    }
    return TControl::None;
}

// A radio button's click is its becoming checked, which unchecks the others of its group.
void Click(TControl control) {
    const bool trace = control == TControl::RadioButton1 || control == TControl::RadioButton2;
    const bool species = control >= TControl::RadioButton3 && control <= TControl::RadioButton5;
    if (trace || species) {
        TControl& checked = trace ? Window.TraceChoice : Window.SpeciesChoice;
        if (checked == control)
            return;
        checked = control;
    }
    RunHandler(control);
}

void SetPosition(TControl bar, int32_t position) {
    const TBarRange range = BarRange(bar);
    position = position < range.Minimum   ? range.Minimum
               : position > range.Maximum ? range.Maximum
                                          : position;
    if (position == Position(bar))
        return;
    Window.Positions[BarIndex(bar)] = position;
    Shell.ShowPosition(bar, position);
    RunHandler(bar);
    DescribeBar(bar);
}

void InstallWindowHooks(TRunHooks& hooks) {
    hooks.VoltagePosition = [] { return Position(TControl::ScrollBar1); };
    hooks.SpeedPosition = [] { return Position(TControl::ScrollBar2); };
    hooks.TraceConstant = [] { return Window.TraceChoice == TControl::RadioButton1; };
    hooks.TraceVariable = [] { return Window.TraceChoice == TControl::RadioButton2; };
    hooks.SetFinalSpeedField = [](std::string_view text) { SetText(TControl::Edit1, text); };
    // A run writes the acceleration time last, after the final speed if there is one. The start
    // button, which usually still has the focus, then names the result, and a reader hears it
    // without going to the fields; the blanking at a start leaves the last result named.
    hooks.SetFlightTimeField = [](std::string_view text) {
        SetText(TControl::Edit4, text);
        if (text.find_first_not_of(' ') != std::string_view::npos)
            Shell.Describe(TControl::Button5,
                           LastResultText(Text(TControl::Edit1), Text(TControl::Edit4)));
    };
}

void FormCreate() {
    StartUpModel(Position(TControl::ScrollBar3));
    CreateViewBuffer();
    SetText(TControl::Edit3, FrequencyText(Frequency));
    SetText(TControl::Edit2, VoltageText(Position(TControl::ScrollBar1)));
    // Then what a reader is told of the controls before the first change.
    for (int i = 1; i < kControlCount; ++i) {
        const auto control = static_cast<TControl>(i);
        if (const char* name = ReaderName(control))
            Shell.Name(control, name);
        if (const char* description = ReaderDescription(control))
            Shell.Describe(control, description);
    }
    SetText(TControl::Edit1, "");
    SetText(TControl::Edit4, "");
    for (TControl bar : {TControl::ScrollBar1, TControl::ScrollBar2, TControl::ScrollBar3})
        DescribeBar(bar);
    CoverForReaders();
    Shell.Focus(TControl::Button1); // the info panel covers the window: its button has the focus
}

// Nothing is asked or saved: the window always closes. Every run in progress ends at its next
// check, and the event loop ends once control is back there.
void FormCloseQuery([[maybe_unused]] bool& CanClose) {
    StopRequested = true;
    Paused = false;
}

void Button5Click() {
    Paused = false;
    ShowPauseButton();
    Shell.Announce("Einzelnes Teilchen gestartet");
    StartSingleParticleRun();
    Shell.Announce(SingleRunEndText(Text(TControl::Edit1), Text(TControl::Edit4), StopRequested));
}

void Button4Click() {
    Paused = false;
    ShowPauseButton();
    Shell.Announce("Teilchenpakete gestartet");
    StartBunchRun();
    Shell.Announce("Teilchenpakete beendet");
}

void Button6Click() {
    Paused = true;
    ShowInstead(TControl::Button6, TControl::Button7);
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
    Shell.Announce("Neu: Anzeige gelöscht");
}

void Button2Click() {
    Paused = false;
    Shell.Close();
}

void Button3Click() {
    StopRequested = true;
    RefreshView();
    ShowPanel(TControl::Panel5, true);
    Shell.ScrollInfoPageToTop();
    Shell.Focus(TControl::Button1); // keys must not act on the controls the panel now covers
}

void Button1Click() {
    StopRequested = false;
    ShowPanel(TControl::Panel5, false);
    Shell.PumpEvents();
    Shell.Focus(TControl::Button5);
}

void Button11Click() {
    // Pressed by a reader's action while a setting had the focus: the focus leaves what the
    // panel covers for its button.
    const bool settingFocused = Shell.HoldsFocus(TControl::Panel2);
    ShowPanel(TControl::Panel6, true);
    if (settingFocused)
        Shell.Focus(TControl::Button9);
    Shell.Announce("Konstanten geöffnet");
}

void Button9Click() {
    ShowPanel(TControl::Panel6, false);
    Shell.Announce("Konstanten geschlossen");
}

void ScrollBar2Change() {
    UpdateTimeStep(Position(TControl::ScrollBar2));
}

void ScrollBar1Change() {
    SetText(TControl::Edit2, VoltageText(Position(TControl::ScrollBar1)));
}

void ScrollBar3Change() {
    UpdateFrequency(Position(TControl::ScrollBar3));
    SetText(TControl::Edit3, FrequencyText(Frequency));
}

void RadioButton3Click() {
    SelectSpecies(Species::Proton);
}

void RadioButton4Click() {
    SelectSpecies(Species::Deuteron);
}

void RadioButton5Click() {
    SelectSpecies(Species::Triton);
}

// Sets positions only: the change handlers update the model and the fields, and a position that
// already has its preset value raises no change and needs none.
void Button8Click() {
    SetPosition(TControl::ScrollBar1, 100);
    if (Checked(TControl::RadioButton3))
        SetPosition(TControl::ScrollBar3, OptimalPreset(Species::Proton).Frequency);
    if (Checked(TControl::RadioButton4))
        SetPosition(TControl::ScrollBar3, OptimalPreset(Species::Deuteron).Frequency);
    if (Checked(TControl::RadioButton5))
        SetPosition(TControl::ScrollBar3, OptimalPreset(Species::Triton).Frequency);
    Shell.Announce(BarValueText(TControl::ScrollBar1) + ", " + BarValueText(TControl::ScrollBar3));
}

} // namespace velantor
