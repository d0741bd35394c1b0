// Species constants and the conversions of the scroll bar positions into model quantities.
#include "model/species.h"

#include "model/extended_constants.h"

namespace velantor {

Extended Mass = 0;
Extended Charge = 0;
Extended TimeStep = 0;
int32_t StepsPerInjection = 0;
double Frequency = 0;
double InjectionSpeed = 0;

namespace {

struct TSpeciesConstants {
    Extended Mass;
    Extended Charge;
};

constexpr TSpeciesConstants kSpecies[] = {
    {kProtonMass, kElementaryCharge},
    {kDeuteronMass, kElementaryCharge},
    {kTritonMass, kElementaryCharge},
};

} // namespace

void SelectSpecies(Species species) {
    const TSpeciesConstants& c = kSpecies[static_cast<int>(species)];
    Mass = c.Mass;
    Charge = c.Charge;
}

void UpdateTimeStep(int position) {
    TimeStep = position * kTimeStepUnit;
    // The extended quotient hits the exact ties 160/64 and 160/320, which must go to even.
    StepsPerInjection = static_cast<int32_t>(Trunc(Nearbyint(kInjectionInterval / TimeStep)));
}

void UpdateFrequency(int position) {
    Frequency = position * 1000.0;
}

void ComputeInjectionSpeed(int position) {
    // The factor 10 of the amplitude comes last, as in the formula: ((q / m) x 2 x p) x 10.
    InjectionSpeed = static_cast<double>(Sqrt(((Charge / Mass) * 2 * position) * 10));
}

Extended ShownKineticEnergyKeV(Extended vx) {
    const Extended modelElectronVolts = Extended(0.5) * Mass * vx * vx / Charge;
    return modelElectronVolts * 100 / 1000;
}

TPresetPositions OptimalPreset(Species species) {
    // A heavier particle enters more slowly by sqrt(m_p / m); the tubes stay in resonance at a
    // frequency lower by the same factor.
    const Extended ratio = kSpecies[0].Mass / kSpecies[static_cast<int>(species)].Mass;
    return {100, static_cast<int>(Trunc(Nearbyint(2000 * Sqrt(ratio))))};
}

} // namespace velantor
