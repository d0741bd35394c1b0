// The Qt platform for programs that show the display through Qt and may run without a screen.
#pragma once

namespace velantor {

/// Selects the offscreen platform when neither DISPLAY, WAYLAND_DISPLAY nor QT_QPA_PLATFORM is
/// set, so that a program drawing without a screen starts anywhere; call before the application
/// object is made.
void ChooseOffscreenWithoutDisplay();

} // namespace velantor
