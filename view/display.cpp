// The display's start-up, reset, areas and run hooks: what spans the accelerator view and the
// voltage trace.
#include "view/display.h"

#include "view/accelerator_view.h"
#include "view/display_pictures.h"
#include "view/voltage_trace.h"

namespace velantor {

TDisplayPictures DisplayPictures;

void CreateViewBuffer() {
    ResetViewBuffer();
    CreateTrace();
}

void ResetView() {
    ResetViewBuffer();
    RefreshView();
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
