// The numbers of a worksheet, every one from the model: the single run at the setting, the
// resonance scan around the resonance, the gap crossings of a run 5 % above it, the tube lengths
// and the presets; beside them the values of the textbook formulas.
#pragma once

#include "plots.h"
#include "scan.h"
#include "settings.h"

#include "model/extended.h"
#include "model/single_run.h"

#include <string>
#include <vector>

namespace velantor::material {

/// The speed at which the sheet's physics runs: its time step is so short that the step's error
/// lies below the digits the sheet states (a coarser one makes the final speed jitter by a few
/// hundredths from one frequency to the next).
inline constexpr int kPhysicsSpeed = 1;

/// One of the two species a sheet does not use, for the task on the heavier or lighter nuclei.
struct TOtherSpecies {
    Species Which = Species::Proton;
    std::string FormulaMHz; ///< the frequency it needs at the sheet's voltage
    /// The position nearest to that frequency: at 100 kV the one its preset sets.
    int Position = 0;
};

/// The values of the textbook formulas, computed beside the runs and never instead of them.
/// The texts use the decimal separator of the model's texts (the worksheet's comma); speeds in
/// 10^6 m/s, lengths in mm to the micrometre, energies in keV.
struct TSheetFormulas {
    std::string InjectionSpeed;      ///< v1 = sqrt(2 q U / m), the model's entry speed
    std::string FormulaSpeed[11];    ///< v_k = sqrt(k) v1, entries 1..10
    std::string FormulaLength[11];   ///< L_k = v_k / (2 f)
    std::string TubeLength[11];      ///< the model's tubes as built
    std::string FormulaEnergyKeV;    ///< 10 x q U: the pre-acceleration and nine gaps at the crest
    std::string Beta;                ///< v10 / c
    std::string RelativisticPercent; ///< the kinetic energy's relativistic correction, 3/4 beta^2
    /// v10 from E = 10 q U by relativity, and what relativity adds to the kinetic energy of a
    /// particle at the formula's v10 (keV): both against the Newtonian values the sheet uses.
    std::string RelativisticSpeed, RelativisticKeV;
    std::string LengthDeviation; ///< percent by which the formula's L_k lie above the built
    /// The most the gaps can give: q U for the pre-acceleration and each gap's factor times q U,
    /// with the factors to the three decimals the sheet states, rounded half up as by hand.
    std::string LimitEnergyKeV;
    std::string LimitFactor;      ///< that limit over q U, "10,011"
    std::string TotalLength;      ///< mm: the sum of L_1 .. L_10 by the formula
    std::string BuiltTotalLength; ///< mm: the sum of the tubes as built
    std::string EntryDrift;       ///< mm from the start of a run to tube 1
    std::string ExitDrift;        ///< mm from the centre of gap 9 to the end of a run
    /// Microseconds from the start to the end: the two drifts at v1 and v10 and nine half
    /// periods between the entrance of tube 1 and the centre of gap 9.
    std::string FormulaFlightTime;
    std::string FormulaFrequency; ///< MHz: 20 MHz sqrt(U / 100 kV) sqrt(m_p / m)
    int ResonanceFrequency = 0;   ///< that frequency as a position
    TOtherSpecies Others[2];      ///< the other two species, lighter first
};

/// What one single run at the sheet's setting did, from its tally: the words of the answers
/// follow it, not the setting.
struct TRunOutcome {
    int Speed = 0;
    bool Reached = false;       ///< passed the end; otherwise it left through the entrance
    std::string FinalSpeed;     ///< "Endgeschwindigkeit"; empty if the particle did not pass
    std::string FlightTime;     ///< "Beschleunigungszeit", microseconds: until it left the line
    std::string FinalEnergyKeV; ///< kinetic energy from the final speed; empty without one
    double EnergyRatio = 0;     ///< that energy over 10 q U; 0 without one
    double FinalKeV = 0;        ///< that energy as a number; 0 without one
    /// The gaps whose crossing lost energy, on the way in: up to where the particle turned.
    std::vector<int> BrakingGaps;
};

struct TSheetNumbers : TSheetFormulas {
    TRunSettings Setting;

    TRunOutcome Fine;   ///< the single run at the setting at kPhysicsSpeed
    TRunOutcome Window; ///< the same as the window shows it, at the setting's own speed

    TScan Scan;   ///< the resonance scan around the resonance, at the setting's speed
    TCurve Curve; ///< its runs, the preset line at the resonance for the setting's voltage
    /// The highest final speed of a fine scan at kPhysicsSpeed around the curve's peak; 0: none.
    int BestFrequency = 0;
    std::string BestFinalSpeed;

    int OffFrequency = 0; ///< 5 % above the resonance, as a position
    /// The crossings of the run there at kPhysicsSpeed, each with the phase at which the
    /// particle passed the gap's centre (NaN when it turned back before it).
    std::vector<TGapCrossing> OffCrossings;
    int FirstLossIndex = -1; ///< into OffCrossings: the first crossing that lost energy, or -1
};

/// 20 MHz sqrt(U / 100 kV) sqrt(m_p / m): the frequency at which the tubes, built for protons at
/// 100 kV and 20 MHz, are in resonance for the species at `voltage` kV.
Extended ResonanceMHz(Species species, int voltage);

/// ResonanceMHz as the nearest frequency position (10 kHz).
int ResonancePosition(Species species, int voltage);

/// The formulas' values for the setting.
TSheetFormulas SheetFormulas(const TRunSettings& setting);

/// Runs the sheet's single runs and its scans (on worker processes, so before any GUI
/// application exists); false, with a line on stderr, when a worker of a scan failed.
bool ComputeSheetNumbers(const TRunSettings& setting, TSheetNumbers& numbers);

/// The scan's range: 85 % to 115 % of the frequency in steps of one position, within the
/// scroll bar's 500 to 4000.
TScan SheetScan(int frequency);

/// The frequency 5 % above the given one, as a position within the scroll bar's range.
int OffResonanceFrequency(int frequency);

/// The text of a value rounded like the window's texts, with their decimal separator.
std::string SheetNumber(Extended value, int decimals, int precision);

} // namespace velantor::material
