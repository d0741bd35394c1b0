// The four pictures of the window definition, decoded once from the embedded resources; the JPEGs
// go through libjpeg directly so that no image plugin is needed.
#include "view_qt/pictures.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace velantor {
namespace {

struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<TJpegError*>(info->err)->Jump, 1);
}

void JpegQuiet(j_common_ptr) {}

// Kept free of objects with destructors: a decoding error jumps back to the setjmp here.
bool DecodeJpegInto(const QByteArray& data, QImage* image) {
    jpeg_decompress_struct info{};
    TJpegError error{};
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JpegErrorExit;
    error.Manager.output_message = JpegQuiet;
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // QImage::Format_RGB32 is 0xffRRGGBB in native byte order.
    info.out_color_space =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                    QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

QByteArray ResourceBytes(const char* path) {
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage PngResource(const char* path) {
    return QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage DecodeJpeg(const QByteArray& data) {
    QImage image;
    if (!DecodeJpegInto(data, &image))
        return {};
    return image;
}

QImage AcceleratorPicture() {
    static const QImage picture = PngResource(":/pictures/accelerator.png");
    return picture;
}

QImage TraceBackgroundPicture() {
    static const QImage picture = DecodeJpeg(ResourceBytes(":/pictures/trace_background.jpg"));
    return picture;
}

QImage InfoPagePicture() {
    static const QImage picture = DecodeJpeg(ResourceBytes(":/pictures/info_page.jpg"));
    return picture;
}

QImage ConstantsPicture() {
    static const QImage picture = PngResource(":/pictures/constants.png");
    return picture;
}

} // namespace velantor
