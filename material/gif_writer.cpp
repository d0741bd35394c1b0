// The animation's frames as the first picture and the pixels each later one changed; the palette
// and the LZW-coded file are made only when all frames are known.
#include "gif_writer.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace velantor::material {

namespace {

constexpr int kLastFrameDelayCs = 300;
constexpr int kMaxOpaqueColours = 255; // index 255 at most is the transparent one

struct TWeighted {
    uint32_t Colour;
    uint64_t Count;
};

int Channel(uint32_t colour, int channel) {
    return (colour >> (16 - 8 * channel)) & 0xff;
}

// The colours that the palette entries stand for, and which entry each colour of the frames gets.
struct TPalette {
    std::vector<uint32_t> Entries;
    std::unordered_map<uint32_t, uint8_t> IndexOf;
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
        palette.Entries.push_back(Rgb(mean(0), mean(1), mean(2)));
    }
    return palette;
}

TPalette MakePalette(const std::unordered_map<uint32_t, uint64_t>& histogram) {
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

// The file's bytes as they are written, numbers least significant byte first.
struct TGifBytes {
    std::string Data;

    void Byte(int value) { Data.push_back(static_cast<char>(value)); }
    void Word(int value) {
        Byte(value & 0xff);
        Byte(value >> 8 & 0xff);
    }
    void Text(std::string_view text) { Data.append(text); }
};

// The LZW codes of indices, packed least significant bit first into blocks of at most 255 bytes.
// The table starts again with a clear code when its 4096 codes are used up.
void PutLzw(TGifBytes& out, int minimumBits, const std::vector<uint8_t>& indices) {
    constexpr int kMaxCodes = 4096;
    const int clear = 1 << minimumBits;
    const int end = clear + 1;
    std::string packed;
    uint32_t pending = 0;
    int pendingBits = 0;
    int bits = minimumBits + 1;
    const auto emit = [&](int code) {
        pending |= static_cast<uint32_t>(code) << pendingBits;
        pendingBits += bits;
        for (; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
            packed.push_back(static_cast<char>(pending & 0xff));
    };
    std::unordered_map<uint32_t, int> table; // prefix code << 8 | index: its code
    int next = end + 1;
    const auto restart = [&] {
        emit(clear);
        table.clear();
        bits = minimumBits + 1;
        next = end + 1;
    };
    restart();
    int prefix = indices.front();
    for (size_t k = 1; k < indices.size(); ++k) {
        const uint32_t key = static_cast<uint32_t>(prefix) << 8 | indices[k];
        if (const auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        if (next < kMaxCodes) {
            table.emplace(key, next++);
            // The decoder adds each code one step later; it widens once the newest code needs it.
            if (next - 1 == 1 << bits)
                ++bits;
        } else {
            restart();
        }
        prefix = indices[k];
    }
    emit(prefix);
    emit(end);
    if (pendingBits > 0)
        packed.push_back(static_cast<char>(pending & 0xff));
    out.Byte(minimumBits);
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t length = std::min<size_t>(255, packed.size() - at);
        out.Byte(static_cast<int>(length));
        out.Text(std::string_view(packed).substr(at, length));
    }
    out.Byte(0);
}

int BitsFor(int colours) {
    int bits = 1;
    while ((1 << bits) < colours)
        ++bits;
    return bits;
}

} // namespace

void TGifAnimation::AddFrame(const TPixels& frame) {
    if (First.Words.empty()) {
        First = Last = frame;
        return;
    }
    TChange change;
    for (int32_t y = 0; y < frame.Height; ++y)
        for (int32_t x = 0; x < frame.Width; ++x)
            if (frame.At(x, y) != Last.At(x, y)) {
                change.Pixels.emplace_back(static_cast<uint32_t>(y * frame.Width + x),
                                           frame.At(x, y));
                change.Rect = United(change.Rect, {x, y, 1, 1});
            }
    Changes.push_back(std::move(change));
    Last = frame;
}

std::string TGifAnimation::Encode(int delayCs) const {
    std::unordered_map<uint32_t, uint64_t> histogram;
    for (const uint32_t colour : First.Words)
        ++histogram[colour];
    for (const TChange& change : Changes)
        for (const auto& [offset, colour] : change.Pixels)
            ++histogram[colour];
    const TPalette palette = MakePalette(histogram);
    const auto transparent = static_cast<uint8_t>(palette.Entries.size());
    const auto indexOf = [&palette](uint32_t colour) { return palette.IndexOf.at(colour); };

    TGifBytes out;
    out.Text("GIF89a");
    const int bits = BitsFor(static_cast<int>(palette.Entries.size()) + 1);
    out.Word(First.Width);
    out.Word(First.Height);
    out.Byte(0x80 | (bits - 1) << 4 | (bits - 1)); // a global table of 2^bits entries
    out.Byte(0);                                   // background index
    out.Byte(0);                                   // no aspect ratio
    for (int k = 0; k < 1 << bits; ++k) {
        const uint32_t colour =
            k < static_cast<int>(palette.Entries.size()) ? palette.Entries[k] : 0;
        out.Byte(colour >> 16 & 0xff);
        out.Byte(colour >> 8 & 0xff);
        out.Byte(colour & 0xff);
    }
    // Loop forever.
    out.Byte(0x21);
    out.Byte(0xff);
    out.Byte(11);
    out.Text("NETSCAPE2.0");
    out.Byte(3);
    out.Byte(1);
    out.Word(0);
    out.Byte(0);

    const int frames = 1 + static_cast<int>(Changes.size());
    const auto putFrame = [&](int number, const velantor::TRect& rect,
                              const std::vector<uint8_t>& indices) {
        out.Byte(0x21);
        out.Byte(0xf9);
        out.Byte(4);
        out.Byte(1 << 2 | 1); // left in place, with a transparent index
        out.Word(number + 1 == frames ? kLastFrameDelayCs : delayCs);
        out.Byte(transparent);
        out.Byte(0);
        out.Byte(0x2c);
        out.Word(rect.Left);
        out.Word(rect.Top);
        out.Word(rect.Width);
        out.Word(rect.Height);
        out.Byte(0); // no local table, not interlaced
        PutLzw(out, std::max(2, bits), indices);
    };

    std::vector<uint8_t> indices;
    for (const uint32_t colour : First.Words)
        indices.push_back(indexOf(colour));
    putFrame(0, {0, 0, First.Width, First.Height}, indices);
    for (size_t k = 0; k < Changes.size(); ++k) {
        const TChange& change = Changes[k];
        // A frame like the one before still needs an image: one transparent pixel.
        const velantor::TRect rect =
            change.Rect.Empty() ? velantor::TRect{0, 0, 1, 1} : change.Rect;
        indices.assign(static_cast<size_t>(rect.Width) * rect.Height, transparent);
        for (const auto& [offset, colour] : change.Pixels) {
            const int32_t x = static_cast<int32_t>(offset % First.Width) - rect.Left;
            const int32_t y = static_cast<int32_t>(offset / First.Width) - rect.Top;
            indices[static_cast<size_t>(y) * rect.Width + x] = indexOf(colour);
        }
        putFrame(static_cast<int>(k) + 1, rect, indices);
    }
    out.Byte(0x3b);
    return out.Data;
}

} // namespace velantor::material
