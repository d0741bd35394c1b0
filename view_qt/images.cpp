// Qt images of the display's pixel buffers: Format_RGB32 holds the same 0xffRRGGBB words.
#include "view_qt/images.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace velantor {

// Copies row by row through scanLine, so the image's own row stride is respected; row y starts at
// word y * Width of the buffer.
QImage ToImage(const TPixels& pixels) {
    QImage image(pixels.Width, pixels.Height, QImage::Format_RGB32);
    for (int y = 0; y < pixels.Height; ++y)
        std::copy_n(&pixels.Words[static_cast<size_t>(y) * pixels.Width], pixels.Width,
                    reinterpret_cast<QRgb*>(image.scanLine(y)));
    return image;
}

TPixels FromImage(const QImage& image) {
    // Any other format is converted first, so that each row reads as Width QRgb words.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    TPixels pixels = BlankPixels(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(rgb.constScanLine(y)), rgb.width(),
                    &pixels.At(0, y));
    return pixels;
}

const QImage& ImageOver(const TPixels& pixels) {
    // Keyed by the words' address and the buffer's size, so a buffer that is resized or moved gets
    // an image of its own.
    static std::map<std::tuple<const uint32_t*, int32_t, int32_t>, QImage> images;
    const auto key = std::make_tuple(pixels.Words.data(), pixels.Width, pixels.Height);
    auto found = images.find(key);
    // This QImage constructor wraps the words without copying them, with Width * 4 bytes a row, so
    // the buffer must outlive the image.
    if (found == images.end())
        found = images
                    .emplace(key, QImage(reinterpret_cast<const uchar*>(pixels.Words.data()),
                                         pixels.Width, pixels.Height, pixels.Width * 4,
                                         QImage::Format_RGB32))
                    .first;
    return found->second;
}

} // namespace velantor
