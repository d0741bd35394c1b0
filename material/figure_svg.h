// The SVG of a figure, written without a toolkit, so that every build (the runner's, the page's)
// writes the same bytes for the same figure.
#pragma once

#include "figure.h"

#include <string>

namespace velantor::material {

/// The figure as a complete SVG document, UTF-8: its canvas as the picture's size in pixels,
/// every number written with at most three decimals.
std::string FigureSvg(const TFigure& figure);

} // namespace velantor::material
