// The pictures of the beam: the energy spectrum at the end of the line, the longitudinal phase
// space at a gap (energy over phase, relative to the reference particle) and the energy along the
// line (coloured by the injection phase), each as a picture or an animation's frames, and the
// transmission curve of a bunch scan; laid out as figures in the plots' look.
#pragma once

#include "beam.h"
#include "figure.h"
#include "settings.h"

#include <span>

namespace velantor::material {

TFigure SpectrumFigure(const TSpectrumPlot& plot);
TFigure PhaseSpaceFigure(const TPhaseSpace& space);
TFigure EnergyAlongFigure(const TRunSettings& settings, const TStepEffect& step,
                          const TEnergyAlongFrame& frame);
TFigure TransmissionFigure(const TTransmissionCurve& curve);

/// An animation's figures share one scale, so that the packets move and not the axes. The spans
/// they are made from must outlive them.
/// The gaps one after the other, the energies relative to the reference particle's at each.
TFigureFrames PhaseSpaceFrames(std::span<const TPhaseSpace> gaps);
TFigureFrames EnergyAlongFrames(const TRunSettings& settings, const TStepEffect& step,
                                std::span<const TEnergyAlongFrame> frames);

} // namespace velantor::material
