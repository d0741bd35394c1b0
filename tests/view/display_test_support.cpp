// Shared pieces of the display tests.
#include "display_test_support.h"

#include <QCoreApplication>
#include <QScreen>
#include <QTest>
#include <algorithm>

namespace velantor::test {

void TDisplayTest::SetUp() {
    AttachDisplay(nullptr, nullptr);
    CreateViewBuffer();
}

void TDisplayTest::TearDown() {
    AttachDisplay(nullptr, nullptr);
}

TAreasWindow::TAreasWindow() : Window(std::make_unique<QWidget>()) {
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
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    AttachDisplay(View, Trace);
}

TAreasWindow::~TAreasWindow() {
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
    const QPoint at = area->mapTo(area->window(), QPoint(0, 0));
    return area->screen()
        ->grabWindow(area->window()->winId(), at.x(), at.y(), area->width(), area->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

std::vector<QPoint> Differences(const QImage& a, const QImage& b) {
    EXPECT_EQ(a.size(), b.size());
    std::vector<QPoint> points;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                points.emplace_back(x, y);
    return points;
}

QRgb Inverted(QRgb colour) {
    return qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour));
}

namespace {

struct TCellColours {
    int Red = 0;
    int Blue = 0;
    int Other = 0; // neither label colour nor the cell background
};

TCellColours CountCell(const QImage& view, int tube) {
    TCellColours counts;
    const int left = kLabelColumns[tube - 1];
    for (int y = 0; y < 39; ++y)
        for (int x = left; x < left + kLabelCellWidth; ++x) {
            const QRgb c = view.pixel(x, y);
            if (c == qRgb(255, 0, 0))
                ++counts.Red;
            else if (c == qRgb(0, 0, 255))
                ++counts.Blue;
            else if (c != qRgb(246, 246, 246))
                ++counts.Other;
        }
    return counts;
}

} // namespace

void ExpectLabels(const QImage& view, int32_t sign) {
    for (int tube = 1; tube <= 10; ++tube) {
        SCOPED_TRACE(testing::Message() << "tube " << tube);
        const bool plus = (sign > 0) == (tube % 2 == 1);
        const TCellColours counts = CountCell(view, tube);
        EXPECT_EQ(counts.Other, 0);
        EXPECT_GT(plus ? counts.Red : counts.Blue, 20);
        EXPECT_EQ(plus ? counts.Blue : counts.Red, 0);
    }
}

bool AnyLabelShown(const QImage& view) {
    for (int tube = 1; tube <= 10; ++tube) {
        const TCellColours counts = CountCell(view, tube);
        if (counts.Red + counts.Blue > 0)
            return true;
    }
    return false;
}

void DeliverRepaints() {
    QCoreApplication::processEvents();
}

} // namespace velantor::test
