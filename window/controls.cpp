// The window's controls: names, the panels they lie on, the scroll bars' ranges.
#include "window/controls.h"

namespace velantor {
namespace {

// Rows must follow TControl's order exactly, because lookups index the array by the enumerator's
// number. A row out of place gives another control's name and panel.
struct TControlEntry {
    const char* Name;
    TControl Parent;
};

// By number of TControl.
constexpr TControlEntry Controls[kControlCount] = {
    {"", TControl::None},
    {"Button1", TControl::Panel5},
    {"Button2", TControl::Panel1},
    {"Button3", TControl::Panel1},
    {"Button4", TControl::Panel1},
    {"Button5", TControl::Panel1},
    {"Button6", TControl::Panel1},
    {"Button7", TControl::Panel1},
    {"Button8", TControl::Panel2},
    {"Button9", TControl::Panel6},
    {"Button10", TControl::Panel1},
    {"Button11", TControl::Panel4},
    {"ScrollBar1", TControl::Panel2},
    {"ScrollBar2", TControl::Panel1},
    {"ScrollBar3", TControl::Panel2},
    {"RadioButton1", TControl::Panel3},
    {"RadioButton2", TControl::Panel3},
    {"RadioButton3", TControl::Panel2},
    {"RadioButton4", TControl::Panel2},
    {"RadioButton5", TControl::Panel2},
    {"Edit1", TControl::Panel4},
    {"Edit2", TControl::Panel2},
    {"Edit3", TControl::Panel2},
    {"Edit4", TControl::Panel4},
    {"Panel2", TControl::None},
    {"Panel5", TControl::None},
    {"Panel6", TControl::None},
    {"Panel1", TControl::None},
    {"Panel3", TControl::Panel1},
    {"Panel4", TControl::None},
    {"PaintBox1", TControl::None},
    {"PaintBox2", TControl::None},
    {"ScrollBox1", TControl::Panel5},
    {"Image2", TControl::Panel6},
};

} // namespace

// There is no range check: `control` must be one of TControl's enumerators.
const char* ControlName(TControl control) {
    return Controls[static_cast<int>(control)].Name;
}

TControl ParentPanel(TControl control) {
    return Controls[static_cast<int>(control)].Parent;
}

// Walks up the parent chain until it reaches None. RadioButton1 goes to Panel3 and then to Panel1,
// so LiesOn(RadioButton1, Panel1) is true. Because the walk stops at None, LiesOn(x, None) is
// always false.
bool LiesOn(TControl control, TControl ancestor) {
    for (; control != TControl::None; control = ParentPanel(control))
        if (control == ancestor)
            return true;
    return false;
}

TBarRange BarRange(TControl bar) {
    // The values are in TBarRange's order, {Minimum, Maximum, Start, LargeStep}. The default case
    // answers for ScrollBar3 and also for any other control passed in.
    switch (bar) {
    case TControl::ScrollBar1: // voltage, kV
        return {10, 200, 100, 10};
    case TControl::ScrollBar2: // speed
        return {1, 400, 120, 1};
    default: // frequency, 10 kHz
        return {500, 4000, 2000, 10};
    }
}

} // namespace velantor
