// The committed accelerator schematic against its pixel layout: the view code draws markers
// and labels at fixed pixels over it, so every edge must sit exactly where the layout says.
#include "picture_support.h"

#include <gtest/gtest.h>

namespace velantor::test {
namespace {

const QRgb Background = qRgb(246, 246, 246);
const QRgb TubeFill = qRgb(223, 223, 223);
const QRgb GeneratorFill = qRgb(192, 192, 192);
const QRgb Black = qRgb(0, 0, 0);

struct Tube {
    int number, left, right;
    int stem, stemEnd; // first stem column, last stem row
};
constexpr Tube Tubes[10] = {
    {1, 80, 114, 96, 254},    {2, 126, 171, 149, 254}, {3, 183, 240, 213, 142},
    {4, 251, 320, 285, 172},  {5, 332, 410, 370, 142}, {6, 422, 508, 470, 172},
    {7, 520, 614, 570, 142},  {8, 626, 727, 677, 172}, {9, 739, 847, 797, 138},
    {10, 859, 980, 916, 168},
};

// Where a stem meets or crosses a feed line: the line's rows and columns, and whether a
// junction dot is drawn there.
struct Junction {
    const char* what;
    int column, row;         // centre
    int stem, stemEnd;       // stem columns stem..stem+2, rows down to stemEnd
    int lineLeft, lineRight; // feed line columns; its rows are row-1..row+1
    bool dot;
};
constexpr Junction Junctions[] = {
    {"tube 1", 97, 137, 96, 254, 93, 799, true},
    {"tube 2", 150, 167, 149, 254, 146, 918, true},
    {"tube 3", 214, 137, 213, 142, 93, 799, true},
    {"tube 4", 286, 167, 285, 172, 146, 918, true},
    {"tube 5", 371, 137, 370, 142, 93, 799, true},
    {"tube 6", 471, 167, 470, 172, 146, 918, true},
    {"tube 7", 571, 137, 570, 142, 93, 799, true},
    {"tube 8", 678, 167, 677, 172, 146, 918, true},
    {"tube 9 at the line's end", 798, 137, 797, 138, 93, 799, false},
    {"tube 10 at the line's end", 917, 167, 916, 168, 146, 918, false},
    {"tube 2 crossing the upper line", 150, 137, 149, 254, 93, 799, false},
    {"tube 4 crossing the upper line", 286, 137, 285, 172, 93, 799, false},
    {"tube 6 crossing the upper line", 471, 137, 470, 172, 93, 799, false},
    {"tube 8 crossing the upper line", 678, 137, 677, 172, 93, 799, false},
};

class AcceleratorPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bytes = new QByteArray(PictureBytes(QStringLiteral("accelerator.png")));
        image = new QImage(QImage::fromData(*bytes, "PNG").convertToFormat(QImage::Format_RGB32));
    }
    static void TearDownTestSuite() {
        delete image;
        delete bytes;
    }
    void SetUp() override { ASSERT_EQ(image->size(), QSize(1000, 280)); }

    static QByteArray* bytes;
    static QImage* image;
};
QByteArray* AcceleratorPicture::bytes = nullptr;
QImage* AcceleratorPicture::image = nullptr;

TEST_F(AcceleratorPicture, IsLossless24BitRgb) {
    const PngHeader header = ReadPngHeader(*bytes);
    EXPECT_EQ(header.width, 1000);
    EXPECT_EQ(header.height, 280);
    EXPECT_EQ(header.bitDepth, 8);
    EXPECT_EQ(header.colourType, 2) << "8-bit RGB without alpha";
}

TEST_F(AcceleratorPicture, TubesHaveTheirColumnsOutlineAndFill) {
    for (const Tube& t : Tubes) {
        SCOPED_TRACE(testing::Message() << "tube " << t.number);
        EXPECT_TRUE(BlockIs(*image, t.left, 39, t.right, 40, Black)) << "top outline";
        EXPECT_TRUE(BlockIs(*image, t.left, 95, t.right, 96, Black)) << "bottom outline";
        EXPECT_TRUE(BlockIs(*image, t.left, 41, t.left, 94, Black)) << "left outline";
        EXPECT_TRUE(BlockIs(*image, t.right, 41, t.right, 94, Black)) << "right outline";
        EXPECT_TRUE(BlockIs(*image, t.left + 1, 41, t.right - 1, 94, TubeFill)) << "inside";
        EXPECT_TRUE(BlockIs(*image, t.left - 1, 39, t.left - 1, 96, Background)) << "left";
        EXPECT_TRUE(BlockIs(*image, t.right + 1, 39, t.right + 1, 96, Background)) << "right";
        EXPECT_TRUE(BlockIs(*image, t.left, 38, t.right, 38, Background)) << "above";
    }
}

