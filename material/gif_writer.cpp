// The animation's frames as the first picture and the pixels each later one changed; the palette
// and the LZW-coded file are made only when all frames are known, by giflib.
#include "gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

namespace velantor::material {

namespace {

constexpr int kLastFrameDelayCs = 300;
constexpr int kMaxOpaqueColours = 255; // index 255 at most is the transparent one

struct TWeighted {
    QRgb Colour;
    uint64_t Count;
};

int Channel(QRgb colour, int channel) {
    return (colour >> (16 - 8 * channel)) & 0xff;
}

// The colours that the palette entries stand for, and which entry each colour of the frames gets.
struct TPalette {
    std::vector<QRgb> Entries;
    std::unordered_map<QRgb, uint8_t> IndexOf;
};

// Median cut: the box whose colours spread widest along one channel is split at the pixel-weighted
// median of that channel, until there are enough boxes; an entry is its box's weighted mean. The
// colours come sorted and every sort is by a total order, so the result depends on the colours
// alone.
TPalette MedianCut(std::vector<TWeighted> colours, int entries) {
    struct TBox {
        size_t Begin, End;
        int Spread, Channel;
    };
    const auto measure = [&colours](size_t begin, size_t end) {
        TBox box{begin, end, -1, 0};
        for (int c = 0; c < 3; ++c) {
            int low = 255, high = 0;
            for (size_t k = begin; k < end; ++k) {
                low = std::min(low, Channel(colours[k].Colour, c));
                high = std::max(high, Channel(colours[k].Colour, c));
            }
            if (high - low > box.Spread)
                box = {begin, end, high - low, c};
        }
        return box;
    };
    std::vector<TBox> boxes{measure(0, colours.size())};
    while (static_cast<int>(boxes.size()) < entries) {
        const auto widest =
            std::max_element(boxes.begin(), boxes.end(),
                             [](const TBox& a, const TBox& b) { return a.Spread < b.Spread; });
        if (widest->Spread <= 0)
            break;
        const TBox box = *widest;
        std::sort(colours.begin() + box.Begin, colours.begin() + box.End,
                  [c = box.Channel](const TWeighted& a, const TWeighted& b) {
                      const int ka = Channel(a.Colour, c), kb = Channel(b.Colour, c);
                      return ka != kb ? ka < kb : a.Colour < b.Colour;
                  });
        uint64_t total = 0;
        for (size_t k = box.Begin; k < box.End; ++k)
            total += colours[k].Count;
        size_t split = box.Begin + 1;
        for (uint64_t below = colours[box.Begin].Count; split < box.End - 1 && 2 * below < total;
             ++split)
            below += colours[split].Count;
        *widest = measure(box.Begin, split);
        boxes.push_back(measure(split, box.End));
    }
    TPalette palette;
    for (const TBox& box : boxes) {
        std::array<uint64_t, 3> sum{};
        uint64_t count = 0;
        for (size_t k = box.Begin; k < box.End; ++k) {
            for (int c = 0; c < 3; ++c)
                sum[c] += Channel(colours[k].Colour, c) * colours[k].Count;
            count += colours[k].Count;
            palette.IndexOf[colours[k].Colour] = static_cast<uint8_t>(palette.Entries.size());
        }
        const auto mean = [&](int c) { return static_cast<int>((sum[c] + count / 2) / count); };
        palette.Entries.push_back(qRgb(mean(0), mean(1), mean(2)));
    }
    return palette;
}

TPalette MakePalette(const std::unordered_map<QRgb, uint64_t>& histogram) {
    std::vector<TWeighted> colours;
    for (const auto& [colour, count] : histogram)
        colours.push_back({colour, count});
    std::sort(colours.begin(), colours.end(),
              [](const TWeighted& a, const TWeighted& b) { return a.Colour < b.Colour; });
    if (colours.size() > kMaxOpaqueColours)
        return MedianCut(std::move(colours), kMaxOpaqueColours);
    TPalette palette;
    for (const TWeighted& w : colours) {
        palette.IndexOf[w.Colour] = static_cast<uint8_t>(palette.Entries.size());
        palette.Entries.push_back(w.Colour);
    }
    return palette;
}

int WriteToBuffer(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// The encoder writes into memory, which does not fail; an error is a frame or palette the code
// got wrong.
void Put(int status) {
    if (status != GIF_OK)
        throw std::logic_error("the GIF encoder refused its input");
}

} // namespace

void TGifAnimation::AddFrame(const QImage& frame) {
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    if (First.isNull()) {
        First = Last = image;
        return;
    }
    TChange change;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* now = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* before = reinterpret_cast<const QRgb*>(Last.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (now[x] != before[x]) {
                change.Pixels.emplace_back(static_cast<uint32_t>(y * width + x), now[x]);
                change.Rect |= QRect(x, y, 1, 1);
            }
    }
    Changes.push_back(std::move(change));
    Last = image;
}

QByteArray TGifAnimation::Encode(int delayCs) const {
    std::unordered_map<QRgb, uint64_t> histogram;
    for (int y = 0; y < First.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(First.constScanLine(y));
        for (int x = 0; x < First.width(); ++x)
            ++histogram[row[x]];
    }
    for (const TChange& change : Changes)
        for (const auto& [offset, colour] : change.Pixels)
            ++histogram[colour];
    const TPalette palette = MakePalette(histogram);
    const auto transparent = static_cast<uint8_t>(palette.Entries.size());
    const auto indexOf = [&palette](QRgb colour) { return palette.IndexOf.at(colour); };

    QByteArray data;
    int error = 0;
    GifFileType* gif = EGifOpen(&data, WriteToBuffer, &error);
    if (!gif)
        throw std::logic_error("the GIF encoder did not start");
    EGifSetGifVersion(gif, true);
    const int bits = GifBitSize(static_cast<int>(palette.Entries.size()) + 1);
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    for (size_t k = 0; k < palette.Entries.size(); ++k)
        map->Colors[k] = {static_cast<GifByteType>(qRed(palette.Entries[k])),
                          static_cast<GifByteType>(qGreen(palette.Entries[k])),
                          static_cast<GifByteType>(qBlue(palette.Entries[k]))};
    Put(EGifPutScreenDesc(gif, First.width(), First.height(), bits, 0, map));
    GifFreeMapObject(map);

    // Loop forever.
    Put(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE));
    Put(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"));
    const GifByteType loop[3] = {1, 0, 0};
    Put(EGifPutExtensionBlock(gif, 3, loop));
    Put(EGifPutExtensionTrailer(gif));

    const int frames = 1 + static_cast<int>(Changes.size());
    std::vector<GifPixelType> line;
    const auto putFrame = [&](int number, const QRect& rect, const auto& pixelAt) {
        GraphicsControlBlock control{
            DISPOSE_DO_NOT, false, number + 1 == frames ? kLastFrameDelayCs : delayCs, transparent};
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        Put(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
        Put(EGifPutImageDesc(gif, rect.x(), rect.y(), rect.width(), rect.height(), false, nullptr));
        line.resize(rect.width());
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                line[x - rect.left()] = pixelAt(x, y);
            Put(EGifPutLine(gif, line.data(), rect.width()));
        }
    };

    putFrame(0, First.rect(), [&](int x, int y) { return indexOf(First.pixel(x, y)); });
    std::vector<uint8_t> changed;
    const int width = First.width();
    for (size_t k = 0; k < Changes.size(); ++k) {
        const TChange& change = Changes[k];
        // A frame like the one before still needs an image: one transparent pixel.
        const QRect rect = change.Rect.isEmpty() ? QRect(0, 0, 1, 1) : change.Rect;
        changed.assign(static_cast<size_t>(rect.width()) * rect.height(), transparent);
        for (const auto& [offset, colour] : change.Pixels) {
            const int x = static_cast<int>(offset % width) - rect.x();
            const int y = static_cast<int>(offset / width) - rect.y();
            changed[static_cast<size_t>(y) * rect.width() + x] = indexOf(colour);
        }
        putFrame(static_cast<int>(k) + 1, rect, [&](int x, int y) {
            return changed[static_cast<size_t>(y - rect.y()) * rect.width() + (x - rect.x())];
        });
    }
    Put(EGifCloseFile(gif, &error));
    return data;
}

} // namespace velantor::material
