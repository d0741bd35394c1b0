// The two frame sinks; the GIF one lays the areas out as the window does.
#include "frame_sinks.h"

#include "file_output.h"
#include "gif_writer.h"

#include "view_qt/images.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace velantor::material {

namespace {

bool Written(const std::optional<TWriteError>& error) {
    if (error)
        ReportFailure(error->Failure, "", error->Message());
    return !error;
}

class TPngFolderSink : public TFrameSink {
public:
    explicit TPngFolderSink(std::string folder) : Folder(std::move(folder)) {}

    bool Take(int64_t step, const QImage& view, const QImage& trace) override {
        return Save(view, "view", step) && Save(trace, "trace", step);
    }
    bool Finish() override { return true; }

private:
    bool Save(const QImage& image, const char* name, int64_t step) const {
        std::string number = std::to_string(step);
        number.insert(0, number.size() < 6 ? 6 - number.size() : 0, '0');
        QByteArray data;
        QBuffer out(&data);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "PNG");
        return Written(
            WriteFileAtomically(Folder + "/" + name + "-" + number + ".png", data.toStdString()));
    }

    std::string Folder;
};

// The window's layout: the view area at (8, 8), the trace area at (8, 297), on the window colour
// with the same margin of 8 pixels right and below.
constexpr QPoint kViewAt(8, 8);
constexpr QPoint kTraceAt(8, 297);
constexpr QSize kWindowPart(8 + 1001 + 8, 297 + 110 + 8);
constexpr QRgb kWindowColour = qRgb(64, 64, 64);

class TGifSink : public TFrameSink {
public:
    TGifSink(std::string path, int delayCs) : Path(std::move(path)), DelayCs(delayCs) {}

    bool Take(int64_t, const QImage& view, const QImage& trace) override {
        QImage frame(kWindowPart, QImage::Format_RGB32);
        frame.fill(kWindowColour);
        QPainter painter(&frame);
        painter.drawImage(kViewAt, view);
        painter.drawImage(kTraceAt, trace);
        painter.end();
        Animation.AddFrame(FromImage(frame));
        return true;
    }

    bool Finish() override { return Written(WriteFileAtomically(Path, Animation.Encode(DelayCs))); }

private:
    std::string Path;
    int DelayCs;
    TGifAnimation Animation;
};

} // namespace

std::unique_ptr<TFrameSink> PngFolderSink(const std::string& folder) {
    return std::make_unique<TPngFolderSink>(folder);
}

std::unique_ptr<TFrameSink> GifSink(const std::string& path, int delayCs) {
    if (Written(CheckWritable(path)))
        return std::make_unique<TGifSink>(path, delayCs);
    return nullptr;
}

} // namespace velantor::material
