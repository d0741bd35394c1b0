// The pictures of the beam: the energy spectrum at the end of the line, the longitudinal phase
// space at a gap (energy over phase, relative to the reference particle) and the energy along the
// line (coloured by the injection phase), each as a picture or an animation, and the transmission
// curve of a bunch scan; PNG or SVG by the file's extension, in the plots' look.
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

/// The axes and the colour scale of energy-along pictures; an animation keeps one for all frames.
struct TEnergyAlongScale {
    double TopKeV = 1;
    double PhaseDegrees = 1; ///< the colours run from -PhaseDegrees to +PhaseDegrees
    double HighestKeV = 0;   ///< of all frames, for the note on energies above the gaps' limit
};

/// Room for every point of the frames: the highest energy and the widest injection phase.
TEnergyAlongScale EnergyAlongScale(std::span<const TEnergyAlongFrame> frames);

void DrawSpectrumPlot(QPainter& painter, const QRectF& area, const TSpectrumPlot& plot);
void DrawPhaseSpacePlot(QPainter& painter, const QRectF& area, const TPhaseSpace& space);
void DrawEnergyAlongPlot(QPainter& painter, const QRectF& area, const TRunSettings& settings,
                         const TStepEffect& step, const TEnergyAlongFrame& frame,
                         const TEnergyAlongScale& scale);
void DrawTransmissionPlot(QPainter& painter, const QRectF& area, const TTransmissionCurve& curve);

/// Writes the picture atomically: an error leaves no file and prints one line on stderr; false
/// then.
bool WriteSpectrumPlot(const std::string& file, const TSpectrumPlot& plot);
bool WritePhaseSpacePlot(const std::string& file, const TPhaseSpace& space);
bool WriteEnergyAlongPlot(const std::string& file, const TRunSettings& settings,
                          const TStepEffect& step, const TEnergyAlongFrame& frame);
bool WriteTransmissionPlot(const std::string& file, const TTransmissionCurve& curve);

/// The frames as an animated GIF with one scale, delayCs hundredths of a second per frame,
/// written when complete; false, with a line on stderr, when it cannot be written. The phase
/// space's frames are the gaps one after the other, the energies relative to the reference
/// particle's at each.
bool WritePhaseSpaceAnimation(const std::string& file, std::span<const TPhaseSpace> gaps,
                              int delayCs);
bool WriteEnergyAlongAnimation(const std::string& file, const TRunSettings& settings,
                               const TStepEffect& step, std::span<const TEnergyAlongFrame> frames,
                               int delayCs);

} // namespace velantor::material