TEST_F(AcceleratorPicture, BandAboveTheTubesIsBackground) {
    // The polarity labels are drawn opaque in the background colour over this band.
    EXPECT_TRUE(BlockIs(*image, 0, 0, 999, 38, Background));
}

TEST_F(AcceleratorPicture, FeedLinesAreThreeRowsBetweenTheirEnds) {
    EXPECT_TRUE(BlockIs(*image, 93, 136, 799, 138, Black)) << "upper line";
    EXPECT_TRUE(BlockIs(*image, 146, 166, 918, 168, Black)) << "lower line";
    EXPECT_TRUE(BlockIs(*image, 92, 136, 92, 138, Background)) << "left of the upper line";
    EXPECT_TRUE(BlockIs(*image, 800, 136, 800, 138, Background)) << "right of the upper line";
    EXPECT_TRUE(BlockIs(*image, 145, 166, 145, 168, Background)) << "left of the lower line";
    EXPECT_TRUE(BlockIs(*image, 919, 166, 919, 168, Background)) << "right of the lower line";
    // Between two stems both lines are exactly three rows thick.
    for (const int row : {135, 139, 165, 169})
        EXPECT_TRUE(BlockIs(*image, 300, row, 360, row, Background)) << "row " << row;
}

TEST_F(AcceleratorPicture, StemsAreThreeColumnsFromRow97ToTheirEnd) {
    for (const Tube& t : Tubes) {
        SCOPED_TRACE(testing::Message() << "tube " << t.number);
        EXPECT_TRUE(BlockIs(*image, t.stem, 97, t.stem + 2, t.stemEnd, Black));
        EXPECT_TRUE(BlockIs(*image, t.stem, t.stemEnd + 1, t.stem + 2, t.stemEnd + 1, Background))
            << "below the stem's end";
        // Below the tube and above every line the stem is free on both sides.
        EXPECT_TRUE(BlockIs(*image, t.stem - 1, 97, t.stem - 1, 131, Background));
        EXPECT_TRUE(BlockIs(*image, t.stem + 3, 97, t.stem + 3, 131, Background));
    }
    // The generator stems run alone from below the lines down to the wires.
    EXPECT_TRUE(BlockIs(*image, 95, 143, 95, 254, Background));
    EXPECT_TRUE(BlockIs(*image, 99, 143, 99, 251, Background));
    EXPECT_TRUE(BlockIs(*image, 148, 173, 148, 251, Background));
    EXPECT_TRUE(BlockIs(*image, 152, 173, 152, 254, Background));
}

TEST_F(AcceleratorPicture, JunctionsHaveDotsOnlyWhereStemsConnect) {
    for (const Junction& j : Junctions) {
        SCOPED_TRACE(j.what);
        for (int y = j.row - 6; y <= j.row + 6; ++y)
            for (int x = j.column - 6; x <= j.column + 6; ++x) {
                const int dx = std::abs(x - j.column), dy = std::abs(y - j.row);
                // Nine rows; the first and last are seven pixels wide, the others nine.
                const bool inDot = j.dot && dy <= 4 && dx <= (dy == 4 ? 3 : 4);
                const bool onStem = x >= j.stem && x <= j.stem + 2 && y <= j.stemEnd;
                const bool onLine = dy <= 1 && x >= j.lineLeft && x <= j.lineRight;
                const QRgb expected = (inDot || onStem || onLine) ? Black : Background;
                EXPECT_EQ(image->pixel(x, y), expected) << "pixel (" << x << ", " << y << ")";
            }
    }
}

