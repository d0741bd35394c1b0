// What the display needs of an area on the screen that shows it; each shell provides its own.
#pragma once

#include "view/pixels.h"

namespace velantor {

/// An area on the screen showing the accelerator view or the voltage trace. Whatever it paints,
/// it paints through PaintViewRect or PaintTraceRect, which keep track of what the area shows.
class TShownArea {
public:
    /// Repaints rect (area pixels) at once; returns after the area has painted it.
    virtual void RepaintNow(const TRect& rect) = 0;

protected:
    ~TShownArea() = default;
};

} // namespace velantor
