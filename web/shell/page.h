// What the C++ shell asks of the page (the TypeScript side): the controls it shows, the keyboard
// focus, the input waiting in the page's queue, the pixels of a frame, and the wait for the next
// frame. Controls are named by their number in TControl, the same in page/controls.ts.
#pragma once

#include <cstdint>
#include <string_view>

namespace velantor::web {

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
};

/// One input event as the page queued it: a click on a button or radio button, or a new position
/// asked of a scroll bar.
struct TEvent {
    TControl Control;
    int32_t Position; ///< scroll bars only
};

/// The next event of the page's queue; false when it is empty.
bool NextEvent(TEvent& event);
/// Returns on the page's next animation frame; the browser handles input meanwhile.
void WaitForFrame();
/// Milliseconds on the page's clock.
double Now();

void ShowText(TControl edit, std::string_view text);
void ShowControl(TControl control, bool visible);
/// A bar's position, and its value as a screen reader tells it, with its unit.
void ShowPosition(TControl bar, int32_t position, std::string_view valueText);
/// The start button names the last result, and the page's live region says it.
void AnnounceResult(std::string_view text);
void Focus(TControl control);
/// The control that holds the keyboard focus, or a panel when the focus is inside it.
bool HoldsFocus(TControl control);
void ScrollInfoPageToTop();
/// The window is closed: the page shows that the program has ended.
void ShowClosed();
/// Says that a start was refused because too many runs are started one inside the other.
void ShowNestingLimit(int mostRuns);

/// Puts the two areas on screen: RGBA pixels, or null where an area has not changed.
void ShowFrame(const uint32_t* view, const uint32_t* trace);

} // namespace velantor::web
