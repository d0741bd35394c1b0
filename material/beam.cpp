// The beam's figures from the bunch run's exits and table, and the bunch scan on the scan's
// workers, each run's figures sent as one line.
#include "beam.h"

#include "model/bunch_run.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/species.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>

namespace velantor::material {

namespace {

// 1, 2, 2.5 or 5 times a power of ten, the nearest to `raw` (> 0) on a logarithmic scale.
double NearestNice(double raw) {
    // This is the decade at or below raw. The loop keeps whichever of 1, 2, 2.5, 5 or 10 times it
    // is nearest on a log scale. Example: raw 3.3 gives power 1, and 2.5 wins (|ln 0.76| = 0.28,
    // against 0.42 for 5 and 0.50 for 2); raw 8 gives 10.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double best = power;
    for (double m : {2.0, 2.5, 5.0, 10.0})
        if (std::fabs(std::log(m * power / raw)) < std::fabs(std::log(best / raw)))
            best = m * power;
    return best;
}

// A worker's line: the four counts and the six figures, tab-separated, each figure as the whole
// number of its bits, which every platform's library reads back exactly.
std::string Encode(const TBeamStats& s) {
    std::string line;
    const auto add = [&](auto value) {
        char buf[40];
        // Forty bytes hold any 64-bit integer in decimal, so to_chars always has room here.
        const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
        if (!line.empty())
            line += '\t';
        line.append(buf, end);
    };
    for (int64_t n : {s.Injected, s.ReachedEnd, s.TurnedBack, s.InLine})
        add(n);
    for (double v : {s.Transmission, s.InWindow, s.MeanKeV, s.SpreadKeV, s.Q10KeV, s.Q90KeV}) {
        // The double's bits are copied into an integer, so NaN and every last bit survive the
        // text; Decode copies them back the same way.
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    return line;
}

TBeamStats Decode(const std::string& line) {
    TBeamStats s;
    const char* at = line.data();
    const char* const end = line.data() + line.size();
    // Each field is parsed where the previous one stopped, so the fields must be read in exactly
    // Encode's order: the four counts, then the six bit patterns.
    const auto next = [&](auto& value) {
        at = std::from_chars(at, end, value).ptr;
        if (at < end)
            ++at; // the tab
    };
    for (int64_t* n : {&s.Injected, &s.ReachedEnd, &s.TurnedBack, &s.InLine})
        next(*n);
    for (double* v :
         {&s.Transmission, &s.InWindow, &s.MeanKeV, &s.SpreadKeV, &s.Q10KeV, &s.Q90KeV}) {
        // A missing or unreadable field leaves bits at 0, which becomes the double 0.0, not NaN.
        uint64_t bits = 0;
        next(bits);
        std::memcpy(v, &bits, sizeof bits);
    }
    return s;
}

} // namespace

double Quantile(std::span<const double> sorted, double q) {
    if (sorted.empty())
        return kNoValue;
    // h is the rank position (n − 1) q, interpolated linearly. Example: five values and q = 0.1
    // give h = 0.4, so the result is sorted[0] + 0.4 (sorted[1] − sorted[0]). With one value, h is
    // 0 and above is clamped to 0, so that value is returned.
    const double h = (static_cast<double>(sorted.size()) - 1) * q;
    const size_t below = static_cast<size_t>(std::floor(h));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (h - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

TBeamStats BeamStats(const TBeam& beam, const TEnergyWindow& window) {
    // Only particles injected up to CountedUntil enter any count; with the default infinite
    // CountedUntil, every particle does.
    const auto counted = [&](double injectedAt) { return injectedAt <= beam.CountedUntil; };
    const std::vector<double> reached = CountedFinalKeV(beam);
    TBeamStats s;
    s.ReachedEnd = static_cast<int64_t>(reached.size());
    s.TurnedBack = std::count_if(beam.TurnedBackAt.begin(), beam.TurnedBackAt.end(), counted);
    s.InLine = std::count_if(beam.InLine.begin(), beam.InLine.end(),
                             [&](const TBeamPoint& q) { return counted(q.InjectedAt); });
    // Injected is built from the three counts, so they always add up to it.
    s.Injected = s.ReachedEnd + s.TurnedBack + s.InLine;
    if (s.Injected > 0) {
        const int64_t inWindow = std::count_if(reached.begin(), reached.end(), [&](double e) {
            // The window is inclusive: a design of 100 keV with fraction 0.02 accepts 98 to 102
            // keV. A NaN design matches nothing, so InWindow becomes 0 rather than NaN.
            return std::fabs(e - window.DesignKeV) <= window.Fraction * window.DesignKeV;
        });
        // Both shares divide by all injected particles, so InWindow never exceeds Transmission.
        s.Transmission = static_cast<double>(s.ReachedEnd) / static_cast<double>(s.Injected);
        s.InWindow = static_cast<double>(inWindow) / static_cast<double>(s.Injected);
    }
    if (reached.empty())
        return s;
    const double n = static_cast<double>(reached.size());
    s.MeanKeV = std::accumulate(reached.begin(), reached.end(), 0.0) / n;
    double squares = 0;
    for (double e : reached)
        squares += (e - s.MeanKeV) * (e - s.MeanKeV);
    // This divides by n, not n − 1: it is the population standard deviation of the final energies.
    s.SpreadKeV = std::sqrt(squares / n);
    std::vector<double> sorted = reached;
    std::sort(sorted.begin(), sorted.end());
    s.Q10KeV = Quantile(sorted, 0.1);
    s.Q90KeV = Quantile(sorted, 0.9);
    return s;
}

TReference ReferenceParticle(const TRunSettings& settings) {
    TRunSettings preset = settings;
    // Voltage and frequency come from the species' preset; speed and every other setting stay as
    // passed.
    preset.Voltage = OptimalPreset(settings.SpeciesChoice).Voltage;
    preset.Frequency = OptimalPreset(settings.SpeciesChoice).Frequency;
    const TSingleResult single = RunSingleAt(preset);
    TReference reference;
    // Entries for gaps with no crossing keep NaN.
    std::fill(std::begin(reference.PhaseDegrees), std::end(reference.PhaseDegrees), kNoValue);
    std::fill(std::begin(reference.EnergyKeV), std::end(reference.EnergyKeV), kNoValue);
    for (auto c = single.Crossings.rbegin(); c != single.Crossings.rend(); ++c) { // the first wins
        reference.PhaseDegrees[c->Gap] = static_cast<double>(c->PhaseDegrees);
        reference.EnergyKeV[c->Gap] = static_cast<double>(c->EntryKeV + c->GainKeV);
    }
    // For any other outcome FinalKeV stays NaN, and that NaN reaches StepEffect and the scan's
    // energy window.
    if (std::string(single.Outcome) == "end")
        reference.FinalKeV = static_cast<double>(ShownKineticEnergyKeV(single.VX));
    return reference;
}

TStepEffect StepEffect(const TRunSettings& settings, const TReference& reference) {
    TRunSettings finest = settings;
    finest.Speed = 1;
    // A second single run at speed 1 supplies the comparison; a NaN on either side yields a NaN
    // error through the subtraction.
    return {settings.Speed, reference.FinalKeV - ReferenceParticle(finest).FinalKeV};
}

TPhaseSpace PhaseSpaceAt(const TRunSettings& settings, const TBeam& beam,
                         const TReference& reference, int gap, TStepEffect step) {
    // RunOutSteps is the count of steps made after the requested ones. The reference arrays are
    // indexed by gap, so gap must lie within 0..9.
    TPhaseSpace space{settings,
                      beam.CountedSteps,
                      beam.Steps - beam.CountedSteps,
                      gap,
                      reference.PhaseDegrees[gap],
                      reference.EnergyKeV[gap],
                      step,
                      {}};
    for (const TPassagePoint& q : beam.Passages)
        if (q.Gap == gap && q.InjectedAt <= beam.CountedUntil)
            space.Points.push_back(q);
    return space;
}

std::vector<double> CountedFinalKeV(const TBeam& beam) {
    std::vector<double> energies;
    for (size_t k = 0; k < beam.FinalKeV.size(); ++k)
        if (beam.ReachedAt[k] <= beam.CountedUntil)
            energies.push_back(beam.FinalKeV[k]);
    return energies;
}

void CollectExits(TBeam& beam) {
    for (int32_t k = 0; k < BunchExitCount; ++k) {
        const TParticleExit& exit = BunchExits[k];
        // Serial 0 marks an entry that holds no injected particle.
        if (exit.Origin.Serial == 0)
            continue;
        if (exit.FarEnd) {
            beam.FinalKeV.push_back(static_cast<double>(exit.EnergyKeV));
            beam.ReachedAt.push_back(exit.Origin.InjectionTime);
        } else {
            beam.TurnedBackAt.push_back(exit.Origin.InjectionTime);
        }
    }
    for (int32_t k = 0; k < BunchPassageCount; ++k) {
        const TGapPassage& passage = BunchPassages[k];
        if (passage.Origin.Serial != 0)
            beam.Passages.push_back({static_cast<int>(passage.Origin.Gap),
                                     static_cast<double>(passage.PhaseDegrees),
                                     static_cast<double>(passage.EnergyKeV), passage.Backward,
                                     passage.Origin.InjectionTime});
    }
}

std::vector<TBeamPoint> ParticlesInLine() {
    std::vector<TBeamPoint> points;
    for (int32_t i = 1; i <= ParticleCount; ++i) {
        const TParticleSample s = SampleBunchEntry(i);
        if (s.Origin.Serial != 0)
            points.push_back({static_cast<double>(s.X), static_cast<double>(s.EnergyKeV),
                              s.Origin.InjectionPhase, s.Origin.InjectionTime});
    }
    return points;
}

TSpectrum EnergySpectrum(std::span<const double> keV) {
    TSpectrum spectrum;
    if (keV.empty())
        return spectrum;
    std::vector<double> sorted(keV.begin(), keV.end());
    std::sort(sorted.begin(), sorted.end());
    const double low = sorted.front(), high = sorted.back();
    spectrum.Highest = high;
    // Energies that agree to an electronvolt are one: the same injection phase in another packet
    // differs only by the rounding of a longer run time.
    spectrum.Distinct = 1;
    for (size_t k = 1; k < sorted.size(); ++k)
        spectrum.Distinct += std::round(sorted[k] * 1000) != std::round(sorted[k - 1] * 1000);
    const double iqr = Quantile(sorted, 0.75) - Quantile(sorted, 0.25);
    // Example: an IQR of 10 keV and 1000 distinct energies give 2·10/10 = 2 keV. A 40 keV range
    // sets a floor of 0.2, so raw stays 2 and NearestNice keeps 2.
    double raw = 2 * iqr / std::cbrt(static_cast<double>(spectrum.Distinct));
    raw = std::max(raw, (high - low) / 200);
    if (!(raw > 0)) // all alike: one bin of a width that suits their size
        raw = std::max(std::fabs(low) * 1e-3, 1e-3);
    spectrum.Width = NearestNice(raw);
    // Low is the multiple of Width at or below the lowest energy; for example, 93.7 with width 2
    // gives 92. The bin count then reaches the bin that holds high.
    spectrum.Low = std::floor(low / spectrum.Width) * spectrum.Width;
    const size_t bins = static_cast<size_t>(std::floor((high - spectrum.Low) / spectrum.Width)) + 1;
    spectrum.Counts.assign(bins, 0);
    for (double e : sorted) {
        const double at = std::floor((e - spectrum.Low) / spectrum.Width);
        // Clamping keeps a value that floating-point rounding puts just outside the first or last
        // bin inside it.
        ++spectrum.Counts[std::clamp<size_t>(static_cast<size_t>(std::max(at, 0.0)), 0, bins - 1)];
    }
    return spectrum;
}

bool RunBeam(const TRunSettings& settings, const TBunchSettings& bunch, const TFrames& frames,
             TBeam& beam, const std::function<void(const TBunchRow&)>& row) {
    beam = TBeam{};
    TBunchSettings observed = bunch;
    // Exits and passages are collected after every step, including the run-out steps after the
    // last row.
    observed.EachStep = [&] { CollectExits(beam); };
    observed.KeepGoing = [&] {
        const TParticleOrigin oldest = SampleBunchEntry(1).Origin;
        // The run-out limit is ten times the time needed to travel BunchRunEnd at the injection
        // speed, measured in RunTime after CountedUntil.
        const double longest = 10 * static_cast<double>(BunchRunEnd) / InjectionSpeed;
        // Until the requested step count is reached, CountedUntil is infinite, so the last two
        // tests hold. After that, the run continues while the oldest table entry is a counted
        // particle and the limit is not reached.
        return ParticleCount >= 1 && oldest.Serial != 0 &&
               oldest.InjectionTime <= beam.CountedUntil &&
               BunchTally.RunTime - beam.CountedUntil < longest;
    };
    const bool written = RunBunch(settings, observed, frames, [&](const TBunchRow& r) {
        // The in-line sample is refreshed before each row, so the callback sees the table as this
        // step left it.
        beam.InLine = ParticlesInLine();
        // Reaching the requested step count fixes CountedUntil; every later injection is left out
        // of the figures.
        if (r.Step == bunch.Steps) {
            beam.CountedUntil = BunchTally.RunTime;
            beam.CountedSteps = r.Step;
        }
        if (row)
            row(r);
    });
    beam.InLine = ParticlesInLine();
    // Steps counts every step made, run-out included; PhaseSpaceAt subtracts CountedSteps from it.
    beam.Steps = BunchTally.Steps;
    return written;
}

uint32_t PositionSeed(uint32_t seed, int position) {
    // SplitMix64's finaliser over both: neighbouring positions get unrelated seeds.
    uint64_t z = (static_cast<uint64_t>(seed) << 32 | static_cast<uint32_t>(position)) +
                 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The seed is the upper 32 bits of the mixed value. A negative position enters as its 32-bit
    // two's-complement pattern.
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

bool RunBeamScan(const TRunSettings& settings, const TScan& scan, int64_t steps, uint32_t seed,
                 double windowFraction, const std::function<void(const TBeamScanRow&)>& row) {
    const std::vector<int> positions = Positions(scan.From, scan.To, scan.Step);
    const auto run = [&](size_t i) {
        TRunSettings at = settings;
        // SettingOf yields the field of the scanned setting, which is overwritten with this
        // position.
        SettingOf(at, scan.Over) = positions[i];
        // Progress output is switched off inside each worker; RunInOrder receives the caller's
        // progress mode instead.
        at.Progress = TProgressMode::None;
        TBunchSettings bunch;
        bunch.Steps = steps;
        bunch.Seed = PositionSeed(seed, positions[i]);
        // ReferenceParticle replaces voltage and frequency by the preset, so in scans over those
        // two settings every position gets the same design energy; only a scan over speed changes
        // it.
        const TEnergyWindow window{ReferenceParticle(at).FinalKeV, windowFraction};
        TBeam beam;
        // No frames are drawn; only the statistics leave the worker, as Encode's single text line.
        RunBeam(at, bunch, TFrames{}, beam, nullptr);
        return Encode(BeamStats(beam, window));
    };
    return RunInOrder(
        positions.size(), scan.Jobs, settings.Progress, run,
        [&](size_t i, const std::string& line) {
            // Each worker's line is decoded back into statistics and paired with its position.
            row(TBeamScanRow{positions[i], Decode(line)});
        },
        [&](size_t i) {
            // This builds a label of the form name=position for position i.
            return std::string(SettingName(scan.Over)) + "=" + std::to_string(positions[i]);
        });
}

} // namespace velantor::material
