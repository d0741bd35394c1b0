// ViewBuffer with its particle markers and polarity labels, and the blit onto the view area; what
// the area shows is kept here so that it can be read back without a screen. A blit copies only
// what changed since the last one, which the area then shows exactly as if it had copied the
// whole buffer.
#include "view/accelerator_view.h"

#include <algorithm>

#include "view/display_pictures.h"

namespace velantor {

TPixels ViewBuffer = BlankPixels(kViewWidth, kViewHeight);

namespace {

constexpr int kLabelColumn[10] = {90, 144, 208, 281, 367, 461, 563, 674, 790, 914};
constexpr int kLabelTop = 13;
constexpr uint32_t kInvert = 0x00ffffffu;
constexpr TRect kWholeView{0, 0, kViewWidth, kViewHeight};

TShownArea* ShownViewArea = nullptr;

// What the view area shows: all of the last blit, all of the schematic, or, once the window has
// repainted part of the area since the last blit, the schematic where SchematicShown is set.
enum class TShows { Blit, Schematic, Mixed };
TShows Shows = TShows::Schematic;
uint8_t SchematicShown[kViewWidth * kViewHeight];

// Where ViewBuffer may differ from what the view area shows: what was drawn since the last blit,
// or the whole view once the area was repainted for any other reason (it then shows the picture)
// or ViewBuffer was reset.
TRect ViewChanged = kWholeView;
// Set while BlitView repaints, so that the paint shows ViewBuffer instead of the picture.
bool BlitPending = false;

// Pixel inversion of one block, each channel c -> 255 - c, clipped to the buffer.
void InvertBlock(int64_t left, int64_t top, int64_t size) {
    const auto x0 = static_cast<int32_t>(std::max<int64_t>(left, 0));
    const auto x1 = static_cast<int32_t>(std::min<int64_t>(left + size, kViewWidth));
    const auto y0 = static_cast<int32_t>(std::max<int64_t>(top, 0));
    const auto y1 = static_cast<int32_t>(std::min<int64_t>(top + size, kViewHeight));
    if (x0 >= x1 || y0 >= y1)
        return;
    ViewChanged = United(ViewChanged, {x0, y0, x1 - x0, y1 - y0});
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            ViewBuffer.At(x, y) ^= kInvert;
}

// A label cell copied opaque at (left, kLabelTop), clipped to the buffer.
void CopyCell(const TPixels& cell, int32_t left) {
    const TRect drawn = Intersected({left, kLabelTop, cell.Width, cell.Height}, kWholeView);
    for (int32_t y = drawn.Top; y < drawn.Bottom(); ++y)
        std::copy_n(&cell.At(drawn.Left - left, y - kLabelTop), drawn.Width,
                    &ViewBuffer.At(drawn.Left, y));
    ViewChanged = United(ViewChanged, drawn);
}

// The area repaints rect with the schematic.
void ShowSchematic(const TRect& rect) {
    ViewChanged = kWholeView;
    if (rect == kWholeView)
        Shows = TShows::Schematic;
    if (Shows == TShows::Schematic)
        return;
    if (Shows == TShows::Blit) {
        std::fill(std::begin(SchematicShown), std::end(SchematicShown), uint8_t{0});
        Shows = TShows::Mixed;
    }
    for (int32_t y = rect.Top; y < rect.Bottom(); ++y)
        std::fill_n(&SchematicShown[y * kViewWidth + rect.Left], rect.Width, uint8_t{1});
}

} // namespace

void ResetViewBuffer() {
    CopyPixels(DisplayPictures.Schematic, ViewBuffer, kWholeView);
    ViewChanged = kWholeView;
}

void RefreshView() {
    Shows = TShows::Schematic;
    ViewChanged = kWholeView;
    if (ShownViewArea)
        ShownViewArea->RepaintNow(kWholeView);
}

void BlitView() {
    Shows = TShows::Blit;
    // Outside ViewChanged the area already shows ViewBuffer, so there is nothing more to copy.
    if (ShownViewArea && !ViewChanged.Empty()) {
        BlitPending = true;
        ShownViewArea->RepaintNow(ViewChanged);
        BlitPending = false;
    }
    ViewChanged = TRect{};
}

void SetNotXorPen() {}

void DrawParticleMarker(int32_t px, int32_t py, int width) {
    // The outline of a 2 x 2 rectangle with a pen of this width, centred on the outline.
    const int64_t half = width / 2;
    InvertBlock(int64_t{px} - half, int64_t{py} - half, 2 + 2 * half);
}

void ShowPolarity(int32_t sign) {
    if (sign == 0)
        return;
    for (int tube = 1; tube <= 10; ++tube)
        CopyCell((sign > 0) == (tube % 2 == 1) ? DisplayPictures.PlusCell
                                               : DisplayPictures.MinusCell,
                 kLabelColumn[tube - 1]);
}

void AttachViewArea(TShownArea* area) {
    ViewChanged = kWholeView; // whatever the area shows now, the next blit copies all
    ShownViewArea = area;
}

const TPixels& PaintViewRect(const TRect& rect) {
    // A blit's repaint takes any repaint pending for the area along, and shows ViewBuffer there
    // too, as a copy of the whole buffer would.
    if (BlitPending)
        return ViewBuffer;
    ShowSchematic(Intersected(rect, kWholeView));
    return DisplayPictures.Schematic;
}

TPixels ShownView() {
    if (Shows == TShows::Schematic)
        return DisplayPictures.Schematic;
    TPixels shown = ViewBuffer;
    if (Shows == TShows::Mixed)
        for (size_t k = 0; k < shown.Words.size(); ++k)
            if (SchematicShown[k])
                shown.Words[k] = DisplayPictures.Schematic.Words[k];
    return shown;
}

} // namespace velantor
