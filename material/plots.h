// The pictures of the material: the resonance curve of a scan, the map of a voltage x frequency
// scan, and the gap crossings of a single run; written as PNG or SVG by the file's extension, or
// drawn onto any painter (a worksheet's page, as vectors).
#pragma once

#include "plot_look.h"
#include "settings.h"

#include "model/single_run.h"
#include "model/species.h"

#include <QPainter>
#include <QRectF>

#include <span>
#include <string>
#include <vector>

namespace velantor::material {

struct TCurvePoint {
    int Position;      ///< of the scanned setting
    double FinalSpeed; ///< 10^6 m/s as shown; NaN when the particle did not pass the end
    bool TurnedBack;   ///< left through the entrance (otherwise, without a speed: stopped)
};

struct TCurve {
    TSetting Over = TSetting::Frequency;
    TRunSettings Fixed;      ///< species and the settings that stay as they are
    int Preset = 0;          ///< the position marked on the axis, when it lies in the range
    int PresetVoltage = 100; ///< kV for which a frequency preset is optimal
    std::vector<TCurvePoint> Points;
};

struct TMap {
    Species SpeciesChoice = Species::Proton;
    int Speed = 120;
    std::vector<int> Voltages;       ///< positions, one row each
    std::vector<int> Frequencies;    ///< positions, one column each
    std::vector<double> FinalSpeeds; ///< row by row; NaN where the particle did not pass the end
    std::vector<TPresetPositions> Presets; ///< marked where they lie on the grid
};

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
