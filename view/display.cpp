// ViewBuffer with its particle markers and polarity labels, the voltage trace, and the two display
// areas that show them; what the areas show is kept here so that it can be read back without a
// screen. A blit copies only what changed since the last one, which the window then shows exactly
// as if it had copied the whole buffer.
#include "view/view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace velantor {

QImage ViewBuffer;

namespace {

constexpr int kViewWidth = 1000;
constexpr int kViewHeight = 280;
constexpr int kTraceWidth = 1000;      // columns the trace may draw on
constexpr int kTraceFrameWidth = 1001; // the frame reaches one column further
constexpr int kTraceHeight = 110;

constexpr int kLabelColumn[10] = {90, 144, 208, 281, 367, 461, 563, 674, 790, 914};
constexpr int kLabelTop = 13;
constexpr QRgb kLabelBackground = qRgb(246, 246, 246);
constexpr QRgb kPlusColour = qRgb(255, 0, 0);
constexpr QRgb kMinusColour = qRgb(0, 0, 255);

constexpr QRgb kWindowBackground = qRgb(64, 64, 64);
constexpr QRgb kFrameColour = qRgb(255, 255, 255);
constexpr QRgb kTraceColour = qRgb(255, 255, 0);
constexpr QRgb kGapMarkerColour = qRgb(255, 255, 255);
constexpr int kGapMarkerTop = 4;
constexpr int kGapMarkerBottom = 105;

QPointer<TViewArea> ShownViewArea;
QPointer<TTraceArea> ShownTraceArea;

const QRect WholeView(0, 0, kViewWidth, kViewHeight);

// The part of the view area that shows the last blit; a repaint of the area shows the picture.
QRegion BlitRegion;
// Where ViewBuffer may differ from what the view area shows: what was drawn since the last blit,
// or the whole view once the area was repainted for any other reason (it then shows the picture)
// or ViewBuffer was reset.
QRect ViewChanged = WholeView;
// Set while BlitView repaints, so that the paint event shows ViewBuffer instead of the picture.
bool BlitPending = false;

// The trace area as it is shown: background, window colour and frame, and what was drawn since.
QImage TraceShown;
// Background and frame as a repaint shows them.
QImage TraceRepainted;
// The rectangle a trace operation is repainting; the rest of a paint event's region is a repaint.
QRect TraceRequest;

const QImage& Schematic() {
    static const QImage picture = AcceleratorPicture();
    return picture;
}

// Copies a rectangle between two Format_RGB32 images of which it lies inside both.
void CopyPixels(const QImage& from, QImage& to, const QRect& rect) {
    const qsizetype offset = rect.left() * qsizetype{sizeof(QRgb)};
    const qsizetype length = rect.width() * qsizetype{sizeof(QRgb)};
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::copy_n(from.constScanLine(y) + offset, length, to.scanLine(y) + offset);
}

QImage RepaintedTrace() {
    QImage image(kTraceFrameWidth, kTraceHeight, QImage::Format_RGB32);
    image.fill(kWindowBackground);
    QPainter painter(&image);
    painter.drawImage(0, 0, TraceBackgroundPicture());
    const QColor frame(kFrameColour);
    painter.fillRect(0, 0, kTraceFrameWidth, 1, frame);
    painter.fillRect(0, kTraceHeight - 1, kTraceFrameWidth, 1, frame);
    painter.fillRect(0, 0, 1, kTraceHeight, frame);
    painter.fillRect(kTraceFrameWidth - 1, 0, 1, kTraceHeight, frame);
    return image;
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
        ShownTraceArea->repaint(TraceRequest);
        TraceRequest = QRect();
    }
}

} // namespace

void CreateViewBuffer() {
    ViewBuffer = QImage(kViewWidth, kViewHeight, QImage::Format_RGB32);
    ResetViewBuffer();
    TraceRepainted = RepaintedTrace();
    TraceShown = TraceRepainted.copy();
}

void ResetViewBuffer() {
    CopyPixels(Schematic(), ViewBuffer, ViewBuffer.rect());
    ViewChanged = WholeView;
}

void RefreshView() {
    BlitRegion = QRegion();
    ViewChanged = WholeView;
    if (ShownViewArea)
        ShownViewArea->repaint();
}

void BlitView() {
    static const QRegion wholeView(WholeView); // shared, not allocated per step
    BlitRegion = wholeView;
    // Outside ViewChanged the area already shows ViewBuffer, so there is nothing more to copy.
    if (ShownViewArea && !ViewChanged.isEmpty()) {
        BlitPending = true;
        ShownViewArea->repaint(ViewChanged);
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
        ShownTraceArea->repaint();
}

void ResetView() {
    ResetViewBuffer();
    RefreshView();
    RestartSweep();
}

TViewArea::TViewArea(QWidget* parent) : QWidget(parent) {
    setFixedSize(kViewWidth, kViewHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TViewArea::paintEvent(QPaintEvent* event) {
    // A blit's repaint takes any repaint pending for the area along, and shows ViewBuffer there
    // too, as a copy of the whole buffer would.
    if (!BlitPending) {
        BlitRegion -= event->region();
        ViewChanged = WholeView;
    }
    const QImage& source = BlitPending ? ViewBuffer : Schematic();
    QPainter painter(this);
    for (const QRect& rect : event->region())
        painter.drawImage(rect.topLeft(), source, rect);
}

TTraceArea::TTraceArea(QWidget* parent) : QWidget(parent) {
    setFixedSize(kTraceFrameWidth, kTraceHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TTraceArea::paintEvent(QPaintEvent* event) {
    const bool requestedOnly = event->region().rectCount() == 1 && event->rect() == TraceRequest;
    if (!requestedOnly)
        for (const QRect& rect : event->region() - TraceRequest)
            CopyPixels(TraceRepainted, TraceShown, rect);
    QPainter painter(this);
    for (const QRect& rect : event->region())
        painter.drawImage(rect.topLeft(), TraceShown, rect);
}

void ChooseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void AttachDisplay(TViewArea* view, TTraceArea* trace) {
    ViewChanged = WholeView; // whatever the area shows now, the next blit copies all
    ShownViewArea = view;
    ShownTraceArea = trace;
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

QImage ShownView() {
    QImage shown = Schematic().copy();
    QPainter painter(&shown);
    painter.setClipRegion(BlitRegion);
    painter.drawImage(0, 0, ViewBuffer);
    return shown;
}

QImage ShownTrace() {
    return TraceShown.copy();
}

} // namespace velantor
