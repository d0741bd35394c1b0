// Particle markers: exact, self-inverse block inversions of ViewBuffer, clipped to the view.
#include "display_test_support.h"

namespace velantor::test {
namespace {

using TMarkersTest = TDisplayTest;

// One call of DrawParticleMarker and the pixels it must invert.
struct TMarkerCase {
    const char* Name;
    int32_t Px, Py;
    int Width;
    QRect Inverted; // the block's part inside the view; empty when none
};

// In these cases the block is width + 1 pixels square: width 1 covers Px to Px+1, width 3 covers
// Px-1 to Px+2, clipped to the 1000 by 280 view. Width 3 at (0, 66) would span columns -1 to 2 and
// is clipped to 0 to 2; "far outside" uses values near the int32 limits, which must not wrap into
// the view.
const TMarkerCase kMarkerCases[] = {
    {"width 1 inside", 500, 66, 1, QRect(500, 66, 2, 2)},
    {"width 3 inside", 500, 66, 3, QRect(499, 65, 4, 4)},
    {"width 3 on the left edge", 0, 66, 3, QRect(0, 65, 3, 4)},
    {"width 1 half off the left edge", -1, 66, 1, QRect(0, 66, 1, 2)},
    {"width 1 on the right edge", 999, 66, 1, QRect(999, 66, 1, 2)},
    {"width 3 at the right edge", 998, 66, 3, QRect(997, 65, 3, 4)},
    {"width 3 on the top edge", 500, 0, 3, QRect(499, 0, 4, 3)},
    {"width 1 half off the top edge", 500, -1, 1, QRect(500, 0, 2, 1)},
    {"width 1 on the bottom edge", 500, 279, 1, QRect(500, 279, 2, 1)},
    {"width 3 at the bottom edge", 500, 278, 3, QRect(499, 277, 4, 3)},
    {"fresh single particle", -2, -2, 3, QRect(0, 0, 1, 1)},
    {"fresh bunch particle", -1, -1, 1, QRect(0, 0, 1, 1)},
    {"width 1 right of the view", 1000, 66, 1, QRect()},
    {"width 3 right of the view", 1001, 66, 3, QRect()},
    {"width 3 left of the view", -3, 66, 3, QRect()},
    {"width 1 below the view", 500, 280, 1, QRect()},
    {"width 3 above the view", 500, -3, 3, QRect()},
    {"far outside", -2000000000, 2000000000, 3, QRect()},
};

// The second DrawParticleMarker of each case must undo the first, so every case starts from the
// same picture.
TEST_F(TMarkersTest, InvertExactlyTheClippedBlockAndRestoreIt) {
    const QImage picture = ToImage(ViewBuffer);
    for (const TMarkerCase& c : kMarkerCases) {
        SCOPED_TRACE(c.Name);
        DrawParticleMarker(c.Px, c.Py, c.Width);
        const std::vector<QPoint> changed = Differences(picture, ToImage(ViewBuffer));
        std::vector<QPoint> expected;
        // An empty QRect has bottom above top, so no point is expected; points are added row by
        // row, the same order in which Differences reports them.
        for (int y = c.Inverted.top(); y <= c.Inverted.bottom(); ++y)
            for (int x = c.Inverted.left(); x <= c.Inverted.right(); ++x)
                expected.emplace_back(x, y);
        EXPECT_EQ(changed, expected);
        for (const QPoint& p : changed)
            EXPECT_EQ(ToImage(ViewBuffer).pixel(p), Inverted(picture.pixel(p)));
        DrawParticleMarker(c.Px, c.Py, c.Width);
        EXPECT_EQ(ToImage(ViewBuffer), picture);
    }
}

// Inversion is 255 minus each channel, so these expect the schematic to be 246 grey in the
// background, 223 grey inside tube 4 and black on its outline.
TEST_F(TMarkersTest, ShowAsTheSchematicsColoursInverted) {
    DrawParticleMarker(40, 20, 1);  // background
    DrawParticleMarker(300, 66, 1); // inside tube 4
    DrawParticleMarker(300, 39, 1); // tube 4's top outline
    EXPECT_EQ(ToImage(ViewBuffer).pixel(40, 20), qRgb(9, 9, 9));
    EXPECT_EQ(ToImage(ViewBuffer).pixel(300, 66), qRgb(32, 32, 32));
    EXPECT_EQ(ToImage(ViewBuffer).pixel(300, 39), qRgb(255, 255, 255));
}

// ResetViewBuffer must bring back the bare accelerator picture after both a marker and labels were
// drawn.
TEST_F(TMarkersTest, ResetViewBufferRemovesMarkersAndLabels) {
    DrawParticleMarker(500, 66, 3);
    ShowPolarity(1);
    ResetViewBuffer();
    EXPECT_EQ(ToImage(ViewBuffer), AcceleratorPicture());
}

} // namespace
} // namespace velantor::test
