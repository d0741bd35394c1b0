// The constants table: lossless, its two-tone rule, and the heading and four rows in their
// row bands with labels and equations on their columns.
#include "picture_support.h"

#include <gtest/gtest.h>

namespace velantor::test {
namespace {

const QRgb White = qRgb(255, 255, 255);
constexpr int Ink = 160; // grey level below which a pixel counts as text

// The image is decoded once per suite into static pointers that every test shares, and SetUp stops
// each test early if the size is wrong, so no pixel read falls outside the picture.
class ConstantsPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bytes = new QByteArray(PictureBytes(QStringLiteral("constants.png")));
        image = new QImage(QImage::fromData(*bytes, "PNG").convertToFormat(QImage::Format_RGB32));
    }
    static void TearDownTestSuite() {
        delete image;
        delete bytes;
    }
    void SetUp() override { ASSERT_EQ(image->size(), QSize(363, 207)); }

    static QByteArray* bytes;
    static QImage* image;
};
QByteArray* ConstantsPicture::bytes = nullptr;
QImage* ConstantsPicture::image = nullptr;

TEST_F(ConstantsPicture, IsLossless24BitRgb) {
    const PngHeader header = ReadPngHeader(*bytes);
    EXPECT_EQ(header.width, 363);
    EXPECT_EQ(header.height, 207);
    EXPECT_EQ(header.bitDepth, 8);
    EXPECT_EQ(header.colourType, 2);
}

// The rule spans columns 9 to 362, the right edge, with white to its left and on the rows directly
// above and below.
TEST_F(ConstantsPicture, RuleIsGreyOnRow44WithALighterRow45) {
    EXPECT_TRUE(BlockIs(*image, 9, 44, 362, 44, qRgb(160, 160, 160)));
    EXPECT_TRUE(BlockIs(*image, 9, 45, 362, 45, qRgb(227, 227, 227)));
    EXPECT_TRUE(BlockIs(*image, 0, 44, 8, 45, White)) << "left of the rule";
    EXPECT_TRUE(BlockIs(*image, 0, 43, 362, 43, White)) << "above";
    EXPECT_TRUE(BlockIs(*image, 0, 46, 362, 46, White)) << "below";
}

// top and bottom are the first and last rows holding ink; equation marks bands with an equation to
// the right of column 140.
struct Band {
    const char* what;
    int top, bottom;
    bool equation;
};
constexpr Band Bands[] = {
    {"heading", 11, 22, false},       {"Elementarladung", 53, 72, true},
    {"Masse Proton", 92, 112, true},  {"Masse Deuteron", 131, 151, true},
    {"Masse Triton", 170, 190, true},
};

TEST_F(ConstantsPicture, TextLiesInItsRowBands) {
    for (const Band& b : Bands) {
        SCOPED_TRACE(b.what);
        // The searched rectangle reaches 6 rows beyond the band on each side. For the heading, 11
        // to 22, that is rows 5 to 28, so ink from a neighbouring band that close would move the
        // bounds.
        const QRect ink = InkBounds(*image, QRect(0, b.top - 6, 363, b.bottom - b.top + 13), Ink);
        EXPECT_EQ(ink.top(), b.top);
        EXPECT_EQ(ink.bottom(), b.bottom);
        // The white rows just outside the band show it is separated from its neighbours.
        EXPECT_TRUE(BlockIs(*image, 0, b.top - 1, 362, b.top - 1, White));
        EXPECT_TRUE(BlockIs(*image, 0, b.bottom + 1, 362, b.bottom + 1, White));
        EXPECT_EQ(ink.left(), 11) << "label column";
        EXPECT_LT(ink.right(), 363);
    }
}

TEST_F(ConstantsPicture, EquationsAreAlignedOnColumn147) {
    for (const Band& b : Bands) {
        if (!b.equation)
            continue;
        SCOPED_TRACE(b.what);
        const QRect rows(0, b.top, 363, b.bottom - b.top + 1);
        // Intersecting with columns 0 to 139 and 140 to 362 splits each band into its label part
        // and its equation part.
        const QRect label = InkBounds(*image, rows & QRect(0, 0, 140, 207), Ink);
        const QRect equation = InkBounds(*image, rows & QRect(140, 0, 223, 207), Ink);
        EXPECT_LT(label.right(), 140) << "labels end well before the equations";
        // The italic symbol's ink starts on the column or, for the m's slanted stem, one
        // pixel right of it.
        EXPECT_GE(equation.left(), 147);
        EXPECT_LE(equation.left(), 148);
    }
}

} // namespace
} // namespace velantor::test
