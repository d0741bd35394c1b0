// Qt images of the display's pixel buffers, both ways.
#pragma once

#include <QImage>

#include "view/pixels.h"

namespace velantor {

/// A Format_RGB32 copy of pixels.
QImage ToImage(const TPixels& pixels);
/// The pixels of an image, converted to Format_RGB32 first if need be.
TPixels FromImage(const QImage& image);
/// A read-only image over the words of pixels, made on the first call for them and kept: for a
/// buffer of the display, which lives as long as the program and never moves, so that painting
/// from it copies nothing and allocates nothing.
const QImage& ImageOver(const TPixels& pixels);

} // namespace velantor
