// Pixel buffers as the display draws them, and the rectangles that say which part of one changed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace velantor {

/// 0xffRRGGBB: 8 bits a channel, as Qt's RGB32 holds them; the inversion of a marker flips the
/// low 24 bits.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return 0xff000000u | r << 16 | g << 8 | b;
}

/// A picture of Width x Height words (Rgb), row by row without padding.
struct TPixels {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Words;

    uint32_t& At(int32_t x, int32_t y) { return Words[static_cast<size_t>(y) * Width + x]; }
    const uint32_t& At(int32_t x, int32_t y) const {
        return Words[static_cast<size_t>(y) * Width + x];
    }
    bool operator==(const TPixels&) const = default;
};

/// A picture of the given size, every pixel 0.
inline TPixels BlankPixels(int32_t width, int32_t height) {
    return {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
}

/// Pixels from (Left, Top), Width x Height; empty when either is 0 or less.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    int32_t Right() const { return Left + Width; }  ///< one past the last column
    int32_t Bottom() const { return Top + Height; } ///< one past the last row
    bool operator==(const TRect&) const = default;
};

/// The smallest rectangle holding both; an empty one adds nothing.
inline TRect United(const TRect& a, const TRect& b) {
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    const int32_t left = std::min(a.Left, b.Left);
    const int32_t top = std::min(a.Top, b.Top);
    return {left, top, std::max(a.Right(), b.Right()) - left,
            std::max(a.Bottom(), b.Bottom()) - top};
}

/// The part both cover; empty when they do not meet.
inline TRect Intersected(const TRect& a, const TRect& b) {
    const int32_t left = std::max(a.Left, b.Left);
    const int32_t top = std::max(a.Top, b.Top);
    const TRect common{left, top, std::min(a.Right(), b.Right()) - left,
                       std::min(a.Bottom(), b.Bottom()) - top};
    return common.Empty() ? TRect{} : common;
}

/// Copies rect, which lies inside both pictures, from one to the other at the same place.
inline void CopyPixels(const TPixels& from, TPixels& to, const TRect& rect) {
    for (int32_t y = rect.Top; y < rect.Bottom(); ++y)
        std::copy_n(&from.At(rect.Left, y), rect.Width, &to.At(rect.Left, y));
}

} // namespace velantor
