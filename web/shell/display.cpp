// The display on the page: the display draws each step into its buffers, and a frame shows the
// areas that changed as they are then. The canvas takes RGBA bytes, the display's words are
// 0xffRRGGBB: red and blue change places both ways.
#include "web/shell/display.h"

#include <span>

#include "view/accelerator_view.h"
#include "view/display_pictures.h"
#include "view/voltage_trace.h"
#include "web/shell/page.h"

namespace velantor::web {

uint32_t SchematicPixels[kSchematicWidth * kSchematicHeight];
uint32_t TraceBackgroundPixels[kTraceBackgroundWidth * kTraceBackgroundHeight];
TLabelCell PlusCell;
TLabelCell MinusCell;

namespace {

// Swaps the bytes of red and blue in each word, in place.
void SwapRedAndBlue(std::span<uint32_t> words) {
    for (uint32_t& word : words)
        word = (word & 0xff00ff00u) | (word & 0xffu) << 16 | (word >> 16 & 0xffu);
}

TPixels FromPage(const uint32_t* rgba, int32_t width, int32_t height) {
    TPixels pixels{width, height, {rgba, rgba + static_cast<size_t>(width) * height}};
    SwapRedAndBlue(pixels.Words);
    return pixels;
}

// An area on the page: what the display repaints is shown with the next frame.
class TPageArea : public TShownArea {
public:
    explicit TPageArea(const TPixels& (*paint)(const TRect&)) : Paint(paint) {}
    void RepaintNow(const TRect& rect) override {
        Paint(rect);
        Changed = true;
    }
    const TPixels& (*Paint)(const TRect&);
    bool Changed = true;
};

TPageArea ViewArea(PaintViewRect);
TPageArea TraceArea(PaintTraceRect);

} // namespace

void AttachPageDisplay() {
    DisplayPictures = {
        FromPage(SchematicPixels, kSchematicWidth, kSchematicHeight),
        FromPage(TraceBackgroundPixels, kTraceBackgroundWidth, kTraceBackgroundHeight),
        FromPage(PlusCell.Pixels, PlusCell.Width, PlusCell.Height),
        FromPage(MinusCell.Pixels, MinusCell.Width, MinusCell.Height)};
    AttachDisplay(&ViewArea, &TraceArea);
}

void RepaintAreas() {
    RefreshView();
    RestartSweep();
}

void ShowChangedAreas() {
    if (!ViewArea.Changed && !TraceArea.Changed)
        return;
    TPixels view = ViewArea.Changed ? ShownView() : TPixels{};
    TPixels trace = TraceArea.Changed ? ShownTrace() : TPixels{};
    SwapRedAndBlue(view.Words);
    SwapRedAndBlue(trace.Words);
    ShowFrame(ViewArea.Changed ? view.Words.data() : nullptr,
              TraceArea.Changed ? trace.Words.data() : nullptr);
    ViewArea.Changed = TraceArea.Changed = false;
}

} // namespace velantor::web
