// ViewBuffer with its particle markers and polarity labels, and the blit onto the view area; what
// the area shows is kept here so that it can be read back without a screen. A blit copies only
// what changed since the last one, which the area then shows exactly as if it had copied the
// whole buffer.
#include "view/accelerator_view.h"

#include <algorithm>

#include "view/copy_pixels.h"
#include "view/pictures.h"

namespace velantor {

QImage ViewBuffer;

namespace {

constexpr int kLabelColumn[10] = {90, 144, 208, 281, 367, 461, 563, 674, 790, 914};
constexpr int kLabelTop = 13;
constexpr QRgb kLabelBackground = qRgb(246, 246, 246);
constexpr QRgb kPlusColour = qRgb(255, 0, 0);
constexpr QRgb kMinusColour = qRgb(0, 0, 255);

TShownArea* ShownViewArea = nullptr;

const QRect WholeView(0, 0, kViewWidth, kViewHeight);

// The part of the view area that shows the last blit; a repaint of the area shows the picture.
QRegion BlitRegion;
// Where ViewBuffer may differ from what the view area shows: what was drawn since the last blit,
// or the whole view once the area was repainted for any other reason (it then shows the picture)
// or ViewBuffer was reset.
QRect ViewChanged = WholeView;
// Set while BlitView repaints, so that the paint event shows ViewBuffer instead of the picture.
bool BlitPending = false;

const QImage& Schematic() {
    static const QImage picture = AcceleratorPicture();
    return picture;
}

// Pixel inversion of one block, each channel c -> 255 - c, clipped to the buffer.
void InvertBlock(int64_t left, int64_t top, int64_t size) {
    const int x0 = static_cast<int>(std::max<int64_t>(left, 0));
    const int x1 = static_cast<int>(std::min<int64_t>(left + size, kViewWidth));
    const int y0 = static_cast<int>(std::max<int64_t>(top, 0));
    const int y1 = static_cast<int>(std::min<int64_t>(top + size, kViewHeight));
    if (x0 >= x1 || y0 >= y1)
        return;
    ViewChanged |= QRect(x0, y0, x1 - x0, y1 - y0);
    uchar* bits = ViewBuffer.bits();
    const qsizetype stride = ViewBuffer.bytesPerLine();
    for (int y = y0; y < y1; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride);
        for (int x = x0; x < x1; ++x)
            line[x] ^= 0x00ffffffu;
    }
}

const QFont& LabelFont() {
    static const QFont font = [] {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
        f.setPixelSize(21);
        f.setBold(true);
        return f;
    }();
    return font;
}

} // namespace

void ResetViewBuffer() {
    CopyPixels(Schematic(), ViewBuffer, ViewBuffer.rect());
    ViewChanged = WholeView;
}

void RefreshView() {
    BlitRegion = QRegion();
    ViewChanged = WholeView;
    if (ShownViewArea)
        ShownViewArea->RepaintNow(WholeView);
}

void BlitView() {
    static const QRegion wholeView(WholeView); // shared, not allocated per step
    BlitRegion = wholeView;
    // Outside ViewChanged the area already shows ViewBuffer, so there is nothing more to copy.
    if (ShownViewArea && !ViewChanged.isEmpty()) {
        BlitPending = true;
        ShownViewArea->RepaintNow(ViewChanged);
        BlitPending = false;
    }
    ViewChanged = QRect();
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
    QPainter painter(&ViewBuffer);
    painter.setFont(LabelFont());
    const QFontMetrics metrics = painter.fontMetrics();
    for (int tube = 1; tube <= 10; ++tube) {
        const bool plus = (sign > 0) == (tube % 2 == 1);
        const QString text = plus ? QStringLiteral("+ ") : QStringLiteral("-- ");
        const int left = kLabelColumn[tube - 1];
        const QRect cell(left, kLabelTop, metrics.horizontalAdvance(text), metrics.height());
        painter.fillRect(cell, QColor(kLabelBackground));
        painter.setPen(QColor(plus ? kPlusColour : kMinusColour));
        const QPoint baseline(left, kLabelTop + metrics.ascent());
        painter.drawText(baseline, text);
        ViewChanged |= (cell | metrics.boundingRect(text).translated(baseline)) & WholeView;
    }
}

void AttachViewArea(TShownArea* area) {
    ViewChanged = WholeView; // whatever the area shows now, the next blit copies all
    ShownViewArea = area;
}

void PaintViewArea(QPainter& painter, const QRegion& region) {
    // A blit's repaint takes any repaint pending for the area along, and shows ViewBuffer there
    // too, as a copy of the whole buffer would.
    if (!BlitPending) {
        BlitRegion -= region;
        ViewChanged = WholeView;
    }
    const QImage& source = BlitPending ? ViewBuffer : Schematic();
    for (const QRect& rect : region)
        painter.drawImage(rect.topLeft(), source, rect);
}

QImage ShownView() {
    QImage shown = Schematic().copy();
    QPainter painter(&shown);
    painter.setClipRegion(BlitRegion);
    painter.drawImage(0, 0, ViewBuffer);
    return shown;
}

} // namespace velantor
