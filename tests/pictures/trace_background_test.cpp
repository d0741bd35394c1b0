// The trace background as the program decodes it. JPEG blurs by a few levels, so colours are
// compared with a tolerance; the positions of the lines are exact.
#include "jpeg_decode.h"
#include "picture_support.h"

#include <gtest/gtest.h>

namespace velantor::test {
namespace {

const QRgb Grey = qRgb(98, 96, 99);
const QRgb Black = qRgb(0, 0, 0);
// Black is allowed a much wider spread than Grey, since the thin black lines are where JPEG blurs
// most against the grey.
constexpr int GreyTolerance = 8, BlackTolerance = 40;

// Decodes the picture once for the whole suite; SetUp makes each test stop before any pixel check
// unless the image is 999 by 110.
class TraceBackground : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // picture is always set here; when the resource is missing or cannot be decoded it holds a
        // null image, which fails the size assertion in SetUp.
        picture = new JpegPicture(DecodeJpeg(PictureBytes(QStringLiteral("trace_background.jpg"))));
    }
    static void TearDownTestSuite() { delete picture; }
    void SetUp() override { ASSERT_EQ(picture->image.size(), QSize(999, 110)); }
    const QImage& image() const { return picture->image; }

    static JpegPicture* picture;
};
JpegPicture* TraceBackground::picture = nullptr;

// The stored form: three components, baseline rather than progressive, every component sampled at
// 1 by 1.
TEST_F(TraceBackground, IsBaselineColourJpegWithoutSubsampling) {
    EXPECT_EQ(picture->components, 3);
    EXPECT_FALSE(picture->progressive);
    EXPECT_TRUE(picture->fullColourResolution);
}

TEST_F(TraceBackground, BackgroundIsDarkGrey) {
    // Rows 51 to 59 around the zero line and columns 6 to 19 around the axis and arrowhead are
    // left out of these checks.
    EXPECT_TRUE(BlockNear(image(), 20, 10, 998, 50, Grey, GreyTolerance)) << "above the zero line";
    EXPECT_TRUE(BlockNear(image(), 20, 60, 998, 109, Grey, GreyTolerance)) << "below it";
    EXPECT_TRUE(BlockNear(image(), 0, 10, 5, 109, Grey, GreyTolerance)) << "left of the axis";
}

TEST_F(TraceBackground, TimeAxisIsColumns7And8OverTheFullHeight) {
    EXPECT_TRUE(BlockNear(image(), 7, 0, 8, 109, Black, BlackTolerance));
    // Columns 5 and 10 flank the axis; column 10 skips rows 53 to 56, where the zero line crosses
    // it.
    EXPECT_TRUE(BlockNear(image(), 5, 10, 5, 109, Grey, GreyTolerance));
    EXPECT_TRUE(BlockNear(image(), 10, 10, 10, 52, Grey, GreyTolerance));
    EXPECT_TRUE(BlockNear(image(), 10, 57, 10, 109, Grey, GreyTolerance));
}

TEST_F(TraceBackground, ZeroLineIsRows54And55FromTheAxisToColumn998) {
    EXPECT_TRUE(BlockNear(image(), 7, 54, 998, 55, Black, BlackTolerance));
    // Starting at column 12 keeps the checks clear of the axis and the arrowhead; rows 52 and 57
    // leave one unchecked row on each side of the line.
    EXPECT_TRUE(BlockNear(image(), 12, 52, 998, 52, Grey, GreyTolerance)) << "above";
    EXPECT_TRUE(BlockNear(image(), 12, 57, 998, 57, Grey, GreyTolerance)) << "below";
    EXPECT_TRUE(BlockNear(image(), 0, 54, 5, 55, Grey, GreyTolerance)) << "left of the axis";
}

// Each stroke ends on row 7, at columns 3 to 4 and 11 to 12, and rises toward the axis on row 5,
// at columns 4 to 5 and 10 to 11.
TEST_F(TraceBackground, ArrowheadIsOpenWithStrokesEndingOnRow7) {
    EXPECT_TRUE(BlockNear(image(), 3, 7, 4, 7, Black, BlackTolerance)) << "left stroke end";
    EXPECT_TRUE(BlockNear(image(), 11, 7, 12, 7, Black, BlackTolerance)) << "right stroke end";
    EXPECT_TRUE(BlockNear(image(), 4, 5, 5, 5, Black, BlackTolerance)) << "left stroke";
    EXPECT_TRUE(BlockNear(image(), 10, 5, 11, 5, Black, BlackTolerance)) << "right stroke";
    // Open: background between the strokes and the axis, and outside and below the strokes.
    EXPECT_TRUE(BlockNear(image(), 6, 6, 6, 7, Grey, GreyTolerance));
    EXPECT_TRUE(BlockNear(image(), 9, 6, 9, 7, Grey, GreyTolerance));
    // Columns 0 to 2 and 13 to 16 over rows 0 to 9 lie outside the strokes; rows 10 to 12 below
    // the stroke ends are background as well.
    EXPECT_TRUE(BlockNear(image(), 0, 0, 2, 9, Grey, GreyTolerance));
    EXPECT_TRUE(BlockNear(image(), 13, 0, 16, 9, Grey, GreyTolerance));
    EXPECT_TRUE(BlockNear(image(), 3, 10, 4, 12, Grey, GreyTolerance));
    EXPECT_TRUE(BlockNear(image(), 11, 10, 12, 12, Grey, GreyTolerance));
}

} // namespace
} // namespace velantor::test
