// The voltage trace on its area: what the area shows is kept here as a picture, so that it can be
// read back without a screen and a point repaints only the pixel it changes.
#include "view/voltage_trace.h"

#include <algorithm>

#include "model/extended.h"
#include "view/display_pictures.h"

namespace velantor {
namespace {

constexpr int kTraceWidth = 1000; // columns the trace may draw on

constexpr uint32_t kWindowBackground = Rgb(64, 64, 64);
constexpr uint32_t kFrameColour = Rgb(255, 255, 255);
constexpr uint32_t kTraceColour = Rgb(255, 255, 0);
constexpr uint32_t kGapMarkerColour = Rgb(255, 255, 255);
constexpr int kGapMarkerTop = 4;
constexpr int kGapMarkerBottom = 105;
constexpr TRect kWholeTrace{0, 0, kTraceAreaWidth, kTraceHeight};
// 0.04 rows a volt: the nearest value of the model's extended type, in either of its builds.
constexpr Extended kTraceRowScale = ExtendedFromBits(0x3ffa, 0xa3d70a3d70a3d70a);

TShownArea* ShownTraceArea = nullptr;

// The trace area as it is shown: background, window colour and frame, and what was drawn since.
TPixels TraceShown = BlankPixels(kTraceAreaWidth, kTraceHeight);
// Background and frame as a repaint shows them.
TPixels TraceRepainted = BlankPixels(kTraceAreaWidth, kTraceHeight);
// The rectangle a trace operation is repainting; the rest of a paint is a repaint by the window.
TRect TraceRequest;

void FillRect(TPixels& pixels, const TRect& rect, uint32_t colour) {
    for (int32_t y = rect.Top; y < rect.Bottom(); ++y)
        std::fill_n(&pixels.At(rect.Left, y), rect.Width, colour);
}

// Draws rows top..bottom of column tx onto the shown trace and repaints just those pixels. The
// area shows TraceShown, so pixels that already have the colour need no repaint; on an X server
// repainting the pixels of the last repaint again waits for the server, and the trace often plots
// the same pixel many steps in a row.
void DrawTraceColumn(int32_t tx, int32_t top, int32_t bottom, uint32_t colour) {
    bool changed = false;
    for (int32_t y = top; y <= bottom; ++y) {
        uint32_t& pixel = TraceShown.At(tx, y);
        changed = changed || pixel != colour;
        pixel = colour;
    }
    if (changed && ShownTraceArea) {
        TraceRequest = {tx, top, 1, bottom - top + 1};
        ShownTraceArea->RepaintNow(TraceRequest);
        TraceRequest = TRect{};
    }
}

// Row y from column left up to column right (exclusive) as a repaint shows it.
void WipeRow(int32_t y, int32_t left, int32_t right) {
    if (left < right)
        std::copy_n(&TraceRepainted.At(left, y), right - left, &TraceShown.At(left, y));
}

} // namespace

void PlotTracePoint(int32_t tx, double value) {
    const int64_t row = 55 - Lrint(kTraceRowScale * Extended(value));
    if (tx < 0 || tx >= kTraceWidth || row < 0 || row >= kTraceHeight)
        return;
    DrawTraceColumn(tx, static_cast<int32_t>(row), static_cast<int32_t>(row), kTraceColour);
}

void DrawGapMarker(int32_t tx) {
    if (tx < 0 || tx >= kTraceWidth)
        return;
    DrawTraceColumn(tx, kGapMarkerTop, kGapMarkerBottom, kGapMarkerColour);
}

void RestartSweep() {
    CopyPixels(TraceRepainted, TraceShown, kWholeTrace);
    if (ShownTraceArea)
        ShownTraceArea->RepaintNow(kWholeTrace);
}

void CreateTrace() {
    FillRect(TraceRepainted, kWholeTrace, kWindowBackground);
    const TPixels& background = DisplayPictures.TraceBackground;
    CopyPixels(background, TraceRepainted, {0, 0, background.Width, background.Height});
    FillRect(TraceRepainted, {0, 0, kTraceAreaWidth, 1}, kFrameColour);
    FillRect(TraceRepainted, {0, kTraceHeight - 1, kTraceAreaWidth, 1}, kFrameColour);
    FillRect(TraceRepainted, {0, 0, 1, kTraceHeight}, kFrameColour);
    FillRect(TraceRepainted, {kTraceAreaWidth - 1, 0, 1, kTraceHeight}, kFrameColour);
    CopyPixels(TraceRepainted, TraceShown, kWholeTrace);
}

void AttachTraceArea(TShownArea* area) {
    ShownTraceArea = area;
}

const TPixels& PaintTraceRect(const TRect& rect) {
    // The request is one column at most: the rows it crosses are wiped on both sides of it.
    const TRect wiped = Intersected(rect, kWholeTrace);
    const TRect asked = Intersected(wiped, TraceRequest);
    for (int32_t y = wiped.Top; y < wiped.Bottom(); ++y) {
        const bool crossed = y >= asked.Top && y < asked.Bottom();
        WipeRow(y, wiped.Left, crossed ? asked.Left : wiped.Right());
        if (crossed)
            WipeRow(y, asked.Right(), wiped.Right());
    }
    return TraceShown;
}

const TPixels& ShownTrace() {
    return TraceShown;
}

} // namespace velantor
