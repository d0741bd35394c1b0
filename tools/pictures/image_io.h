// Writing the generated pictures: PNG through Qt, JPEG through libjpeg so that the encoder
// settings (quality, full-resolution colour, baseline) are ours and not a plugin's.
#pragma once

#include <QImage>
#include <QString>

namespace velantor::pictures {

bool WritePng(const QImage& image, const QString& path);

/// Baseline JPEG without chroma subsampling, so that thin black lines keep their edges.
bool WriteJpeg(const QImage& image, const QString& path, int quality);

} // namespace velantor::pictures
