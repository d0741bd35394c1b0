// The font's widths and heights, scaled from the table in font units to pixels.
#include "font_metrics.h"

#include "font_metrics_table.h"

#include <algorithm>

namespace velantor::material {

namespace {

// The next code point of the UTF-8 text from `at`, which moves past it; a byte that starts no
// valid sequence is one replacement character, as Qt reads it.
char32_t NextCode(std::string_view text, size_t& at) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80       ? 1
                       : lead >> 5 == 6  ? 2
                       : lead >> 4 == 14 ? 3
                       : lead >> 3 == 30 ? 4
                                         : 0;
    if (length == 1) {
        ++at;
        return lead;
    }
    if (length == 0 || at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    char32_t code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k)
        code = code << 6 | (byte(at + k) & 0x3F);
    at += length;
    return code;
}

const TGlyphAdvance* Find(char32_t code) {
    const TGlyphAdvance* end = kFontAdvances + kFontAdvanceCount;
    const TGlyphAdvance* found = std::lower_bound(
        kFontAdvances, end, code, [](const TGlyphAdvance& g, char32_t c) { return g.Code < c; });
    return found != end && found->Code == code ? found : nullptr;
}

} // namespace

double TextWidth(std::string_view text, const TFont& font) {
    static const TGlyphAdvance* const unknown = Find(U'?');
    long units = 0;
    for (size_t at = 0; at < text.size();) {
        const TGlyphAdvance* glyph = Find(NextCode(text, at));
        if (!glyph)
            glyph = unknown;
        units += font.Bold ? glyph->Bold : glyph->Regular;
    }
    return units * font.Pixels / kFontUnitsPerEm;
}

double Ascent(const TFont& font) {
    return kFontAscent * font.Pixels / kFontUnitsPerEm;
}

double Descent(const TFont& font) {
    return kFontDescent * font.Pixels / kFontUnitsPerEm;
}

} // namespace velantor::material
