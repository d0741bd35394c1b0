// Reading the embedded pictures and looking at their pixels.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

namespace velantor::test {

/// The bytes of ":/pictures/<name>"; empty when the resource is missing.
QByteArray PictureBytes(const QString& name);

struct PngHeader {
    int width = 0, height = 0, bitDepth = 0, colourType = -1;
};
PngHeader ReadPngHeader(const QByteArray& png);

/// Bounding box of the pixels in `area` whose grey value is below `threshold`; null if none.
QRect InkBounds(const QImage& image, const QRect& area, int threshold);

/// Every pixel of the inclusive block (c0, r0)-(c1, r1) is exactly `colour`.
::testing::AssertionResult BlockIs(const QImage& image, int c0, int r0, int c1, int r1,
                                   QRgb colour);

/// Every channel of every pixel of the block is within `tolerance` of `colour`.
::testing::AssertionResult BlockNear(const QImage& image, int c0, int r0, int c1, int r1,
                                     QRgb colour, int tolerance);

} // namespace velantor::test
