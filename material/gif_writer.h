// An animated GIF built frame by frame in memory: one global palette, each frame only the
// rectangle that changed since the one before, looping forever.
#pragma once

#include "view/pixels.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velantor::material {

class TGifAnimation {
public:
    /// Adds a frame (0xffRRGGBB words); every frame has the size of the first. Only the pixels
    /// that differ from the frame before are kept.
    void AddFrame(const TPixels& frame);

    /// The whole file: delayCs hundredths of a second per frame, 3 s on the last. The palette
    /// holds every colour when the frames have at most 255 (one index stays free for the
    /// transparent pixels); otherwise a median cut of all kept pixels. Same frames, same bytes.
    std::string Encode(int delayCs) const;

private:
    struct TChange {
        velantor::TRect Rect; ///< in pixels; the figures have a TRect of their own
        std::vector<std::pair<uint32_t, uint32_t>> Pixels; ///< y * width + x, the new colour
    };

    TPixels First;
    TPixels Last; ///< the frame before the next one, to find what changed
    std::vector<TChange> Changes;
};

} // namespace velantor::material
