// The pictures of the material: the resonance curve of a scan, the map of a voltage x frequency
// scan, and the gap crossings of a single run; written as PNG or SVG by the file's extension, or
// drawn onto any painter (a worksheet's page, as vectors).
#pragma once

#include "plot_look.h"
#include "scan.h"
#include "settings.h"

#include "model/single_run.h"
#include "model/species.h"

#include <QPainter>
#include <QRectF>

#include <span>
#include <string>
#include <vector>

namespace velantor::material {

/// A canvas on which the curve and the gap crossings keep their text sizes but less room: scaled
/// to half a page, their text stays readable on paper.
inline constexpr QSizeF kCompactPlotSize(760, 500);

/// Draws the picture into `area` of the painter, which needs a QGuiApplication for its text. It
/// is laid out on `canvas` and scaled from it.
void DrawCurvePlot(QPainter& painter, const QRectF& area, const TCurve& curve,
                   QSizeF canvas = kPlotSize);
void DrawMapPlot(QPainter& painter, const QRectF& area, const TMap& map);
/// Where the phase of a gap crossing is taken: at the particle's first step in the gap, as the
/// model records it, or where it passes the gap's centre.
enum class TGapPhase { Entry, Centre };
void DrawGapsPlot(QPainter& painter, const QRectF& area, std::span<const TGapCrossing> crossings,
                  const TRunSettings& settings, QSizeF canvas = kPlotSize,
                  TGapPhase phase = TGapPhase::Entry);

/// Writes the picture atomically: an error leaves no file and prints one line on stderr; false
/// then.
bool WriteCurvePlot(const std::string& file, const TCurve& curve);
bool WriteMapPlot(const std::string& file, const TMap& map);
bool WriteGapsPlot(const std::string& file, std::span<const TGapCrossing> crossings,
                   const TRunSettings& settings);

} // namespace velantor::material
