// What the window asks of the shell that shows it: the desktop's Qt widgets or the page's DOM.
// The window decides; the shell only shows, focuses, tells a screen reader and pumps.
#pragma once

#include <cstdint>
#include <string_view>

#include "window/controls.h"

namespace velantor {

/// Every member starts as a no-op, so a shell fills in what it has.
struct TShell {
    void (*ShowControl)(TControl control, bool visible) = [](TControl, bool) {};
    void (*Focus)(TControl control) = [](TControl) {};
    /// Whether the keyboard focus is on the control or, for a panel, on a control on it.
    bool (*HoldsFocus)(TControl control) = [](TControl) { return false; };
    void (*SetText)(TControl edit, std::string_view text) = [](TControl, std::string_view) {};
    void (*ShowPosition)(TControl bar, int32_t position) = [](TControl, int32_t) {};
    /// A bar's value as a reader hears it, with its unit.
    void (*ShowValueText)(TControl bar, std::string_view text) = [](TControl, std::string_view) {};
    /// What a reader reads for a field: its text in words, with its unit.
    void (*SetReaderText)(TControl edit, std::string_view text) = [](TControl, std::string_view) {};
    /// A control's name for a reader, where its caption does not name it in words.
    void (*Name)(TControl control, std::string_view text) = [](TControl, std::string_view) {};
    /// A control's description for a reader (the start button names the last result).
    void (*Describe)(TControl control, std::string_view text) = [](TControl, std::string_view) {};
    /// A control that a shown panel covers: not there for a reader, nor for the keys.
    void (*SetCovered)(TControl control, bool covered) = [](TControl, bool) {};
    /// Says a short text without moving the focus.
    void (*Announce)(std::string_view text) = [](std::string_view) {};
    /// Handles all pending input, each handler to completion, and returns.
    void (*PumpEvents)() = [] {};
    void (*ScrollInfoPageToTop)() = [] {};
    /// Closes the window; the shell's close raises FormCloseQuery.
    void (*Close)() = [] {};
};

} // namespace velantor
