// An animated GIF built frame by frame in memory: one global palette, each frame only the
// rectangle that changed since the one before, looping forever.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <utility>
#include <vector>

namespace velantor::material {

class TGifAnimation {
public:
    /// Adds a frame; every frame has the size of the first. Only the pixels that differ from the
    /// frame before are kept.
    void AddFrame(const QImage& frame);

    /// The whole file: delayCs hundredths of a second per frame, 3 s on the last. The palette
    /// holds every colour when the frames have at most 255 (one index stays free for the
    /// transparent pixels); otherwise a median cut of all kept pixels. Same frames, same bytes.
    QByteArray Encode(int delayCs) const;

private:
    struct TChange {
        QRect Rect;
        std::vector<std::pair<uint32_t, QRgb>> Pixels; ///< y * width + x, the new colour
    };

    QImage First; ///< Format_RGB32
    QImage Last;  ///< the frame before the next one, to find what changed
    std::vector<TChange> Changes;
};

} // namespace velantor::material
