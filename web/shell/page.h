// What the C++ shell asks of the page (the TypeScript side): the controls it shows, the keyboard
// focus, the input waiting in the queue, the pixels of a frame, and the wait for the next frame.
// The module runs in a worker (page/worker.ts): the input, the focus and the wait are answered
// there, the rest goes to the page with the next frame, in the order of the calls. Controls are
// named by their number in TControl (window/controls.h), the same in page/controls.ts.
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
/// How many events the queue holds, which the worker keeps up to date in the module's memory, so
/// that a pump with nothing queued (nearly every step's) does not call out of the module.
extern int32_t EventsQueued;
/// Hands the frame to the page and returns once the input that came in meanwhile is queued: at
/// once, or, when the run has `nothingToDo` (paused), at the next input or frame.
void WaitForFrame(bool nothingToDo);
/// Milliseconds on the page's clock.
double Now();

void ShowText(TControl edit, std::string_view text);
void ShowControl(TControl control, bool visible);
/// A bar's range, its position at start and its large step, as the window definition gives them.
void ShowRange(TControl bar, TBarRange range);
void ShowPosition(TControl bar, int32_t position);
/// A bar's value as a screen reader tells it, with its unit.
void ShowValueText(TControl bar, std::string_view text);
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
