// A figure saved as an SVG file, without a toolkit: the runner's and the page's SVG pictures.
#pragma once

#include "figure.h"

#include <string>

namespace velantor::material {

/// Writes the figure's SVG atomically; an error leaves no file and prints one line on stderr
/// (with --progress lines its reason first); false then.
bool SaveSvg(const std::string& file, const TFigure& figure);

} // namespace velantor::material
