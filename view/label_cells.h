// The polarity labels' text cells as a table of their two colours, the same in every shell.
#pragma once

#include "view/pixels.h"

#include <vector>

namespace velantor {

/// A label's text cell: '#' a pixel of the glyphs in Colour, '.' one of the labels' background
/// RGB(246, 246, 246); Height rows of Width characters.
struct TLabelCellRows {
    int32_t Width;
    int32_t Height;
    uint32_t Colour;
    std::vector<const char*> Rows;
};

/// "+ " in red RGB(255, 0, 0) and "-- " in blue RGB(0, 0, 255), drawn once by
/// velantor-label-cells (tools/label_cells) in Qt's bold sans-serif face of 21 pixels.
extern const TLabelCellRows PlusCellRows;
extern const TLabelCellRows MinusCellRows;

/// The cell as pixels.
TPixels LabelCellPixels(const TLabelCellRows& cell);

} // namespace velantor
