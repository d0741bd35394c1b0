// The two display areas at their places in a small window, attached to the display, and how to
// read what they show on the screen.
#pragma once

#include "desktop/display_areas.h"
#include "tests/view/display_test_support.h"

#include <QImage>
#include <QWidget>
#include <memory>

namespace velantor::test {

/// The two areas at their places in a window of the window's background colour, shown offscreen
/// and attached to the display.
struct TAreasWindow {
    TAreasWindow();
    ~TAreasWindow();
    std::unique_ptr<QWidget> Window;
    TViewArea* View;
    TTraceArea* Trace;
};

/// TDisplayTest with the areas shown.
class TAreasTest : public TDisplayTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TAreasWindow> Areas;
};

/// The pixels a widget shows on the screen, read back from the platform without repainting it.
QImage OnScreen(const QWidget* area);

} // namespace velantor::test
