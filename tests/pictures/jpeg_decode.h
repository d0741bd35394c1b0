// Decodes a JPEG with libjpeg directly, as the program does, and reports how it was stored.
#pragma once

#include <QByteArray>
#include <QImage>

namespace velantor::test {

struct JpegPicture {
    QImage image; // RGB32; null when the data is not a JPEG libjpeg can read
    int components = 0;
    bool progressive = false;
    bool fullColourResolution = false; // no chroma subsampling
};

JpegPicture DecodeJpeg(const QByteArray& data);

} // namespace velantor::test
