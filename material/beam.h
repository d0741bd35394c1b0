// The beam of a bunch run as a physicist sees it: the particles that reached the end with their
// final energies, those that turned back, those still in the line with position, energy and
// injection phase, and every passage through a gap; the reference particle of the preset; the
// figures of the stream (transmission, the share in the energy window, mean final energy and its
// spread, the energy spectrum); and bunch runs over the positions of one setting on every core.
#pragma once

#include "energy_limit.h"
#include "runs.h"
#include "scan.h"
#include "settings.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace velantor::material {

/// A particle in the line between two steps.
struct TBeamPoint {
    double X;              ///< m along the line
    double EnergyKeV;      ///< kinetic energy, keV of the real machine
    double InjectionPhase; ///< of the generator at injection, degrees from its maximum
    double InjectedAt;     ///< model s
};

/// A particle that left the line.
struct TBeamExit {
    double InjectedAt; ///< model s
    double EnergyKeV;  ///< kinetic energy then, keV of the real machine
};

/// A particle's passage through a gap, as the model's run records it.
struct TPassagePoint {
    int Gap;             ///< 1..9
    double PhaseDegrees; ///< of the gap voltage from its accelerating crest at entry
    double EnergyKeV;    ///< kinetic energy after it, keV of the real machine
    bool Backward;       ///< left the gap towards the entrance: the particle turned back
    double InjectedAt;   ///< model s
};

/// What the particles of one bunch run did.
struct TBeam {
    std::vector<double> FinalKeV;        ///< of those that reached the end, in the order they left
    std::vector<double> ReachedAt;       ///< their injection times, model s, beside FinalKeV
    std::vector<double> TurnedBackAt;    ///< injection times of those that left by the entrance
    std::vector<TBeamPoint> InLine;      ///< after the last step, oldest first
    std::vector<TPassagePoint> Passages; ///< in the order the run completed them
    /// Model s: the particles injected until then are counted; the run goes on until they have
    /// left, so that no figure depends on when it stops.
    double CountedUntil = std::numeric_limits<double>::infinity();
    int64_t CountedSteps = 0; ///< the steps until CountedUntil: the run's --steps
    int64_t Steps = 0; ///< that the run made, those after the last counted injection included
};


inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

/// The single particle of the species' preset (voltage and frequency) at the run's speed.
struct TReference {
    double FinalKeV = kNoValue; ///< NaN when it does not pass the end
    double PhaseDegrees[10];    ///< at its passage through gap k (1..9), as TPassagePoint
    double EnergyKeV[10];       ///< after gap k
};

/// The share of the beam that counts as accelerated: within ±Fraction of DesignKeV.
struct TEnergyWindow {
    double DesignKeV = kNoValue;
    double Fraction = 0.02;
};

/// The figures of the particles injected until the beam's CountedUntil (all of a hand-made beam).
struct TBeamStats {
    int64_t Injected = 0; ///< particles that entered the line: the three counts below together
    int64_t ReachedEnd = 0;
    int64_t TurnedBack = 0;
    int64_t InLine = 0; ///< still in the line when the run ended
    /// The share that reached the end, 0..1; NaN when none was injected.
    double Transmission = kNoValue;
    double InWindow = kNoValue; ///< the share that reached the end within the energy window
    // Of the final energies of those that reached the end, keV; NaN when none did.
    double MeanKeV = kNoValue;
    double SpreadKeV = kNoValue; ///< standard deviation of all of them
    double Q10KeV = kNoValue;    ///< 10 % reached the end with less
    double Q90KeV = kNoValue;    ///< 10 % with more
};

TBeamStats BeamStats(const TBeam& beam, const TEnergyWindow& window);

/// The final energies of the counted that reached the end, in the order they left.
std::vector<double> CountedFinalKeV(const TBeam& beam);

/// The reference particle of the settings' species at their speed, from a single run.
TReference ReferenceParticle(const TRunSettings& settings);

/// What the time step does to the energies: the reference particle's final energy at the run's
/// speed against the finest step.
struct TStepEffect {
    int Speed = 0;
    double ErrorKeV = kNoValue; ///< NaN when it does not pass the end at one of them
};

/// The reference particle's final energy at speed 1 subtracted from that at the settings' speed.
TStepEffect StepEffect(const TRunSettings& settings, const TReference& reference);

/// The q-quantile (0..1) of sorted values, interpolated between the two nearest ranks.
double Quantile(std::span<const double> sorted, double q);

/// Adds the exits and gap passages of the step just done, in its event pump; an entry that was
/// never injected (the empty one that the first step removes) is no particle.
void CollectExits(TBeam& beam);

/// The particles in the table now, oldest first; the newest waits at the entrance.
std::vector<TBeamPoint> ParticlesInLine();

/// A histogram of energies: bin k holds Low + k Width <= E < Low + (k + 1) Width.
struct TSpectrum {
    double Low = 0;
    double Width = 1; ///< keV
    std::vector<int64_t> Counts;
    int64_t Distinct = 0; ///< different energies among them
    double Highest = kNoValue;
};

/// Bins chosen from the data: the Freedman-Diaconis width, 2 IQR / cbrt(n), at least a 200th of
/// the range, rounded to the nearest of 1, 2, 2.5 or 5 times a power of ten; edges at whole
/// multiples of it. n counts the different energies: the packets of a bunch run are injected
/// alike, so each energy comes once per packet, and bins for all particles would be narrower
/// than the spacing of the energies and show a comb.
TSpectrum EnergySpectrum(std::span<const double> keV);

/// A bunch run of bunch.Steps steps that observes its beam, its frames drawn as RunBunch draws
/// them; `row` gets the tally after every bunch.Every steps and after the last, in the event pump,
/// with the table and `beam` as that step left them. The particles injected until then are
/// counted, and the run goes on without rows or frames until all of them have left, for at most
/// fifty times the time a particle needs for the line at the injection speed (braked ones take
/// longer; the longest seen at 21 to 22.75 MHz took 17 times as long). False, with a line on
/// stderr, when a frame or the animation could not be written.
bool RunBeam(const TRunSettings& settings, const TBunchSettings& bunch, const TFrames& frames,
             TBeam& beam, const std::function<void(const TBunchRow&)>& row);

/// One bunch run of a scan.
struct TBeamScanRow {
    int Position;
    TBeamStats Stats;
};

/// The seed of the run at `position` of a bunch scan: from the scan's seed and the position alone,
/// so the table is the same whatever the number of jobs.
uint32_t PositionSeed(uint32_t seed, int position);

/// One bunch run of bunch.Steps steps per position of scan.Over from scan.From to scan.To, each
/// seeded by PositionSeed(seed, position), its energy window ±windowFraction of the reference
/// particle's final energy, on scan.Jobs processes; `row` gets the rows in the order of the
/// positions. False, with a line on stderr, when a worker failed.
bool RunBeamScan(const TRunSettings& settings, const TScan& scan, int64_t steps, uint32_t seed,
                 double windowFraction, const std::function<void(const TBeamScanRow&)>& row);

// The data of the beam's pictures (beam_plots.h draws them).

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

struct TTransmissionCurve {
    TSetting Over = TSetting::Frequency;
    TRunSettings Fixed; ///< species and the settings that stay as they are
    int Preset = 0;     ///< the position marked on the axis, when it lies in the range
    int64_t Steps = 0;  ///< of each bunch run
    std::vector<TBeamScanRow> Rows;
    int WindowPercent = 2;
    TStepEffect Step; ///< at the preset
};

} // namespace velantor::material
