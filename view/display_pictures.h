// What a shell hands the display before it starts: the two pictures the areas show and the
// polarity label cells, which each shell draws once with its own font.
#pragma once

#include "view/pixels.h"

namespace velantor {

struct TDisplayPictures {
    TPixels Schematic;       ///< the accelerator picture, 1000 x 280
    TPixels TraceBackground; ///< 999 x 110
    /// A label's text cell: the advance of the text by the font's full height, filled with the
    /// labels' background RGB(246, 246, 246), the glyphs in their colour; at most 40 rows.
    TPixels PlusCell;  ///< "+ " in red RGB(255, 0, 0)
    TPixels MinusCell; ///< "-- " in blue RGB(0, 0, 255)
};

/// Filled by the shell before CreateViewBuffer and kept as it is from then on.
extern TDisplayPictures DisplayPictures;

} // namespace velantor
