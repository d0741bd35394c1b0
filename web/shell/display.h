// The page's hand-over of the display: the pictures and label cells the page draws with its
// canvas come in as RGBA, and the areas that changed go out to its canvas once a frame.
#pragma once

#include <cstdint>

#include "view/display.h"

namespace velantor::web {

inline constexpr int kSchematicWidth = 1000;
inline constexpr int kSchematicHeight = 280;
inline constexpr int kTraceBackgroundWidth = 999;
inline constexpr int kTraceBackgroundHeight = 110;

/// The pictures as the page's canvas reads them, RGBA bytes, filled by the page before the
/// start: the schematic and the trace background.
extern uint32_t SchematicPixels[kSchematicWidth * kSchematicHeight];
extern uint32_t TraceBackgroundPixels[kTraceBackgroundWidth * kTraceBackgroundHeight];

/// A polarity label's cell as the page's font draws it: "+ " in red or "-- " in blue on the
/// labels' background, at most 64 x 40 pixels, RGBA bytes.
struct TLabelCell {
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t Pixels[64 * 40] = {};
};
extern TLabelCell PlusCell;
extern TLabelCell MinusCell;

/// Once the page has filled the pictures and the cells: hands them to the display and shows the
/// display's two areas on the page. Comes before CreateViewBuffer.
void AttachPageDisplay();
/// What the window does when the info panel uncovers the areas: it repaints both.
void RepaintAreas();
/// Hands the areas that changed since the last frame to the page.
void ShowChangedAreas();

} // namespace velantor::web
