// The view and trace areas as widgets; what they paint is the display's.
#include "desktop/display_areas.h"

#include <QPaintEvent>
#include <QPainter>

#include "view/accelerator_view.h"
#include "view/voltage_trace.h"

namespace velantor {

TDisplayArea::TDisplayArea(QWidget* parent, int width, int height, TPaint paint)
    : QWidget(parent), Paint(paint) {
    setFixedSize(width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TDisplayArea::RepaintNow(const QRect& rect) {
    repaint(rect);
}

void TDisplayArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    Paint(painter, event->region());
}

TViewArea::TViewArea(QWidget* parent)
    : TDisplayArea(parent, kViewWidth, kViewHeight, PaintViewArea) {}

TTraceArea::TTraceArea(QWidget* parent)
    : TDisplayArea(parent, kTraceAreaWidth, kTraceHeight, PaintTraceArea) {}

} // namespace velantor
