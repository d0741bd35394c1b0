// The display's start-up, reset, areas and run hooks: what spans the accelerator view and the
// voltage trace.
#include "view/display.h"

#include "view/accelerator_view.h"
#include "view/display_pictures.h"
#include "view/label_cells.h"
#include "view/voltage_trace.h"

namespace velantor {

TDisplayPictures DisplayPictures;

// Any character other than '#' becomes the labels' background; Rows needs Height entries of at
// least Width characters each.
TPixels LabelCellPixels(const TLabelCellRows& cell) {
    TPixels pixels = BlankPixels(cell.Width, cell.Height);
    for (int32_t y = 0; y < cell.Height; ++y)
        for (int32_t x = 0; x < cell.Width; ++x)
            pixels.At(x, y) = cell.Rows[y][x] == '#' ? cell.Colour : Rgb(246, 246, 246);
    return pixels;
}

void CreateViewBuffer() {
    // Copies DisplayPictures.Schematic, so the shell must have filled DisplayPictures before this
    // call.
    ResetViewBuffer();
    // Sets the trace pictures only, without repainting the trace area.
    CreateTrace();
}

void ResetView() {
    ResetViewBuffer();
    // Also marks the whole view as changed, so the next blit copies all of ViewBuffer.
    RefreshView();
    // Repaints the trace area with its background and frame, dropping the points drawn so far.
    RestartSweep();
}

void AttachDisplay(TShownArea* view, TShownArea* trace) {
    AttachViewArea(view);
    AttachTraceArea(trace);
}

void InstallDisplayHooks(TRunHooks& hooks) {
    hooks.ShowPolarity = ShowPolarity;
    hooks.SetNotXorPen = SetNotXorPen;
    hooks.DrawParticleMarker = DrawParticleMarker;
    hooks.BlitView = BlitView;
    hooks.ResetViewBuffer = ResetViewBuffer;
    hooks.PlotTracePoint = PlotTracePoint;
    hooks.DrawGapMarker = DrawGapMarker;
    hooks.RestartSweep = RestartSweep;
    hooks.ResetView = ResetView;
}

} // namespace velantor
