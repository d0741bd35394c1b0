// Shared pieces of the display tests.
#include "display_test_support.h"

#include "view_qt/display_pictures.h"

#include <QCoreApplication>
#include <algorithm>

namespace velantor::test {

// Installs the Qt pictures, calls AttachDisplay with two nulls and then creates the view buffer,
// in that order; TearDown repeats the AttachDisplay call so no test leaves a display behind.
void TDisplayTest::SetUp() {
    InstallQtDisplayPictures();
    AttachDisplay(nullptr, nullptr);
    CreateViewBuffer();
}

void TDisplayTest::TearDown() {
    AttachDisplay(nullptr, nullptr);
}

// A size mismatch is a nonfatal failure; only the overlap of the two images is compared.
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

// tube counts from 1; the cell is rows 0 to 38 and kLabelCellWidth columns from the tube's label
// column. Exact red, exact blue and the 246 grey cell background are told apart, and every other
// colour counts as Other.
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
        // Plus for odd tubes when sign is positive and for even tubes otherwise; for sign -1 and
        // tube 2, false == false, so red is expected. A zero sign behaves like a negative one
        // here.
        const bool plus = (sign > 0) == (tube % 2 == 1);
        const TCellColours counts = CountCell(view, tube);
        EXPECT_EQ(counts.Other, 0);
        // More than 20 pixels of the expected colour and none of the other.
        EXPECT_GT(plus ? counts.Red : counts.Blue, 20);
        EXPECT_EQ(plus ? counts.Blue : counts.Red, 0);
    }
}

bool AnyLabelShown(const QImage& view) {
    for (int tube = 1; tube <= 10; ++tube) {
        const TCellColours counts = CountCell(view, tube);
        // Returns at the first cell holding any red or blue pixel.
        if (counts.Red + counts.Blue > 0)
            return true;
    }
    return false;
}

void DeliverRepaints() {
    QCoreApplication::processEvents();
}

} // namespace velantor::test
