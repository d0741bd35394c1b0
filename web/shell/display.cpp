// ViewBuffer, the shown trace and what a frame puts on screen. The desktop draws each step onto
// its window; here each step draws into these buffers, and a frame shows them as they are then.
#include "web/shell/display.h"

#include <algorithm>
#include <cstring>

#include "model/extended.h"
#include "web/shell/page.h"

namespace velantor::web {

uint32_t SchematicPixels[kViewWidth * kViewHeight];
uint32_t TraceBackgroundPixels[kTraceBackgroundWidth * kTraceHeight];
TLabelCell PlusCell;
TLabelCell MinusCell;

namespace {

// RGBA bytes in memory, read as one little-endian word.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return 0xff000000u | b << 16 | g << 8 | r;
}
constexpr uint32_t kWindowBackground = Rgb(64, 64, 64);
constexpr uint32_t kFrameColour = Rgb(255, 255, 255);
constexpr uint32_t kTraceColour = Rgb(255, 255, 0);
constexpr uint32_t kGapMarkerColour = Rgb(255, 255, 255);
constexpr uint32_t kInvert = 0x00ffffffu;
constexpr int kTraceWidth = 1000; // columns the trace may draw on
constexpr int kGapMarkerTop = 4;
constexpr int kGapMarkerBottom = 105;
constexpr int kLabelColumn[10] = {90, 144, 208, 281, 367, 461, 563, 674, 790, 914};
constexpr int kLabelTop = 13;
// 0.04 pixel rows a volt, in the model's type with the bits of the desktop's long double.
constexpr Extended kTraceRowScale = ExtendedFromBits(0x3ffa, 0xa3d70a3d70a3d70a);

uint32_t ViewBuffer[kViewWidth * kViewHeight];
uint32_t TraceShown[kTraceAreaWidth * kTraceHeight];
uint32_t TraceRepainted[kTraceAreaWidth * kTraceHeight];

// What the view area shows: the last blit of ViewBuffer, or the schematic after a repaint.
bool ViewShowsBuffer = false;
bool ViewChanged = true;
bool TraceChanged = true;

void InvertBlock(int64_t left, int64_t top, int64_t size) {
    const int x0 = static_cast<int>(std::max<int64_t>(left, 0));
    const int x1 = static_cast<int>(std::min<int64_t>(left + size, kViewWidth));
    const int y0 = static_cast<int>(std::max<int64_t>(top, 0));
    const int y1 = static_cast<int>(std::min<int64_t>(top + size, kViewHeight));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ViewBuffer[y * kViewWidth + x] ^= kInvert;
}

void CopyCell(const TLabelCell& cell, int left) {
    const int width = std::min(cell.Width, kViewWidth - left);
    for (int y = 0; y < cell.Height; ++y)
        std::memcpy(&ViewBuffer[(kLabelTop + y) * kViewWidth + left], &cell.Pixels[y * cell.Width],
                    sizeof(uint32_t) * static_cast<size_t>(width));
}

void DrawTraceColumn(int tx, int top, int bottom, uint32_t colour) {
    for (int y = top; y <= bottom; ++y)
        TraceShown[y * kTraceAreaWidth + tx] = colour;
    TraceChanged = true;
}

} // namespace

void CreateViewBuffer() {
    std::fill(std::begin(TraceRepainted), std::end(TraceRepainted), kWindowBackground);
    for (int y = 0; y < kTraceHeight; ++y)
        std::memcpy(&TraceRepainted[y * kTraceAreaWidth],
                    &TraceBackgroundPixels[y * kTraceBackgroundWidth],
                    sizeof(uint32_t) * kTraceBackgroundWidth);
    for (int x = 0; x < kTraceAreaWidth; ++x)
        TraceRepainted[x] = TraceRepainted[(kTraceHeight - 1) * kTraceAreaWidth + x] = kFrameColour;
    for (int y = 0; y < kTraceHeight; ++y)
        TraceRepainted[y * kTraceAreaWidth] =
            TraceRepainted[y * kTraceAreaWidth + kTraceAreaWidth - 1] = kFrameColour;
    ResetViewBuffer();
    RepaintAreas();
}

void ShowPolarity(int32_t sign) {
    if (sign == 0)
        return;
    for (int tube = 1; tube <= 10; ++tube)
        CopyCell((sign > 0) == (tube % 2 == 1) ? PlusCell : MinusCell, kLabelColumn[tube - 1]);
}

void DrawParticleMarker(int32_t px, int32_t py, int width) {
    // The outline of a 2 x 2 rectangle with a pen of this width, centred on the outline.
    const int64_t half = width / 2;
    InvertBlock(int64_t{px} - half, int64_t{py} - half, 2 + 2 * half);
}

void ResetViewBuffer() {
    std::memcpy(ViewBuffer, SchematicPixels, sizeof ViewBuffer);
}

void BlitView() {
    ViewShowsBuffer = true;
    ViewChanged = true;
}

void RefreshView() {
    ViewShowsBuffer = false;
    ViewChanged = true;
}

void PlotTracePoint(int32_t tx, double value) {
    const int64_t row = 55 - Lrint(kTraceRowScale * Extended(value));
    if (tx < 0 || tx >= kTraceWidth || row < 0 || row >= kTraceHeight)
        return;
    DrawTraceColumn(tx, static_cast<int>(row), static_cast<int>(row), kTraceColour);
}

void DrawGapMarker(int32_t tx) {
    if (tx < 0 || tx >= kTraceWidth)
        return;
    DrawTraceColumn(tx, kGapMarkerTop, kGapMarkerBottom, kGapMarkerColour);
}

void RestartSweep() {
    std::memcpy(TraceShown, TraceRepainted, sizeof TraceShown);
    TraceChanged = true;
}

void ResetView() {
    ResetViewBuffer();
    RefreshView();
    RestartSweep();
}

void RepaintAreas() {
    RefreshView();
    RestartSweep();
}

void InstallDisplayHooks(TRunHooks& hooks) {
    hooks.ShowPolarity = ShowPolarity;
    hooks.SetNotXorPen = [] {}; // the inversion is the only pen
    hooks.DrawParticleMarker = DrawParticleMarker;
    hooks.BlitView = BlitView;
    hooks.ResetViewBuffer = ResetViewBuffer;
    hooks.PlotTracePoint = PlotTracePoint;
    hooks.DrawGapMarker = DrawGapMarker;
    hooks.RestartSweep = RestartSweep;
    hooks.ResetView = ResetView;
}

void ShowChangedAreas() {
    if (!ViewChanged && !TraceChanged)
        return;
    ShowFrame(ViewChanged ? (ViewShowsBuffer ? ViewBuffer : SchematicPixels) : nullptr,
              TraceChanged ? TraceShown : nullptr);
    ViewChanged = TraceChanged = false;
}

} // namespace velantor::web
