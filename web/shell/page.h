// What the C++ shell asks of the page (the TypeScript side): the controls it shows, the keyboard
// focus, the input waiting in the page's queue, the pixels of a frame, and the wait for the next
// frame. Controls are named by their number in TControl (window/controls.h), the same in
// page/controls.ts.
#pragma once

#include <cstdint>
#include <string_view>

#include "window/controls.h"

namespace velantor::web {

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
/// A bar's range, its position at start and its large step, as the window definition gives them.
void ShowRange(TControl bar, TBarRange range);
void ShowPosition(TControl bar, int32_t position);
/// A bar's value as a screen reader tells it, with its unit.
void ShowValueText(TControl bar, std::string_view text);
/// A control's name for a screen reader.
void Name(TControl control, std::string_view text);
/// A control's description for a screen reader.
void Describe(TControl control, std::string_view text);
/// A control that a shown panel covers takes no focus and no input, and a reader does not find it.
void SetCovered(TControl control, bool covered);
/// The page's live region says the text.
void Announce(std::string_view text);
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
