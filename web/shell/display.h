// The page's display: ViewBuffer, the trace as the window shows it, and the pictures they are
// drawn on, all as RGBA pixels in the module's memory; shown once a frame.
#pragma once

#include <cstdint>

#include "model/run_state.h"

namespace velantor::web {

inline constexpr int kViewWidth = 1000;
inline constexpr int kViewHeight = 280;
inline constexpr int kTraceAreaWidth = 1001; ///< the frame is one column wider than the trace
inline constexpr int kTraceHeight = 110;
inline constexpr int kTraceBackgroundWidth = 999;

/// The pictures, filled by the page before the start: the schematic (1000 x 280) and the trace
/// background (999 x 110).
extern uint32_t SchematicPixels[kViewWidth * kViewHeight];
extern uint32_t TraceBackgroundPixels[kTraceBackgroundWidth * kTraceHeight];

/// A polarity label's cell as the page's font draws it: "+ " in red or "-- " in blue on the
/// labels' background, at most 64 x 40 pixels.
struct TLabelCell {
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t Pixels[64 * 40] = {};
};
extern TLabelCell PlusCell;
extern TLabelCell MinusCell;

/// After the pictures: ViewBuffer from the schematic, the trace area as a repaint shows it.
void CreateViewBuffer();

void ShowPolarity(int32_t sign);
void DrawParticleMarker(int32_t px, int32_t py, int width);
void ResetViewBuffer();
void BlitView();
void RefreshView();
void PlotTracePoint(int32_t tx, double value);
void DrawGapMarker(int32_t tx);
void RestartSweep();
void ResetView();
/// What the window does when the info panel uncovers the areas: it repaints both.
void RepaintAreas();

void InstallDisplayHooks(TRunHooks& hooks);

/// Hands the areas that changed since the last frame to the page.
void ShowChangedAreas();

} // namespace velantor::web
