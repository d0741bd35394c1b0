// The embedded pictures decode at their sizes; the JPEG decoder reads them without an image plugin.
#include "view_qt/pictures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cstdlib>

namespace velantor::test {
namespace {

TEST(Pictures, DecodeAtTheirSizes) {
    const struct {
        const char* Name;
        QImage Picture;
        QSize Size;
    } cases[] = {
        {"accelerator", AcceleratorPicture(), {1000, 280}},
        {"trace background", TraceBackgroundPicture(), {999, 110}},
        {"info page", InfoPagePicture(), {837, 850}},
        {"constants", ConstantsPicture(), {363, 207}},
    };
    for (const auto& c : cases) {
        // The trace names the failing picture, since all four pictures are checked in one loop.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Picture.size(), c.Size);
        EXPECT_EQ(c.Picture.format(), QImage::Format_RGB32);
    }
}

// Allows 8 levels on each channel, because JPEG decoding is lossy and need not reproduce the exact
// colours.
bool Near(QRgb colour, int r, int g, int b) {
    return std::abs(qRed(colour) - r) <= 8 && std::abs(qGreen(colour) - g) <= 8 &&
           std::abs(qBlue(colour) - b) <= 8;
}

TEST(Pictures, JpegDecodesToTheTraceBackground) {
    QFile file(":/pictures/trace_background.jpg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QImage image = DecodeJpeg(file.readAll());
    ASSERT_EQ(image.size(), QSize(999, 110));
    // Three sample points: the grey background, the black time axis near the left edge and the
    // black zero line at row 55.
    EXPECT_TRUE(Near(image.pixel(500, 30), 98, 96, 99)); // background
    EXPECT_TRUE(Near(image.pixel(8, 80), 0, 0, 0));      // time axis
    EXPECT_TRUE(Near(image.pixel(500, 55), 0, 0, 0));    // zero line
    // The decoded image is fully opaque, checked down the whole left column.
    for (int y = 0; y < image.height(); ++y)
        ASSERT_EQ(qAlpha(image.pixel(0, y)), 255);
}

TEST(Pictures, NotAJpegDecodesToNothing) {
    // Empty input and bytes that are not a JPEG both give a null image.
    EXPECT_TRUE(DecodeJpeg(QByteArray()).isNull());
    EXPECT_TRUE(DecodeJpeg(QByteArray("\x89PNG\r\n\x1a\n not a jpeg")).isNull());
}

} // namespace
} // namespace velantor::test
