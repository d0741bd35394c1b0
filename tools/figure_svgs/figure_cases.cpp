// The numbers are those the runner printed for the same settings (a deuteron's gaps at 17 MHz,
// a bunch scan of five frequencies, the README's resonance curve), cut to a few points.
#include "figure_cases.h"

#include "material/beam.h"
#include "material/beam_plots.h"
#include "material/plots.h"
#include "material/scan.h"

#include "model/species.h"

#include <cmath>

namespace velantor::tools {

namespace {

using namespace material;

// Fourteen points from 1860 to 2120 in steps of 20, with Preset at 2000 in the middle; the two NAN
// speeds at the ends and the true flag on the first point give the figure points without a value
// to draw.
TFigure Curve() {
    TCurve curve;
    curve.Preset = 2000;
    curve.Points = {{1860, NAN, true},      {1880, 12.4187, false}, {1900, 13.0732, false},
                    {1920, 13.2313, false}, {1940, 13.3369, false}, {1960, 13.5096, false},
                    {1980, 13.6894, false}, {2000, 13.8326, false}, {2020, 13.5248, false},
                    {2040, 11.6365, false}, {2060, 8.5935, false},  {2080, 7.3574, false},
                    {2100, 6.8412, false},  {2120, NAN, false}};
    return CurveFigure(curve);
}

// The 28 final speeds are one per pair of the 4 voltages and 7 frequencies, three of them per row
// of the written table being NAN gaps in the map.
TFigure Map() {
    TMap map;
    map.Voltages = {10, 20, 30, 40};
    map.Frequencies = {1000, 1500, 2000, 2500, 3000, 3500, 4000};
    map.FinalSpeeds = {1.6551, 3.7128, 2.8418, 1.0509, 2.2555, 0.5038, 2.2745,
                       1.6989, 4.1046, 3.3365, NAN,    NAN,    3.0248, 1.5965,
                       6.9727, NAN,    2.7621, 5.4137, 2.8429, 2.3452, 2.8865,
                       7.2699, NAN,    NAN,    3.5484, 7.4431, 3.1045, 5.8558};
    // One preset per species, so the map carries a mark for each of the three.
    for (Species s : {Species::Proton, Species::Deuteron, Species::Triton})
        map.Presets.push_back(OptimalPreset(s));
    return MapFigure(map);
}

// Thirteen crossings that run through gaps 1 to 7 and back down to 1, the order in which they are
// pushed being the order of the run.
TFigure Gaps() {
    TRunSettings settings;
    settings.SpeciesChoice = Species::Deuteron;
    settings.Frequency = 1700;
    const struct {
        int Gap;
        double Phase, Gain;
    } rows[] = {{1, 99.11, -33.247},  {2, -69.28, 52.606},   {3, 96.62, -27.339},
                {4, 6.07, 96.198},    {5, -178.84, -98.486}, {6, -163.27, -85.207},
                {7, 130.29, 1.041},   {6, 155.42, 98.572},   {5, 147.13, 90.401},
                {4, -43.85, -80.375}, {3, 178.42, 99.026},   {2, -102.89, 10.960},
                {1, -78.36, -31.202}};
    std::vector<TGapCrossing> crossings;
    // Only the gap, phase and gain of each crossing carry numbers; the two other fields stay zero.
    for (const auto& r : rows)
        crossings.push_back({r.Gap, 0, r.Phase, 0, r.Gain});
    return GapsFigure(crossings, settings);
}

// Five positions 50 apart around Preset 2000; only the row at 2000 has a share in the window, so
// the curve peaks there.
TFigure Transmission() {
    TTransmissionCurve curve;
    curve.Fixed.Speed = 400;
    curve.Preset = 2000;
    curve.Steps = 2000;
    curve.Step = {400, -0.6};
    const struct {
        int Position;
        double Transmission, InWindow, MeanKeV;
    } rows[] = {{1900, 1.0, 0.0, 893.121},
                {1950, 1.0, 0.0, 947.118},
                {2000, 1.0, 0.8953, 999.971},
                {2050, 1.0, 0.0, 566.356},
                {2100, 0.9795, 0.0, 217.738}};
    for (const auto& r : rows) {
        // Stats starts value-initialised, so every statistic the loop does not set stays at its
        // default.
        TBeamScanRow row{r.Position, {}};
        row.Stats.Transmission = r.Transmission;
        row.Stats.InWindow = r.InWindow;
        row.Stats.MeanKeV = r.MeanKeV;
        curve.Rows.push_back(row);
    }
    return TransmissionFigure(curve);
}

TFigure Spectrum() {
    TSpectrumPlot plot;
    plot.Settings.Speed = 400;
    plot.Steps = 12000;
    plot.RunOutSteps = 3103;
    plot.Spectrum = {990, 2.5, {3, 11, 25, 40, 31, 12, 4}, 24, 1006.8};
    plot.Stats = {126, 126, 0, 0, 1.0, 0.92, 998.4, 3.21, 994.1, 1002.6};
    plot.SingleRunKeV = 999.97;
    plot.Window.DesignKeV = 1000.0;
    plot.Step = {400, -0.6};
    return SpectrumFigure(plot);
}

TFigure PhaseSpace() {
    TPhaseSpace space;
    space.Settings.Speed = 400;
    space.Steps = 12000;
    space.RunOutSteps = 3103;
    space.Gap = 9;
    space.ReferencePhase = -2.09;
    space.ReferenceKeV = 1000.0;
    space.Step = {400, -0.6};
    // Phases run from -40 to 40.5 in steps of 3.5 with energy 1000 - 0.02p² + 0.3p, e.g. 956 at
    // -40 and 1000 at 0, a smooth band around the reference.
    for (int k = 0; k < 24; ++k) {
        const double phase = -40 + 3.5 * k;
        space.Points.push_back({9, phase, 1000 - 0.02 * phase * phase + 0.3 * phase, false, 0});
    }
    // One point set apart from the band, flagged true, at phase 75 and 620 keV.
    space.Points.push_back({9, 75, 620, true, 0});
    return PhaseSpaceFigure(space);
}

TFigure EnergyAlong() {
    TRunSettings settings;
    settings.Speed = 400;
    TEnergyAlongFrame frame{12000, {}};
    for (int k = 0; k < 30; ++k)
        frame.Points.push_back({0.08 * k, 100 + 30.0 * k, -40 + 2.7 * k, 0});
    return EnergyAlongFigure(settings, {400, -0.6}, frame);
}

} // namespace

// Each name becomes the SVG's file name in main, which writes the figures in this order.
std::vector<TFigureCase> FigureCases() {
    return {{"resonance-curve", Curve},       {"map-coarse", Map},    {"gaps-deuteron-17mhz", Gaps},
            {"transmission-5", Transmission}, {"spectrum", Spectrum}, {"phase-space", PhaseSpace},
            {"energy-along", EnergyAlong}};
}

} // namespace velantor::tools
