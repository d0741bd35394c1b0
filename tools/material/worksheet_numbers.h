// The numbers of a worksheet, every one from the model: the single run at the setting, the
// resonance scan around its frequency, the gap crossings of a run 5 % above it, the tube lengths
// and the presets; beside them the values of the textbook formulas.
#pragma once

#include "plots.h"
#include "scan.h"
#include "settings.h"

#include "model/single_run.h"

#include <string>
#include <vector>

namespace velantor::material {

struct TSheetNumbers {
    TRunSettings Setting;

    /// The texts below use the decimal separator of the model's texts (the worksheet's comma);
    /// speeds in 10^6 m/s, lengths in mm to the micrometre.
    std::string InjectionSpeed;    ///< v1, the model's entry speed
    std::string FormulaSpeed[11];  ///< v_k = sqrt(k) v1, entries 1..10
    std::string FormulaLength[11]; ///< L_k = v_k / (2 f)
    std::string TubeLength[11];    ///< the model's tubes as built

    std::string FinalSpeed;     ///< "Endgeschwindigkeit" of the single run; empty if it did not end
    std::string FlightTime;     ///< "Beschleunigungszeit", microseconds
    std::string FinalEnergyKeV; ///< kinetic energy from the run's final speed
    std::string FormulaEnergyKeV; ///< 10 x e U: the pre-acceleration and nine gaps at the crest

    TScan Scan;                   ///< the resonance scan around the frequency
    TCurve Curve;                 ///< its runs
    int BestFrequency = 0;        ///< position of the highest final speed of the scan; 0: none
    std::string BestFinalSpeed;   ///< that speed
    std::string FormulaFrequency; ///< MHz: 20 MHz sqrt(U / 100 kV) sqrt(m_p / m)

    int OffFrequency = 0; ///< 5 % above the setting's, as a position
    std::vector<TGapCrossing> OffCrossings;
    int FirstLossIndex = -1; ///< into OffCrossings: the first crossing that lost energy, or -1

    int DeuteronPreset = 0, TritonPreset = 0;   ///< frequency positions at 100 kV
    std::string DeuteronFormula, TritonFormula; ///< MHz they need at the setting's voltage
};

/// Runs the sheet's single runs and its scan (on worker processes, so before any GUI
/// application exists); false, with a line on stderr, when a worker of the scan failed.
/// 20 MHz sqrt(U / 100 kV) sqrt(m_p / m): the frequency at which the tubes, built for protons at
/// 100 kV and 20 MHz, are in resonance for the species at `voltage` kV.
long double ResonanceMHz(Species species, int voltage);

bool ComputeSheetNumbers(const TRunSettings& setting, TSheetNumbers& numbers);

/// The scan's range: 85 % to 115 % of the frequency in steps of one position, within the
/// scroll bar's 500 to 4000.
TScan SheetScan(int frequency);

/// The frequency 5 % above the given one, as a position within the scroll bar's range.
int OffResonanceFrequency(int frequency);

/// The text of a value rounded like the window's texts, with their decimal separator.
std::string SheetNumber(long double value, int decimals, int precision);

} // namespace velantor::material
