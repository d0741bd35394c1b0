// A table of figures, one of each kind the material makes, from small records with the numbers
// of real runs: what the native and the WebAssembly builds must write alike, and what the tests
// of the Qt painter draw.
#pragma once

#include "material/figure.h"

#include <functional>
#include <string>
#include <vector>

namespace velantor::tools {

struct TFigureCase {
    std::string Name; ///< the SVG's file name without its ending
    std::function<material::TFigure()> Make;
};

std::vector<TFigureCase> FigureCases();

} // namespace velantor::tools
