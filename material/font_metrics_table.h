// The table of the figures' font that tools/font_metrics writes into font_metrics_table.cpp: in
// the font's units, the advance of each character it holds, and the line's height.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velantor::material {

struct TGlyphAdvance {
    char32_t Code;
    uint16_t Regular, Bold;
};

extern const int kFontUnitsPerEm, kFontAscent, kFontDescent;
/// Sorted by code point.
extern const TGlyphAdvance kFontAdvances[];
extern const size_t kFontAdvanceCount;

} // namespace velantor::material
