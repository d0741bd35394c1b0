// The window's controls by name, the panel each lies on, and the Tab order: the one table from
// which both shells build their controls.
#pragma once

#include <cstdint>

namespace velantor {

/// The controls that the window's behaviour names. The numbers up to Panel6 are those of the
/// page's recorded events, so they stay; later controls are added at the end.
enum class TControl : int32_t {
    None = 0,
    Button1,
    Button2,
    Button3,
    Button4,
    Button5,
    Button6,
    Button7,
    Button8,
    Button9,
    Button10,
    Button11,
    ScrollBar1,
    ScrollBar2,
    ScrollBar3,
    RadioButton1,
    RadioButton2,
    RadioButton3,
    RadioButton4,
    RadioButton5,
    Edit1,
    Edit2,
    Edit3,
    Edit4,
    Panel2,
    Panel5,
    Panel6,
    Panel1,
    Panel3,
    Panel4,
    PaintBox1,
    PaintBox2,
    ScrollBox1,
    Image2,
};

inline constexpr int kControlCount = static_cast<int>(TControl::Image2) + 1;

/// The control's name in the window definition: "Button5".
const char* ControlName(TControl control);

/// The panel the control lies on, or None for a control on the window itself.
TControl ParentPanel(TControl control);

/// Whether `control` is `ancestor` or lies on it, at any depth.
bool LiesOn(TControl control, TControl ancestor);

/// The Tab order: panel by panel, each in reading order, row by row: run control, info, the
/// constants (in the place of the settings they cover), settings, results.
inline constexpr TControl TabOrder[] = {
    TControl::Button5,      TControl::Button6,    TControl::Button7,      TControl::Button4,
    TControl::Button10,     TControl::ScrollBar2, TControl::Button3,      TControl::RadioButton1,
    TControl::RadioButton2, TControl::Button2,    TControl::ScrollBox1,   TControl::Button1,
    TControl::Image2,       TControl::Button9,    TControl::ScrollBar1,   TControl::Edit2,
    TControl::ScrollBar3,   TControl::Edit3,      TControl::RadioButton3, TControl::RadioButton4,
    TControl::RadioButton5, TControl::Button8,    TControl::Edit1,        TControl::Edit4,
    TControl::Button11,
};

/// A scroll bar's range and large step as the window definition gives them, and its position
/// at start.
struct TBarRange {
    int32_t Minimum, Maximum, Start, LargeStep;
};
TBarRange BarRange(TControl bar);

} // namespace velantor
