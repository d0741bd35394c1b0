// The two display areas of the window: widgets that show what the display draws and keep nothing
// of their own.
#pragma once

#include <QWidget>

#include "view/shown_area.h"

namespace velantor {

/// A widget that paints each rectangle of a paint event from the picture the display gives for
/// it; opaque, so nothing is drawn beneath it first.
class TDisplayArea : public QWidget, public TShownArea {
public:
    /// QWidget::repaint: the paint event runs before this returns.
    void RepaintNow(const TRect& rect) override;

protected:
    /// The display's paint of one rectangle: the picture to paint it from.
    using TPaint = const TPixels& (*)(const TRect& rect);
    TDisplayArea(QWidget* parent, int width, int height, TPaint paint);
    void paintEvent(QPaintEvent* event) override;

private:
    TPaint Paint;
};

/// ImageNull + PaintBox1: 1000 x 280. Shows the schematic on every repaint, and what BlitView put
/// on it until the next repaint.
class TViewArea : public TDisplayArea {
public:
    explicit TViewArea(QWidget* parent = nullptr);
};

/// image_Spannung + PaintBox2 + Shape1: 1001 x 110 (the frame is one pixel wider than the trace).
/// Shows the background and the frame on every repaint, and the points and markers drawn since.
class TTraceArea : public TDisplayArea {
public:
    explicit TTraceArea(QWidget* parent = nullptr);
};

} // namespace velantor
