// The two frame sinks; the GIF one lays the areas out as the window does.
#include "frame_sinks.h"

#include "file_output.h"
#include "gif_writer.h"

#include "view_qt/images.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <utility>
#include <vector>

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

    bool Take(int64_t step, const TPixels& view, const TPixels& trace) override {
        return Save(view, "view", step) && Save(trace, "trace", step);
    }
    bool Finish() override { return true; }

private:
    bool Save(const TPixels& pixels, const char* name, int64_t step) const {
        std::string number = std::to_string(step);
        number.insert(0, number.size() < 6 ? 6 - number.size() : 0, '0');
        QByteArray data;
        QBuffer out(&data);
        out.open(QIODevice::WriteOnly);
        ToImage(pixels).save(&out, "PNG");
        return Written(
            WriteFileAtomically(Folder + "/" + name + "-" + number + ".png", data.toStdString()));
    }

    std::string Folder;
};

// The window's layout: the view area at (8, 8), the trace area at (8, 297), on the window colour
// with the same margin of 8 pixels right and below.
constexpr int32_t kMargin = 8;
constexpr int32_t kTraceTop = 297;
constexpr int32_t kWindowPartWidth = kMargin + 1001 + kMargin;
constexpr int32_t kWindowPartHeight = kTraceTop + 110 + kMargin;
constexpr uint32_t kWindowColour = Rgb(64, 64, 64);

// Copies area into frame with its top left corner at (left, top).
void Place(const TPixels& area, TPixels& frame, int32_t left, int32_t top) {
    for (int32_t y = 0; y < area.Height; ++y)
        std::copy_n(&area.At(0, y), area.Width, &frame.At(left, top + y));
}

class TGifSink : public TFrameSink {
public:
    TGifSink(std::string path, int delayCs) : Path(std::move(path)), DelayCs(delayCs) {}

    bool Take(int64_t, const TPixels& view, const TPixels& trace) override {
        TPixels frame{
            kWindowPartWidth, kWindowPartHeight,
            std::vector<uint32_t>(size_t{kWindowPartWidth} * kWindowPartHeight, kWindowColour)};
        Place(view, frame, kMargin, kMargin);
        Place(trace, frame, kMargin, kTraceTop);
        Animation.AddFrame(frame);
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
