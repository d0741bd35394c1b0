// The display as a whole: the start-up and the reset of both areas, the areas it shows on, and its
// part of the run hook table.
#pragma once

#include "model/run_state.h"
#include "view/shown_area.h"

namespace velantor {

/// Fills ViewBuffer with the schematic at start-up and sets the trace area to its background and
/// frame, from the shell's DisplayPictures (view/display_pictures.h). Comes before the display
/// areas are first shown.
void CreateViewBuffer();
/// ResetViewBuffer, RefreshView, RestartSweep.
void ResetView();

/// The display operations draw onto these areas; null: only ViewBuffer, nothing on screen. The
/// areas must stay alive while they are attached.
void AttachDisplay(TShownArea* view, TShownArea* trace);

/// Fills the display hooks of the table (ShowPolarity, SetNotXorPen, DrawParticleMarker, BlitView,
/// ResetViewBuffer, PlotTracePoint, DrawGapMarker, RestartSweep, ResetView) with the display's.
void InstallDisplayHooks(TRunHooks& hooks);

} // namespace velantor
