// What a made result shows, told from the runner's output for a screen reader: the curve's
// highest point, the map's ridge, the gap with the largest gain, the beam's best frequency or
// its tallies, and the worksheet's pages.
#pragma once

#include "material_pages/pages.h"

#include <string>

namespace velantor::material_pages {

/// From what the runner printed for the page's job (its CSV table in either layout: ',' between
/// fields, or ';' with decimal commas; the gap lines of a single run); empty where the page tells
/// nothing of it.
std::string TableSummary(const TPage& page, const TValues& values, const std::string& output);

/// What a made result shows, for a screen reader: its description, and what its output tells.
std::string MadeDescription(const TPage& page, const TValues& values, const std::string& output,
                            char separator);

} // namespace velantor::material_pages
