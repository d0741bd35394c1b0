// Species, the user's settings as model quantities, and the scaling between the model and the
// real machine: the model runs at 1/100 of the voltage and 1/10 of the frequency the user sets,
// so model speeds are 1/10 and model times 10 times the real ones.
#pragma once

#include "model/extended.h"

#include <cstdint>

namespace velantor {

enum class Species { Proton, Deuteron, Triton };

extern Extended Mass;   ///< kg, of the selected species
extern Extended Charge; ///< C, the same for all three species

extern Extended TimeStep;         ///< model seconds per step, from the speed scroll bar
extern int32_t StepsPerInjection; ///< steps of 4e-10 s, rounded half to even
extern double Frequency;          ///< model Hz, 1000 x frequency position
extern double InjectionSpeed;     ///< model m/s at the entrance, rounded to double

/// Sets Mass and Charge; nothing else changes.
void SelectSpecies(Species species);

/// Speed position 1..400: TimeStep = 2.5e-12 s x position, StepsPerInjection = 4e-10 / TimeStep.
void UpdateTimeStep(int position);

/// Frequency position 500..4000: Frequency = 1000 Hz x position.
void UpdateFrequency(int position);

/// Voltage position 10..200: the model's voltage amplitude in V, 10 x position; never stored, so
/// every use sees the position of that moment.
inline Extended UAmplitude(int position) {
    return Extended(10) * position;
}

/// InjectionSpeed = sqrt(((Charge / Mass) x 2 x position) x 10), the speed one pass through the
/// peak voltage gives.
void ComputeInjectionSpeed(int position);

/// The kinetic energy of a particle of the selected species at model speed vx, in keV of the real
/// machine: the model runs at a hundredth of the voltage, so its energies are a hundredth.
Extended ShownKineticEnergyKeV(Extended vx);

struct TPresetPositions {
    int Voltage;
    int Frequency;
};

/// The voltage and frequency positions at which the fixed tube lengths are in resonance for the
/// species at 100 kV.
TPresetPositions OptimalPreset(Species species);

} // namespace velantor
