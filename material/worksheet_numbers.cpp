// Every run here is the window's single run through the material's runs and scans; the
// formulas' values are computed beside the runs, never instead of them.
#include "worksheet_numbers.h"

#include "beam.h"
#include "runs.h"

#include "model/line.h"
#include "model/particles.h"
#include "model/species.h"
#include "model/texts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velantor::material {

namespace {

Extended SpeciesMass(Species species) {
    SelectSpecies(species);
    return Mass;
}

// The highest final speed at kPhysicsSpeed near `around`: every fourth position within 24 of it,
// then every position within 3 of the best of those. The curve is smooth at that speed, so its
// highest run is its maximum to the position.
bool FinePeak(const TRunSettings& setting, int around, TSheetNumbers& n) {
    TRunSettings fine = setting;
    fine.Speed = kPhysicsSpeed;
    fine.Progress = TProgressMode::None;
    int best = around;
    for (const auto& [step, reach] : {std::pair{4, 24}, std::pair{1, 3}}) {
        TScan scan;
        scan.From = std::max(500, best - reach);
        scan.To = std::min(4000, best + reach);
        scan.Step = step;
        std::vector<std::string> shown;
        TCurve curve;
        if (!RunCurveScan(
                fine, scan, [&](int, const TScanResult& r) { shown.push_back(r.FinalSpeed); },
                curve))
            return false;
        double top = -std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < curve.Points.size(); ++i)
            if (curve.Points[i].FinalSpeed > top) { // NaN, a run without a speed, never is
                top = curve.Points[i].FinalSpeed;
                best = n.BestFrequency = curve.Points[i].Position;
                n.BestFinalSpeed = shown[i];
            }
        if (n.BestFrequency == 0)
            return true;
    }
    return true;
}

// The run at the setting with each crossing's phase where the particle passes the gap's centre,
// at the time interpolated between the two steps on either side of it: the model records the
// phase of a crossing's first step, which lies a few degrees before the centre.
std::vector<TGapCrossing> CentreCrossings(const TRunSettings& setting) {
    struct TPassage {
        int Gap;
        double Time;
        Extended Phase;
    };
    std::vector<TPassage> passages;
    Extended lastX = 0; // a single run starts at the beginning of the line at time 0
    double lastTime = 0;
    std::vector<TGapCrossing> crossings =
        RunSingleAt(setting, [&] {
            const Extended x = Particles[0].X;
            const double t = SingleTally.RunTime;
            for (int k = 1; k <= 9; ++k) {
                const Extended g = GapPosition(k);
                if ((lastX < g) == (x < g))
                    continue;
                const double at =
                    lastTime + (t - lastTime) * static_cast<double>((g - lastX) / (x - lastX));
                passages.push_back({k, at, PhaseToCrestDegrees(k, at)});
            }
            lastX = x;
            lastTime = t;
        }).Crossings;
    size_t next = 0;
    for (size_t i = 0; i < crossings.size(); ++i) {
        TGapCrossing& c = crossings[i];
        const double end = i + 1 < crossings.size() ? crossings[i + 1].RunTime
                                                    : std::numeric_limits<double>::infinity();
        while (next < passages.size() && passages[next].Time < c.RunTime)
            ++next;
        if (next < passages.size() && passages[next].Gap == c.Gap && passages[next].Time < end)
            c.PhaseDegrees = passages[next++].Phase;
        else
            c.PhaseDegrees = Extended(std::numeric_limits<double>::quiet_NaN());
    }
    return crossings;
}

TRunOutcome RunOutcome(const TRunSettings& setting) {
    const TSingleResult single = RunSingleAt(setting);
    TRunOutcome o;
    o.Speed = setting.Speed;
    o.Reached = std::string(single.Outcome) == "end";
    o.FinalSpeed = single.FinalSpeed;
    o.FlightTime = single.FlightTime;
    SelectSpecies(setting.SpeciesChoice);
    if (o.Reached) { // a particle that turned back has no final energy
        const Extended energy = ShownKineticEnergyKeV(single.VX);
        o.FinalEnergyKeV = SheetNumber(energy, 1, 6);
        o.FinalKeV = static_cast<double>(energy);
        o.EnergyRatio = static_cast<double>(energy / (10 * setting.Voltage));
    }
    // Up to where it turned: on its way back a particle crosses the gaps again.
    int last = 0;
    for (const TGapCrossing& c : single.Crossings) {
        if (c.Gap <= last)
            break;
        last = c.Gap;
        if (c.GainKeV < 0)
            o.BrakingGaps.push_back(c.Gap);
    }
    return o;
}

} // namespace

Extended ResonanceMHz(Species species, int voltage) {
    return Extended(20) * Sqrt(Extended(voltage) / 100) *
           Sqrt(SpeciesMass(Species::Proton) / SpeciesMass(species));
}

int ResonancePosition(Species species, int voltage) {
    return static_cast<int>(Lrint(100 * ResonanceMHz(species, voltage)));
}

std::string SheetNumber(Extended value, int decimals, int precision) {
    return std::string(FixedText(value, decimals, precision));
}

TScan SheetScan(int frequency) {
    TScan scan;
    scan.From = std::max(500, (frequency * 85 + 50) / 100);
    scan.To = std::min(4000, (frequency * 115 + 50) / 100);
    return scan;
}

int OffResonanceFrequency(int frequency) {
    return std::min(4000, (frequency * 105 + 50) / 100);
}

