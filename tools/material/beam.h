// The beam of a bunch run as a physicist sees it: the particles that reached the end with their
// final energies, those that turned back, and those still in the line with position, energy and
// injection phase; the figures of the stream (transmission, mean final energy and its spread, the
// energy spectrum); and bunch runs over the positions of one setting on every core.
#pragma once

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
};

/// What the particles of one bunch run did.
struct TBeam {
    std::vector<double> FinalKeV;   ///< of those that reached the end, in the order they left
    int64_t TurnedBack = 0;         ///< left through the entrance
    std::vector<TBeamPoint> InLine; ///< after the last step, oldest first
};

inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct TBeamStats {
    int64_t Injected = 0; ///< particles that entered the line: the three counts below together
    int64_t ReachedEnd = 0;
    int64_t TurnedBack = 0;
    int64_t InLine = 0;
    double Transmission = kNoValue; ///< reached the end / left, 0..1; NaN when none has left
    // Of the final energies of those that reached the end, keV; NaN when none did.
    double MeanKeV = kNoValue;
    double SpreadKeV = kNoValue; ///< standard deviation of all of them
    double Q10KeV = kNoValue;    ///< 10 % reached the end with less
    double Q90KeV = kNoValue;    ///< 10 % with more
};

TBeamStats BeamStats(const TBeam& beam);

/// The q-quantile (0..1) of sorted values, interpolated between the two nearest ranks.
double Quantile(std::span<const double> sorted, double q);

/// Adds the exits of the step just done, in its event pump; an entry that was never injected (the
/// empty one that the first step removes) is no particle.
void CollectExits(TBeam& beam);

/// The particles in the table now, oldest first; the newest waits at the entrance.
std::vector<TBeamPoint> ParticlesInLine();

/// A histogram of energies: bin k holds Low + k Width <= E < Low + (k + 1) Width.
struct TSpectrum {
    double Low = 0;
    double Width = 1; ///< keV
    std::vector<int64_t> Counts;
};

/// Bins chosen from the data: the Freedman-Diaconis width, 2 IQR / cbrt(n), at least a 200th of
/// the range, rounded to the nearest of 1, 2, 2.5 or 5 times a power of ten; edges at whole
/// multiples of it.
TSpectrum EnergySpectrum(std::span<const double> keV);

/// A bunch run of bunch.Steps steps that observes its beam, its frames drawn as RunBunch draws
/// them; `row` gets the tally after every bunch.Every steps and after the last, in the event pump,
/// with the table as that step left it. False, with a line on stderr, when a frame or the
/// animation could not be written.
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
/// seeded by PositionSeed(seed, position), on scan.Jobs processes; `row` gets the rows in the
/// order of the positions. False, with a line on stderr, when a worker failed.
bool RunBeamScan(const TRunSettings& settings, const TScan& scan, int64_t steps, uint32_t seed,
                 const std::function<void(const TBeamScanRow&)>& row);

} // namespace velantor::material