TEST_F(AcceleratorPicture, WiresJoinTheGeneratorStemsToTheEllipse) {
    EXPECT_TRUE(BlockIs(*image, 99, 252, 102, 254, Black)) << "from tube 1";
    EXPECT_TRUE(BlockIs(*image, 146, 252, 148, 254, Black)) << "to tube 2";
    for (const int row : {251, 255}) {
        EXPECT_TRUE(BlockIs(*image, 99, row, 101, row, Background)) << "row " << row;
        EXPECT_TRUE(BlockIs(*image, 147, row, 148, row, Background)) << "row " << row;
    }
}

TEST_F(AcceleratorPicture, GeneratorEllipseIsFilledAndOutlinedInItsBox) {
    // Fill on either side of the double wave and above and below it.
    EXPECT_TRUE(BlockIs(*image, 106, 250, 109, 256, GeneratorFill)) << "left of the waves";
    EXPECT_TRUE(BlockIs(*image, 140, 249, 142, 251, GeneratorFill)) << "right of the waves";
    EXPECT_TRUE(BlockIs(*image, 118, 241, 131, 243, GeneratorFill)) << "above the waves";
    EXPECT_TRUE(BlockIs(*image, 118, 260, 131, 264, GeneratorFill)) << "below the waves";
    // The outline touches the box on all four sides, and nothing lies outside it.
    EXPECT_LT(qGray(image->pixel(124, 237)), 64);
    EXPECT_LT(qGray(image->pixel(124, 268)), 64);
    EXPECT_LT(qGray(image->pixel(103, 251)), 64);
    EXPECT_LT(qGray(image->pixel(145, 251)), 64);
    EXPECT_TRUE(BlockIs(*image, 103, 236, 145, 236, Background));
    EXPECT_TRUE(BlockIs(*image, 103, 269, 145, 269, Background));
    EXPECT_TRUE(BlockIs(*image, 102, 237, 102, 251, Background));
    EXPECT_TRUE(BlockIs(*image, 146, 255, 146, 268, Background));
}

TEST_F(AcceleratorPicture, DoubleWaveFillsItsTwoBands) {
    // Columns 110-139 of rows 244-259 lie inside the outline; only the waves are dark there.
    const QRect upper = InkBounds(*image, QRect(110, 244, 30, 8), 96);
    const QRect lower = InkBounds(*image, QRect(110, 252, 30, 8), 96);
    EXPECT_EQ(upper.top(), 245);
    EXPECT_EQ(upper.bottom(), 251);
    EXPECT_EQ(lower.top(), 252);
    EXPECT_EQ(lower.bottom(), 258);
    EXPECT_NEAR(upper.width(), 26, 2);
    EXPECT_NEAR(lower.width(), 26, 2);
    EXPECT_NEAR(upper.center().x(), 124, 1);
}

TEST_F(AcceleratorPicture, CaptionStartsAtColumn167OnBaselineRow259) {
    const QRect capitalH = InkBounds(*image, QRect(160, 240, 22, 24), 200);
    EXPECT_EQ(capitalH.left(), 167);
    EXPECT_EQ(capitalH.top(), 246) << "capitals are 14 pixels high";
    EXPECT_EQ(capitalH.bottom(), 259);
    const QRect word = InkBounds(*image, QRect(160, 236, 160, 40), 200);
    EXPECT_EQ(word.bottom(), 263) << "the descender of the q";
    EXPECT_NEAR(word.right(), 283, 4);
}

TEST_F(AcceleratorPicture, OnlySchematicColoursOutsideTheGeneratorAndCaption) {
    // Antialiasing is confined to the generator symbol and its caption; every other pixel is
    // one of the three flat colours the view's inversion arithmetic assumes.
    const QRect generator(QPoint(103, 237), QPoint(145, 268));
    const QRect caption(QPoint(160, 240), QPoint(300, 270));
    int stray = 0;
    for (int y = 0; y < 280; ++y)
        for (int x = 0; x < 1000; ++x) {
            if (generator.contains(x, y) || caption.contains(x, y))
                continue;
            const QRgb p = image->pixel(x, y);
            if (p != Background && p != TubeFill && p != Black && stray++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") has a stray colour";
        }
    EXPECT_EQ(stray, 0);
}

} // namespace
} // namespace velantor::test
