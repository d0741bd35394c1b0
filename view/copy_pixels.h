// The plain pixel copy that both display areas use to restore what a repaint shows.
#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>

namespace velantor {

/// Copies a rectangle between two Format_RGB32 images of which it lies inside both.
inline void CopyPixels(const QImage& from, QImage& to, const QRect& rect) {
    const qsizetype offset = rect.left() * qsizetype{sizeof(QRgb)};
    const qsizetype length = rect.width() * qsizetype{sizeof(QRgb)};
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::copy_n(from.constScanLine(y) + offset, length, to.scanLine(y) + offset);
}

} // namespace velantor
