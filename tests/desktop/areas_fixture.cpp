// The display areas shown offscreen for the display tests.
#include "areas_fixture.h"

#include <QScreen>
#include <QTest>

namespace velantor::test {

TAreasWindow::TAreasWindow() : Window(std::make_unique<QWidget>()) {
    // The fixed size leaves room for the view area at (8, 8) and the trace area at (8, 297) on a
    // dark grey background.
    Window->setFixedSize(1017, 415);
    QPalette palette = Window->palette();
    palette.setColor(QPalette::Window, QColor(64, 64, 64));
    Window->setPalette(palette);
    Window->setAutoFillBackground(true);
    View = new TViewArea(Window.get());
    View->move(8, 8);
    Trace = new TTraceArea(Window.get());
    Trace->move(8, 297);
    Window->show();
    // OnScreen reads pixels back from the platform, so the window must be exposed before any test
    // grabs it.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    // Attached only after the window is exposed, so the display's first drawing reaches visible
    // areas.
    AttachDisplay(View, Trace);
}

TAreasWindow::~TAreasWindow() {
    // The destructor body runs before Window's unique_ptr deletes View and Trace with it, so the
    // display lets go of them while they still exist.
    AttachDisplay(nullptr, nullptr);
}

void TAreasTest::SetUp() {
    TDisplayTest::SetUp();
    Areas = std::make_unique<TAreasWindow>();
    DeliverRepaints();
}

void TAreasTest::TearDown() {
    Areas.reset();
    TDisplayTest::TearDown();
}

QImage OnScreen(const QWidget* area) {
    // grabWindow takes coordinates in the top-level window: the view at (8, 8) is grabbed from (8,
    // 8) at its own width and height.
    const QPoint at = area->mapTo(area->window(), QPoint(0, 0));
    return area->screen()
        ->grabWindow(area->window()->winId(), at.x(), at.y(), area->width(), area->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace velantor::test