TSheetFormulas SheetFormulas(const TRunSettings& setting) {
    TSheetFormulas n;
    n.FormulaEnergyKeV = SheetNumber(Extended(10 * setting.Voltage), 1, 6);
    // In thousandths of q U, so that 150 x 10,011 = 1501,65 rounds to 1501,7 as by hand and not
    // by the binary value of the factors.
    const int64_t thousandths = EnergyLimitThousandths(9);
    const int64_t tenths = (thousandths * setting.Voltage + 50) / 100;
    n.LimitEnergyKeV = SheetNumber(Extended(tenths) / 10, 1, 6);
    n.LimitFactor = SheetNumber(Extended(thousandths) / 1000, 3, 5);

    SelectSpecies(setting.SpeciesChoice);
    ComputeInjectionSpeed(setting.Voltage);
    n.InjectionSpeed = std::string(FinalSpeedText(InjectionSpeed));
    UpdateFrequency(setting.Frequency);
    Extended total = 0, built = 0;
    for (int k = 1; k <= 10; ++k) {
        const Extended vk = Sqrt(Extended(k)) * InjectionSpeed;
        n.FormulaSpeed[k] = std::string(FinalSpeedText(vk));
        n.FormulaLength[k] = SheetNumber(1000 * vk / (2 * Frequency), 3, 8);
        n.TubeLength[k] = SheetNumber(1000 * velantor::TubeLength[k], 3, 8);
        total += vk / (2 * Frequency);
        built += velantor::TubeLength[k];
    }
    n.TotalLength = SheetNumber(1000 * total, 1, 6);
    n.BuiltTotalLength = SheetNumber(1000 * built, 1, 6);
    const Extended entry = LineEntrance();
    const Extended exit = SingleRunEnd - GapPosition(9);
    n.EntryDrift = SheetNumber(1000 * entry, 1, 6);
    n.ExitDrift = SheetNumber(1000 * exit, 1, 6);
    const Extended v10 = Sqrt(Extended(10)) * InjectionSpeed;
    const Extended beta = v10 / Extended(29979245.8); // the model's speeds are a tenth of the real
    n.Beta = SheetNumber(beta, 4, 3);
    n.RelativisticPercent = SheetNumber(75 * beta * beta, 2, 2);
    // Real units: the model's speeds are a tenth, its voltage positions kV.
    const Extended c = 299792458;
    const Extended rest = Mass * c * c;
    const Extended energy = 10 * Charge * 1000 * setting.Voltage;
    const Extended gamma = 1 + energy / rest;
    n.RelativisticSpeed = std::string(FinalSpeedText(c * Sqrt(1 - 1 / (gamma * gamma)) / 10));
    const Extended realBeta = 10 * v10 / c;
    n.RelativisticKeV = SheetNumber(
        (rest * (1 / Sqrt(1 - realBeta * realBeta) - 1) - energy) / (Charge * 1000), 1, 4);
    n.LengthDeviation =
        SheetNumber(100 * (InjectionSpeed / (2 * Frequency) / velantor::TubeLength[1] - 1), 1, 4);
    n.FormulaFlightTime = std::string(FlightTimeText(
        static_cast<double>(entry / InjectionSpeed + 9 / (2 * Frequency) + exit / v10)));
    n.FormulaFrequency = SheetNumber(ResonanceMHz(setting.SpeciesChoice, setting.Voltage), 3, 5);
    n.ResonanceFrequency = ResonancePosition(setting.SpeciesChoice, setting.Voltage);

    int other = 0;
    for (Species s : {Species::Proton, Species::Deuteron, Species::Triton})
        if (s != setting.SpeciesChoice)
            n.Others[other++] = {s, SheetNumber(ResonanceMHz(s, setting.Voltage), 3, 5),
                                 setting.Voltage == OptimalPreset(s).Voltage
                                     ? OptimalPreset(s).Frequency
                                     : ResonancePosition(s, setting.Voltage)};
    SelectSpecies(setting.SpeciesChoice);
    return n;
}

bool ComputeSheetNumbers(const TRunSettings& setting, TSheetNumbers& n) {
    n = TSheetNumbers{};
    static_cast<TSheetFormulas&>(n) = SheetFormulas(setting);
    n.Setting = setting;

    TRunSettings physics = setting;
    physics.Speed = kPhysicsSpeed;
    n.Fine = RunOutcome(physics);
    n.Window = RunOutcome(setting);

    // The curve as the window makes it, for its shape; its maximum from the fine scan.
    n.Scan = SheetScan(n.ResonanceFrequency);
    if (!RunCurveScan(
            setting, n.Scan, [](int, const TScanResult&) {}, n.Curve))
        return false;
    n.Curve.Preset = n.ResonanceFrequency;
    n.Curve.PresetVoltage = setting.Voltage;
    int coarse = n.ResonanceFrequency;
    double top = -std::numeric_limits<double>::infinity();
    for (const TCurvePoint& p : n.Curve.Points)
        if (p.FinalSpeed > top) {
            top = p.FinalSpeed;
            coarse = p.Position;
        }
    if (!FinePeak(setting, coarse, n))
        return false;

    n.OffFrequency = OffResonanceFrequency(n.ResonanceFrequency);
    TRunSettings off = physics;
    off.Frequency = n.OffFrequency;
    n.OffCrossings = CentreCrossings(off);
    const auto loss = std::find_if(n.OffCrossings.begin(), n.OffCrossings.end(),
                                   [](const TGapCrossing& c) { return c.GainKeV < 0; });
    n.FirstLossIndex =
        loss == n.OffCrossings.end() ? -1 : static_cast<int>(loss - n.OffCrossings.begin());
    SelectSpecies(setting.SpeciesChoice);
    return true;
}

} // namespace velantor::material
