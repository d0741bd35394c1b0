// The voltage trace on its area: what the area shows is kept here as a picture, so that it can be
// read back without a screen and a point repaints only the pixel it changes.
#include "view/voltage_trace.h"

#include <cmath>

#include "view/copy_pixels.h"
#include "view/pictures.h"

namespace velantor {
namespace {

constexpr int kTraceWidth = 1000; // columns the trace may draw on

constexpr QRgb kWindowBackground = qRgb(64, 64, 64);
constexpr QRgb kFrameColour = qRgb(255, 255, 255);
constexpr QRgb kTraceColour = qRgb(255, 255, 0);
constexpr QRgb kGapMarkerColour = qRgb(255, 255, 255);
constexpr int kGapMarkerTop = 4;
constexpr int kGapMarkerBottom = 105;

TShownArea* ShownTraceArea = nullptr;

// The trace area as it is shown: background, window colour and frame, and what was drawn since.
QImage TraceShown;
// Background and frame as a repaint shows them.
QImage TraceRepainted;
// The rectangle a trace operation is repainting; the rest of a paint event's region is a repaint.
QRect TraceRequest;

QImage RepaintedTrace() {
    QImage image(kTraceAreaWidth, kTraceHeight, QImage::Format_RGB32);
    image.fill(kWindowBackground);
    QPainter painter(&image);
    painter.drawImage(0, 0, TraceBackgroundPicture());
    const QColor frame(kFrameColour);
    painter.fillRect(0, 0, kTraceAreaWidth, 1, frame);
    painter.fillRect(0, kTraceHeight - 1, kTraceAreaWidth, 1, frame);
    painter.fillRect(0, 0, 1, kTraceHeight, frame);
    painter.fillRect(kTraceAreaWidth - 1, 0, 1, kTraceHeight, frame);
    return image;
}

// Draws rows top..bottom of column tx onto the shown trace and repaints just those pixels. The
// area shows TraceShown, so pixels that already have the colour need no repaint; on an X server
// repainting the pixels of the last repaint again waits for the server, and the trace often plots
// the same pixel many steps in a row.
void DrawTraceColumn(int tx, int top, int bottom, QRgb colour) {
    bool changed = false;
    for (int y = top; y <= bottom; ++y) {
        QRgb& pixel = reinterpret_cast<QRgb*>(TraceShown.scanLine(y))[tx];
        changed = changed || pixel != colour;
        pixel = colour;
    }
    if (changed && ShownTraceArea) {
        TraceRequest = QRect(tx, top, 1, bottom - top + 1);
        ShownTraceArea->RepaintNow(TraceRequest);
        TraceRequest = QRect();
    }
}

} // namespace

void PlotTracePoint(int32_t tx, double value) {
    const long double row = 55.0L - std::nearbyint(0.04L * value);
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
    CopyPixels(TraceRepainted, TraceShown, TraceShown.rect());
    if (ShownTraceArea)
        ShownTraceArea->RepaintNow(TraceShown.rect());
}

void CreateTrace() {
    TraceRepainted = RepaintedTrace();
    TraceShown = TraceRepainted.copy();
}

void AttachTraceArea(TShownArea* area) {
    ShownTraceArea = area;
}

void PaintTraceArea(QPainter& painter, const QRegion& region) {
    const bool requestedOnly = region.rectCount() == 1 && region.boundingRect() == TraceRequest;
    if (!requestedOnly)
        for (const QRect& rect : region - TraceRequest)
            CopyPixels(TraceRepainted, TraceShown, rect);
    for (const QRect& rect : region)
        painter.drawImage(rect.topLeft(), TraceShown, rect);
}

QImage ShownTrace() {
    return TraceShown.copy();
}

} // namespace velantor
