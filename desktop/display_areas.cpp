// The view and trace areas as widgets; what they paint is the display's.
#include "desktop/display_areas.h"

#include <QPaintEvent>
#include <QPainter>

#include "view_qt/images.h"
#include "view/accelerator_view.h"
#include "view/voltage_trace.h"

namespace velantor {

TDisplayArea::TDisplayArea(QWidget* parent, int width, int height, TPaint paint)
    : QWidget(parent), Paint(paint) {
    setFixedSize(width, height);
    // The area is opaque and has no system background, so Qt clears nothing beneath it. paintEvent
    // must therefore cover every rectangle of the region.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TDisplayArea::RepaintNow(const TRect& rect) {
    repaint(rect.Left, rect.Top, rect.Width, rect.Height);
}

void TDisplayArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Each rectangle of the region is handed to Paint as left, top, width and height. Only the
    // part of the returned picture at those same coordinates is drawn, at the same place on the
    // widget.
    for (const QRect& rect : event->region())
        painter.drawImage(rect.topLeft(),
                          ImageOver(Paint({rect.x(), rect.y(), rect.width(), rect.height()})),
                          rect);
}

TViewArea::TViewArea(QWidget* parent)
    : TDisplayArea(parent, kViewWidth, kViewHeight, PaintViewRect) {}

TTraceArea::TTraceArea(QWidget* parent)
    : TDisplayArea(parent, kTraceAreaWidth, kTraceHeight, PaintTraceRect) {}

} // namespace velantor
