// velantor-pictures OUTPUT_DIR: draws the window's four pictures and the application icon
// into OUTPUT_DIR (the committed copies live in assets/). The output is byte-for-byte the same
// on every run with the same fonts and libraries.
#include "image_io.h"
#include "pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

using namespace velantor::pictures;

namespace {

bool Report(bool ok, const QString& path) {
    if (!ok)
        std::fprintf(stderr, "velantor-pictures: cannot write %s\n", qPrintable(path));
    return ok;
}

bool WriteText(const QByteArray& bytes, const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    // Drawing goes to images only; the off-screen platform keeps the result independent of
    // any display and its scaling.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        std::fprintf(stderr, "usage: velantor-pictures OUTPUT_DIR\n");
        return 2;
    }
    if (!FacesAvailable())
        return 1;

    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.filePath(QStringLiteral("icon")))) {
        std::fprintf(stderr, "velantor-pictures: cannot create %s\n", argv[1]);
        return 1;
    }

    constexpr int JpegQuality = 95;
    bool ok = true;
    auto path = [&](const char* name) { return out.filePath(QString::fromLatin1(name)); };
    ok &= Report(WritePng(DrawAccelerator(), path("accelerator.png")), path("accelerator.png"));
    ok &= Report(WriteJpeg(DrawTraceBackground(), path("trace_background.jpg"), JpegQuality),
                 path("trace_background.jpg"));
    ok &= Report(WriteJpeg(DrawInfoPage(), path("info_page.jpg"), JpegQuality),
                 path("info_page.jpg"));
    ok &= Report(WritePng(DrawConstantsTable(), path("constants.png")), path("constants.png"));
    ok &= Report(WriteText(IconSvg(), path("icon/velantor.svg")), path("icon/velantor.svg"));
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString name = out.filePath(QStringLiteral("icon/velantor-%1.png").arg(size));
        ok &= Report(WritePng(DrawIcon(size), name), name);
    }
    return ok ? 0 : 1;
}
