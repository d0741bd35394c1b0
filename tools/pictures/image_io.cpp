/*
 * Writes a finished QImage to disk, either as PNG through Qt's writer or as JPEG by driving
 * libjpeg's compressor directly. WriteJpeg converts the image to packed 24-bit RGB, opens the
 * file, configures the compressor and feeds it one row at a time, then closes the file. Its result
 * reports whether opening and closing the file succeeded.
 */
#include "image_io.h"

#include <QFile>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace velantor::pictures {

bool WritePng(const QImage& image, const QString& path) {
    // An opaque picture goes out as 8-bit RGB (colour type 2), an icon with its alpha channel.
    const QImage out = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                               : image.convertToFormat(QImage::Format_RGB888);
    return out.save(path, "PNG");
}

bool WriteJpeg(const QImage& image, const QString& path, int quality) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);

    cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
    cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // jpeg_set_defaults gives the luminance component 2×2 sampling, which halves the colour
    // resolution. Setting every component to 1 after that call keeps colour at full resolution.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    cinfo.dct_method = JDCT_ISLOW;
    // optimize_coding builds Huffman tables from this image; the file gets smaller and the decoded
    // pixels stay the same.
    cinfo.optimize_coding = TRUE;

    jpeg_start_compress(&cinfo, TRUE);
    // Only width·3 bytes of each scanline are copied, since QImage rows can be padded to four
    // bytes. The copy also gives libjpeg the non-const row pointer it takes.
    std::vector<JSAMPLE> row(static_cast<size_t>(rgb.width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uchar* line = rgb.constScanLine(static_cast<int>(cinfo.next_scanline));
        std::copy(line, line + row.size(), row.begin());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The compressor is finished and destroyed before fclose, so everything it wrote has reached
    // the file when the close result is checked.
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

} // namespace velantor::pictures
