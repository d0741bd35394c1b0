/*
 * Decodes JPEG bytes through libjpeg into an RGB32 QImage and records the component count, whether
 * the scan is progressive and whether any component is subsampled. libjpeg's fatal errors go to
 * Fail, which longjmps back into DecodeJpeg, so unreadable data returns an empty JpegPicture
 * instead of ending the process.
 */
#include "jpeg_decode.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace velantor::test {
namespace {

// base must stay the first member: cinfo->err points at base, and Fail casts that pointer back to
// the whole ErrorManager to reach jump.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void Fail(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

} // namespace

JpegPicture DecodeJpeg(const QByteArray& data) {
    // Everything the error path unwinds past lives before the setjmp.
    JpegPicture result;
    QImage image;
    std::vector<JSAMPLE> row;
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = Fail;
    // Discards libjpeg's warning and error texts, which the default handler would print to stderr.
    errors.base.output_message = [](j_common_ptr) {};
    // setjmp returns nonzero only when Fail jumps back here; the decompressor is destroyed and the
    // partly filled result is dropped.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegPicture{};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);

    result.components = cinfo.num_components;
    result.progressive = cinfo.progressive_mode;
    result.fullColourResolution = true;
    // True only when every component samples at 1 by 1; a component with factor 2 in either
    // direction, as in 4:2:0 luma, makes it false.
    for (int c = 0; c < cinfo.num_components; ++c)
        result.fullColourResolution = result.fullColourResolution &&
                                      cinfo.comp_info[c].h_samp_factor == 1 &&
                                      cinfo.comp_info[c].v_samp_factor == 1;

    // Asks libjpeg to convert whatever colour space the file uses to three-byte RGB, which the row
    // buffer of width * 3 samples relies on.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    row.resize(size_t(cinfo.output_width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        // Repacks each R, G, B triple of the libjpeg row into one 32-bit QRgb of the Qt scan line.
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x)
            out[x] = qRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    result.image = image;
    return result;
}

} // namespace velantor::test
