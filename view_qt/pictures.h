// The four pictures of the window definition, decoded once, and the JPEG decoder they need.
#pragma once

#include <QByteArray>
#include <QImage>

namespace velantor {

// The pictures are decoded once and come as Format_RGB32.

/// The accelerator schematic, 1000 x 280 pixels.
QImage AcceleratorPicture();
/// The trace background, 999 x 110 pixels.
QImage TraceBackgroundPicture();
/// The information page, 837 x 850 pixels.
QImage InfoPagePicture();
/// The constants table, 363 x 207 pixels.
QImage ConstantsPicture();
/// Decodes a baseline or progressive JPEG with libjpeg; a null image if the data is not one.
QImage DecodeJpeg(const QByteArray& data);

} // namespace velantor
