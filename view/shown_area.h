// What the display needs of an area on the screen that shows it; the window's widgets provide it.
#pragma once

#include <QRect>

namespace velantor {

/// An area on the screen showing the accelerator view or the voltage trace. Its paint event paints
/// through PaintViewArea or PaintTraceArea, which keep track of what the area shows.
class TShownArea {
public:
    /// Repaints rect (area pixels) at once; returns after the paint event has run.
    virtual void RepaintNow(const QRect& rect) = 0;

protected:
    ~TShownArea() = default;
};

} // namespace velantor
