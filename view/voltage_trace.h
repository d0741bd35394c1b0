// The voltage trace: points and gap markers drawn straight onto the trace area, its wipes, and
// what the area shows.
#pragma once

#include <cstdint>

#include "view/pixels.h"
#include "view/shown_area.h"

namespace velantor {

/// The trace area in pixels: the frame is one column wider than the 1000 columns a trace may use.
inline constexpr int kTraceAreaWidth = 1001;
inline constexpr int kTraceHeight = 110;

/// Plots one yellow trace point at column tx, row 55 - round(0.04 * value); value in volts.
void PlotTracePoint(int32_t tx, double value);
/// Draws a white gap marker at column tx, rows 4 to 105.
void DrawGapMarker(int32_t tx);
/// Repaints the trace area at once (background and frame, no points); returns after painting.
void RestartSweep();

/// Sets the trace to what a repaint shows (background, window colour, frame) without repainting;
/// the start-up of the trace area, part of CreateViewBuffer.
void CreateTrace();
/// The trace operations draw onto this area from now on; null: nothing on screen. The area must
/// stay alive while it is attached.
void AttachTraceArea(TShownArea* area);
/// The trace area paints rect (inside the area): wipes the part of it that no trace operation
/// asked to repaint, and gives the picture to paint it from, which lives as long as the program.
const TPixels& PaintTraceRect(const TRect& rect);

/// What the trace area shows right now: background, frame, and the points and markers drawn
/// since its last repaint; 1001 x 110.
const TPixels& ShownTrace();

} // namespace velantor
