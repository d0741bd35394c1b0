// The pictures of the material: the resonance curve of a scan, the map of a voltage x frequency
// scan, and the gap crossings of a single run, each laid out as a figure.
#pragma once

#include "figure.h"
#include "plot_look.h"
#include "scan.h"
#include "settings.h"

#include "model/single_run.h"
#include "model/species.h"

#include <span>

namespace velantor::material {

/// A canvas on which the curve and the gap crossings keep their text sizes but less room: scaled
/// to half a page, their text stays readable on paper.
inline constexpr TSize kCompactPlotSize{760, 500};

/// The picture laid out on `canvas`.
TFigure CurveFigure(const TCurve& curve, TSize canvas = kPlotSize);
TFigure MapFigure(const TMap& map);
/// Where the phase of a gap crossing is taken: at the particle's first step in the gap, as the
/// model records it, or where it passes the gap's centre.
enum class TGapPhase { Entry, Centre };
TFigure GapsFigure(std::span<const TGapCrossing> crossings, const TRunSettings& settings,
                   TSize canvas = kPlotSize, TGapPhase phase = TGapPhase::Entry);

} // namespace velantor::material
