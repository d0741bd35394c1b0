// The pictures of the beam: the energy spectrum at the end of the line, the longitudinal phase
// space (energy over position, coloured by the injection phase) as a picture or an animation, and
// the transmission curve of a bunch scan; PNG or SVG by the file's extension, in the plots' look.
#pragma once

#include "beam.h"
#include "settings.h"

#include <QPainter>
#include <QRectF>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velantor::material {

struct TSpectrumPlot {
    TRunSettings Settings;
    int64_t Steps = 0;
    TSpectrum Spectrum;
    TBeamStats Stats;
    double SingleRunKeV = kNoValue; ///< the single particle's final energy, marked when known
};

/// The particles in the line after a step of a bunch run.
struct TPhaseSpaceFrame {
    int64_t Step = 0;
    std::vector<TBeamPoint> Points;
};

/// The axes and the colour scale of phase-space pictures; an animation keeps one for all frames.
struct TPhaseSpaceScale {
    double TopKeV = 1;
    double PhaseDegrees = 1; ///< the colours run from -PhaseDegrees to +PhaseDegrees
};

/// Room for every point of the frames: the highest energy and the widest injection phase.
TPhaseSpaceScale PhaseSpaceScale(std::span<const TPhaseSpaceFrame> frames);

struct TTransmissionCurve {
    TSetting Over = TSetting::Frequency;
    TRunSettings Fixed; ///< species and the settings that stay as they are
    int Preset = 0;     ///< the position marked on the axis, when it lies in the range
    int64_t Steps = 0;  ///< of each bunch run
    std::vector<TBeamScanRow> Rows;
};

void DrawSpectrumPlot(QPainter& painter, const QRectF& area, const TSpectrumPlot& plot);
void DrawPhaseSpacePlot(QPainter& painter, const QRectF& area, const TRunSettings& settings,
                        const TPhaseSpaceFrame& frame, const TPhaseSpaceScale& scale);
void DrawTransmissionPlot(QPainter& painter, const QRectF& area, const TTransmissionCurve& curve);

/// Writes the picture atomically: an error leaves no file and prints one line on stderr; false
/// then.
bool WriteSpectrumPlot(const std::string& file, const TSpectrumPlot& plot);
bool WritePhaseSpacePlot(const std::string& file, const TRunSettings& settings,
                         const TPhaseSpaceFrame& frame);
bool WriteTransmissionPlot(const std::string& file, const TTransmissionCurve& curve);

/// The frames as an animated GIF with one scale, delayCs hundredths of a second per frame,
/// written when complete; false, with a line on stderr, when it cannot be written.
bool WritePhaseSpaceAnimation(const std::string& file, const TRunSettings& settings,
                              std::span<const TPhaseSpaceFrame> frames, int delayCs);

} // namespace velantor::material
