// Every run here is the window's single run, driven headless through the hook table; the
// formulas' values are computed beside the runs, never instead of them.
#include "worksheet_numbers.h"

#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/texts.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace velantor::material {

namespace {

// Far above any run that ends (the longest measured takes 32 million steps at speed 1), so only
// a particle that can never leave the line is stopped.
constexpr int64_t kMaxSteps = 1'000'000'000;

TSheetSetting RunSetting;
std::string FinalSpeedField, FlightTimeField;

struct TRun {
    std::string FinalSpeed; ///< empty when the particle did not pass the end
    std::string FlightTime;
    long double VX;
    TOutcome Outcome;
    std::vector<TGapCrossing> Crossings;
};

std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

TRun RunAt(const TSheetSetting& setting, int frequency) {
    RunSetting = setting;
    RunHooks = TRunHooks{};
    RunHooks.ProcessEvents = [] {
        if (SingleTally.Steps >= kMaxSteps)
            StopRequested = true;
    };
    RunHooks.VoltagePosition = [] { return RunSetting.Voltage; };
    RunHooks.SpeedPosition = [] { return RunSetting.Speed; };
    RunHooks.TraceConstant = [] { return false; }; // no trace is drawn, so none is computed
    RunHooks.SetFinalSpeedField = [](std::string_view text) { FinalSpeedField = text; };
    RunHooks.SetFlightTimeField = [](std::string_view text) { FlightTimeField = text; };
    SelectSpecies(setting.SpeciesChoice);
    UpdateFrequency(frequency);
    Paused = false;
    StartSingleParticleRun();
    const int kept = std::min<int>(SingleTally.CrossingCount, kMaxCrossings);
    const std::span crossings(SingleTally.Crossings, static_cast<size_t>(kept));
    return {Trimmed(FinalSpeedField), Trimmed(FlightTimeField), Particles[0].VX,
            SingleTally.Outcome, std::vector<TGapCrossing>(crossings.begin(), crossings.end())};
}

long double SpeciesMass(Species species) {
    SelectSpecies(species);
    return Mass;
}

// 20 MHz sqrt(U / 100 kV) sqrt(m_p / m): the frequency at which the tubes, built for protons at
// 100 kV and 20 MHz, are in resonance.
long double ResonanceMHz(Species species, int voltage) {
    return 20.0L * std::sqrt(voltage / 100.0L) *
           std::sqrt(SpeciesMass(Species::Proton) / SpeciesMass(species));
}

} // namespace

std::string SheetNumber(long double value, int decimals, int precision) {
    return std::string(FixedText(value, decimals, precision));
}

void SheetScanRange(int frequency, int& from, int& to) {
    from = std::max(500, (frequency * 85 + 50) / 100);
    to = std::min(4000, (frequency * 115 + 50) / 100);
}

int OffResonanceFrequency(int frequency) {
    return std::min(4000, (frequency * 105 + 50) / 100);
}

int64_t SheetRunCount(const TSheetSetting& setting) {
    int from = 0, to = 0;
    SheetScanRange(setting.Frequency, from, to);
    return 2 + (to - from) + 1;
}

TSheetNumbers ComputeSheetNumbers(const TSheetSetting& setting,
                                  const std::function<void()>& progress) {
    TSheetNumbers n;
    n.Setting = setting;

    const TRun single = RunAt(setting, setting.Frequency);
    progress();
    n.FinalSpeed = single.FinalSpeed;
    n.FlightTime = single.FlightTime;
    SelectSpecies(setting.SpeciesChoice);
    n.FinalEnergyKeV = SheetNumber(ShownKineticEnergyKeV(single.VX), 1, 6);
    n.FormulaEnergyKeV = SheetNumber(10.0L * setting.Voltage, 1, 6);

    ComputeInjectionSpeed(setting.Voltage);
    n.InjectionSpeed = std::string(FinalSpeedText(InjectionSpeed));
    UpdateFrequency(setting.Frequency);
    for (int k = 1; k <= 10; ++k) {
        const long double vk = std::sqrt(static_cast<long double>(k)) * InjectionSpeed;
        n.FormulaSpeed[k] = std::string(FinalSpeedText(vk));
        n.FormulaLength[k] = SheetNumber(vk / (2.0L * Frequency), 6, 8);
        n.TubeLength[k] = SheetNumber(velantor::TubeLength[k], 6, 8);
    }

    SheetScanRange(setting.Frequency, n.ScanFrom, n.ScanTo);
    long double best = -1;
    for (int f = n.ScanFrom; f <= n.ScanTo; f += n.ScanStep) {
        const TRun run = RunAt(setting, f);
        progress();
        n.Scan.push_back({f, run.FinalSpeed, run.Outcome == TOutcome::Backwards});
        if (run.Outcome == TOutcome::End && run.VX > best) {
            best = run.VX;
            n.BestFrequency = f;
            n.BestFinalSpeed = run.FinalSpeed;
        }
    }
    n.FormulaFrequency = SheetNumber(ResonanceMHz(setting.SpeciesChoice, setting.Voltage), 3, 5);

    n.OffFrequency = OffResonanceFrequency(setting.Frequency);
    n.OffCrossings = RunAt(setting, n.OffFrequency).Crossings;
    progress();
    const auto loss = std::find_if(n.OffCrossings.begin(), n.OffCrossings.end(),
                                   [](const TGapCrossing& c) { return c.GainKeV < 0; });
    n.FirstLossIndex =
        loss == n.OffCrossings.end() ? -1 : static_cast<int>(loss - n.OffCrossings.begin());

    n.DeuteronPreset = OptimalPreset(Species::Deuteron).Frequency;
    n.TritonPreset = OptimalPreset(Species::Triton).Frequency;
    n.DeuteronFormula = SheetNumber(ResonanceMHz(Species::Deuteron, setting.Voltage), 3, 5);
    n.TritonFormula = SheetNumber(ResonanceMHz(Species::Triton, setting.Voltage), 3, 5);
    SelectSpecies(setting.SpeciesChoice);
    return n;
}

} // namespace velantor::material
