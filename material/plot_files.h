// The figures written as files: a picture as PNG or SVG by the file's extension, an animation's
// figures as a GIF; each written atomically.
#pragma once

#include "figure.h"

#include <string>

namespace velantor::material {

/// An error leaves no file and prints one line on stderr; false then.
bool SavePlot(const std::string& file, const TFigure& figure);
/// The frames looping, delayCs hundredths of a second each; as SavePlot on an error.
bool SaveAnimation(const std::string& file, const TFigureFrames& frames, int delayCs);

} // namespace velantor::material
