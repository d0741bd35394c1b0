// Every run here is the window's single run through the material's runs and scans; the
// formulas' values are computed beside the runs, never instead of them.
#include "worksheet_numbers.h"

#include "runs.h"

#include "model/line.h"
#include "model/species.h"
#include "model/texts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velantor::material {

namespace {

// Selecting the species changes the model's shared state, so any caller that needs a particular
// species afterwards has to select it again.
long double SpeciesMass(Species species) {
    SelectSpecies(species);
    return Mass;
}

} // namespace

// With voltage 100 and protons both roots are 1, giving 20 MHz. Which of the two species stays
// selected depends on the order the operands are evaluated, so callers restore their own selection
// afterwards.
long double ResonanceMHz(Species species, int voltage) {
    return 20.0L * std::sqrt(voltage / 100.0L) *
           std::sqrt(SpeciesMass(Species::Proton) / SpeciesMass(species));
}

std::string SheetNumber(long double value, int decimals, int precision) {
    return std::string(FixedText(value, decimals, precision));
}

TScan SheetScan(int frequency) {
    TScan scan;
    // Percentages are rounded to the nearest position. For example, 2000 gives (170000 + 50) / 100
    // = 1700 here and 2300 for To. Both ends are clamped to the range 500 to 4000.
    scan.From = std::max(500, (frequency * 85 + 50) / 100);
    scan.To = std::min(4000, (frequency * 115 + 50) / 100);
    return scan;
}

int OffResonanceFrequency(int frequency) {
    // For example, 1000 gives (105000 + 50) / 100 = 1050, capped at 4000.
    return std::min(4000, (frequency * 105 + 50) / 100);
}

bool ComputeSheetNumbers(const TRunSettings& setting, TSheetNumbers& n) {
    n = TSheetNumbers{};
    n.Setting = setting;

    const TSingleResult single = RunSingleAt(setting);
    n.FinalSpeed = single.FinalSpeed;
    n.FlightTime = single.FlightTime;
    // The setting's species is selected again before the kinetic energy and injection speed are
    // derived from the model's shared state.
    SelectSpecies(setting.SpeciesChoice);
    if (!single.FinalSpeed.empty()) // a particle that turned back has no final energy
        n.FinalEnergyKeV = SheetNumber(ShownKineticEnergyKeV(single.VX), 1, 6);
    n.FormulaEnergyKeV = SheetNumber(10.0L * setting.Voltage, 1, 6);

    // These two calls set the shared InjectionSpeed and Frequency that the loop below reads, so
    // they must come first.
    ComputeInjectionSpeed(setting.Voltage);
    n.InjectionSpeed = std::string(FinalSpeedText(InjectionSpeed));
    UpdateFrequency(setting.Frequency);
    for (int k = 1; k <= 10; ++k) {
        const long double vk = std::sqrt(static_cast<long double>(k)) * InjectionSpeed;
        n.FormulaSpeed[k] = std::string(FinalSpeedText(vk));
        n.FormulaLength[k] = SheetNumber(1000.0L * vk / (2.0L * Frequency), 3, 8);
        n.TubeLength[k] = SheetNumber(1000.0L * velantor::TubeLength[k], 3, 8);
    }

    // The best frequency is the scan's highest shown speed, as a reader of its table finds it.
    n.Scan = SheetScan(setting.Frequency);
    // Each scan callback appends its shown text here. The list is indexed in parallel with
    // Curve.Points, one entry per point in the same order.
    std::vector<std::string> shown;
    if (!RunCurveScan(
            setting, n.Scan, [&](int, const TScanResult& r) { shown.push_back(r.FinalSpeed); },
            n.Curve))
        return false;
    // Because the comparison is strict, the first of equal maxima wins. If no point has a speed,
    // BestFrequency stays 0 and BestFinalSpeed stays empty.
    double best = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n.Curve.Points.size(); ++i)
        if (n.Curve.Points[i].FinalSpeed > best) { // NaN, a run without a speed, never is
            best = n.Curve.Points[i].FinalSpeed;
            n.BestFrequency = n.Curve.Points[i].Position;
            n.BestFinalSpeed = shown[i];
        }
    n.FormulaFrequency = SheetNumber(ResonanceMHz(setting.SpeciesChoice, setting.Voltage), 3, 5);

    n.OffFrequency = OffResonanceFrequency(setting.Frequency);
    TRunSettings off = setting;
    off.Frequency = n.OffFrequency;
    n.OffCrossings = RunSingleAt(off).Crossings;
    const auto loss = std::find_if(n.OffCrossings.begin(), n.OffCrossings.end(),
                                   [](const TGapCrossing& c) { return c.GainKeV < 0; });
    n.FirstLossIndex =
        loss == n.OffCrossings.end() ? -1 : static_cast<int>(loss - n.OffCrossings.begin());

    n.DeuteronPreset = OptimalPreset(Species::Deuteron).Frequency;
    n.TritonPreset = OptimalPreset(Species::Triton).Frequency;
    n.DeuteronFormula = SheetNumber(ResonanceMHz(Species::Deuteron, setting.Voltage), 3, 5);
    n.TritonFormula = SheetNumber(ResonanceMHz(Species::Triton, setting.Voltage), 3, 5);
    // The ResonanceMHz calls above leave another species selected, so the setting's species is
    // restored before returning.
    SelectSpecies(setting.SpeciesChoice);
    return true;
}

} // namespace velantor::material
