/*
 * Helpers for the picture tests: loading a picture from the Qt resources, reading a PNG's IHDR
 * fields straight from its bytes, finding the bounding box of dark pixels, and gtest assertions
 * that an inclusive block of pixels matches a colour. BlockIs and BlockNear both go through Block
 * and differ only in the tolerance, zero for BlockIs.
 */
#include "picture_support.h"

#include <QFile>

#include <cstdlib>

namespace velantor::test {

QByteArray PictureBytes(const QString& name) {
    QFile file(QStringLiteral(":/pictures/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

PngHeader ReadPngHeader(const QByteArray& png) {
    // Signature (8 bytes), IHDR length and type (8), then width, height, depth, colour type.
    PngHeader header;
    // 26 bytes are the least needed to read the colour type at offset 25, and bytes 12 to 15 must
    // name IHDR as the first chunk; otherwise the default header comes back, with colourType -1.
    if (png.size() < 26 || !png.startsWith("\x89PNG\r\n\x1a\n") || png.mid(12, 4) != "IHDR")
        return header;
    // Reads a big-endian 32-bit value at the offset; for example the bytes 00 00 03 E7 give 999.
    auto u32 = [&](int at) {
        return int((uchar(png[at]) << 24) | (uchar(png[at + 1]) << 16) | (uchar(png[at + 2]) << 8) |
                   uchar(png[at + 3]));
    };
    header.width = u32(16);
    header.height = u32(20);
    header.bitDepth = uchar(png[24]);
    header.colourType = uchar(png[25]);
    return header;
}

QRect InkBounds(const QImage& image, const QRect& area, int threshold) {
    QRect bounds;
    // The area is inclusive on all sides; uniting a null QRect with a 1 by 1 rect gives that rect,
    // so bounds stays null when no pixel is darker than threshold.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

namespace {

QString Describe(QRgb c) {
    return QStringLiteral("RGB(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

::testing::AssertionResult Block(const QImage& image, int c0, int r0, int c1, int r1, QRgb colour,
                                 int tolerance) {
    // Scans row by row and stops at the first bad pixel; a coordinate outside the image fails
    // instead of being read.
    for (int y = r0; y <= r1; ++y)
        for (int x = c0; x <= c1; ++x) {
            if (!image.valid(x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is outside the picture";
            const QRgb p = image.pixel(x, y);
            // Each channel is compared on its own: with tolerance 8, (90, 104, 91) passes against
            // (98, 96, 99) but (89, 96, 99) fails.
            if (std::abs(qRed(p) - qRed(colour)) > tolerance ||
                std::abs(qGreen(p) - qGreen(colour)) > tolerance ||
                std::abs(qBlue(p) - qBlue(colour)) > tolerance)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << Describe(p).toStdString()
                       << ", expected " << Describe(colour).toStdString();
        }
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult BlockIs(const QImage& image, int c0, int r0, int c1, int r1,
                                   QRgb colour) {
    return Block(image, c0, r0, c1, r1, colour, 0);
}

::testing::AssertionResult BlockNear(const QImage& image, int c0, int r0, int c1, int r1,
                                     QRgb colour, int tolerance) {
    return Block(image, c0, r0, c1, r1, colour, tolerance);
}

} // namespace velantor::test
