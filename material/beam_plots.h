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

/// What the time step does to the energies: the reference particle's final energy at the run's
/// speed against the finest step.
struct TStepEffect {
    int Speed = 0;
    double ErrorKeV = kNoValue; ///< NaN when it does not pass the end at one of them
};

/// The reference particle's final energy at speed 1 subtracted from that at the settings' speed.
TStepEffect StepEffect(const TRunSettings& settings, const TReference& reference);

struct TSpectrumPlot {
    TRunSettings Settings;
    int64_t Steps = 0; ///< the run's --steps
    TSpectrum Spectrum;
    TBeamStats Stats;
    double SingleRunKeV = kNoValue; ///< the single particle's final energy, marked when known
    TEnergyWindow Window;
    TStepEffect Step;
    int64_t RunOutSteps = 0; ///< after Steps, until the counted particles had left
};

/// The longitudinal phase space at one gap: its passages in the order the run completed them.
struct TPhaseSpace {
    TRunSettings Settings;
    int64_t Steps = 0;       ///< the run's --steps
    int64_t RunOutSteps = 0; ///< after them, until the counted particles had left
    int Gap = 9;
    double ReferencePhase = kNoValue; ///< the preset's single particle at the gap, degrees
    double ReferenceKeV = kNoValue;   ///< its energy after the gap
    TStepEffect Step;
    std::vector<TPassagePoint> Points;
};

/// The passages through `gap` of the beam's counted particles, and the reference particle there.
TPhaseSpace PhaseSpaceAt(const TRunSettings& settings, const TBeam& beam,
                         const TReference& reference, int gap, TStepEffect step);

/// The particles in the line after a step of a bunch run.
struct TEnergyAlongFrame {
    int64_t Step = 0;
    std::vector<TBeamPoint> Points;
};

/// The axes and the colour scale of energy-along pictures; an animation keeps one for all frames.
struct TEnergyAlongScale {
    double TopKeV = 1;
    double PhaseDegrees = 1; ///< the colours run from -PhaseDegrees to +PhaseDegrees
};

/// Room for every point of the frames: the highest energy and the widest injection phase.
TEnergyAlongScale EnergyAlongScale(std::span<const TEnergyAlongFrame> frames);

struct TTransmissionCurve {
    TSetting Over = TSetting::Frequency;
    TRunSettings Fixed; ///< species and the settings that stay as they are
    int Preset = 0;     ///< the position marked on the axis, when it lies in the range
    int64_t Steps = 0;  ///< of each bunch run
    std::vector<TBeamScanRow> Rows;
    int WindowPercent = 2;
    TStepEffect Step; ///< at the preset
};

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
