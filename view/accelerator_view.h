// The accelerator view: ViewBuffer with its particle markers and polarity labels, the blit that
// shows it on the view area, and what the area shows.
#pragma once

#include <cstdint>

#include "view/pixels.h"
#include "view/shown_area.h"

namespace velantor {

/// The view area and ViewBuffer, in pixels.
inline constexpr int kViewWidth = 1000;
inline constexpr int kViewHeight = 280;

/// The off-screen view, 1000 x 280; filled by CreateViewBuffer (view/display.h). It lives as long
/// as the program and never moves, so a shell may keep a picture over its words.
extern TPixels ViewBuffer;

/// Copies the schematic into ViewBuffer.
void ResetViewBuffer();
/// Repaints the view area at once (it then shows the schematic); returns after painting.
void RefreshView();
/// Shows ViewBuffer in the view area until the area is next repainted. Copies only the part drawn
/// since the last blit, or all of it when the area was repainted in between.
void BlitView();
/// Selects the inverting pen for the markers (the inversion is the only pen, so nothing to do).
void SetNotXorPen();
/// Inverts the marker block in ViewBuffer: 2 x 2 from (px, py) for width 1, 4 x 4 from
/// (px - 1, py - 1) for width 3, clipped to the buffer; px, py in view pixels.
void DrawParticleMarker(int32_t px, int32_t py, int width);
/// Copies the ten polarity label cells into ViewBuffer: sign > 0 puts red "+ " above the odd
/// tubes and blue "-- " above the even ones, sign < 0 the reverse, 0 draws nothing.
void ShowPolarity(int32_t sign);

/// The view operations draw onto this area from now on; null: only ViewBuffer, nothing on screen.
/// The next blit copies all of ViewBuffer. The area must stay alive while it is attached.
void AttachViewArea(TShownArea* area);
/// The view area paints rect (inside the area): the picture to paint it from, ViewBuffer while
/// BlitView repaints and the schematic for any other repaint. Both live as long as the program.
const TPixels& PaintViewRect(const TRect& rect);

/// What the view area shows right now, 1000 x 280: the schematic, and ViewBuffer where the last
/// blit has not been repainted since. ViewBuffer stands for that blit as it is now, so labels or
/// markers drawn after it already appear.
TPixels ShownView();

} // namespace velantor
