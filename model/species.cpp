// Species constants and the conversions of the scroll bar positions into model quantities.
#include "model/species.h"

#include <cmath>

namespace velantor {

long double Mass = 0;
long double Charge = 0;
long double TimeStep = 0;
int32_t StepsPerInjection = 0;
double Frequency = 0;
double InjectionSpeed = 0;

namespace {

struct TSpeciesConstants {
    long double Mass;
    long double Charge;
};

constexpr TSpeciesConstants kSpecies[] = {
    {1.67262158e-27L, 1.6021764e-19L}, // Proton
    {3.34358348e-27L, 1.6021764e-19L}, // Deuteron
    {5.0073563e-27L, 1.6021764e-19L},  // Triton
};

} // namespace

void SelectSpecies(Species species) {
    const TSpeciesConstants& c = kSpecies[static_cast<int>(species)];
    Mass = c.Mass;
    Charge = c.Charge;
}

void UpdateTimeStep(int position) {
    TimeStep = position * 2.5e-12L;
    // The extended quotient hits the exact ties 160/64 and 160/320, which must go to even.
    StepsPerInjection = static_cast<int32_t>(std::nearbyint(4e-10L / TimeStep));
}

void UpdateFrequency(int position) {
    Frequency = position * 1000.0;
}

void ComputeInjectionSpeed(int position) {
    // The factor 10 of the amplitude comes last, as in the formula: ((q / m) x 2 x p) x 10.
    InjectionSpeed = static_cast<double>(std::sqrt(((Charge / Mass) * 2.0L * position) * 10.0L));
}

long double ShownKineticEnergyKeV(long double vx) {
    const long double modelElectronVolts = 0.5L * Mass * vx * vx / Charge;
    return modelElectronVolts * 100.0L / 1000.0L;
}

TPresetPositions OptimalPreset(Species species) {
    // A heavier particle enters more slowly by sqrt(m_p / m); the tubes stay in resonance at a
    // frequency lower by the same factor.
    const long double ratio = kSpecies[0].Mass / kSpecies[static_cast<int>(species)].Mass;
    return {100, static_cast<int>(std::nearbyint(2000.0L * std::sqrt(ratio)))};
}

} // namespace velantor
