// The widths and heights of the figures' font, from a table made once from the font's files
// (tools/font_metrics), so that a figure is laid out alike wherever it is made, with or without
// the font installed.
#pragma once

#include "figure.h"

#include <string_view>

namespace velantor::material {

/// The advance of the UTF-8 text at the font's size in pixels, without kerning; a character the
/// table lacks counts as wide as "?".
double TextWidth(std::string_view text, const TFont& font);
/// The height above and below the baseline that a line of the font takes, in pixels.
double Ascent(const TFont& font);
double Descent(const TFont& font);

} // namespace velantor::material
