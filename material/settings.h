// The settings a piece of classroom material is made with: the window's controls as positions,
// the step limit of a run, and where a run's frames go.
#pragma once

#include "model/species.h"

#include <cstdint>
#include <string>

namespace velantor::material {

/// The setting a scan varies.
enum class TSetting { Frequency, Voltage, Speed };

/// "frequency", "voltage" or "speed", as the CSV headers and the command line name it.
inline const char* SettingName(TSetting setting) {
    static const char* const names[] = {"frequency", "voltage", "speed"};
    return names[static_cast<int>(setting)];
}

/// The position of `setting` in any record with the three positions (TRunSettings, a scan's
/// point).
template <class TPositions> int& SettingOf(TPositions& positions, TSetting setting) {
    switch (setting) {
    case TSetting::Voltage:
        return positions.Voltage;
    case TSetting::Speed:
        return positions.Speed;
    case TSetting::Frequency:
        break;
    }
    return positions.Frequency;
}

/// How long work reports how far it has got on stderr.
enum class TProgressMode {
    Auto,  ///< a line redrawn in place, only when stderr is a terminal
    Lines, ///< "progress DONE TOTAL UNIT" lines for a program that reads them
    None,
};

/// The window's controls and the run's step limit; the defaults are the window's start values.
struct TRunSettings {
    Species SpeciesChoice = Species::Proton;
    int Voltage = 100;    ///< ScrollBar1, kV shown
    int Frequency = 2000; ///< ScrollBar3, 10 kHz shown
    int Speed = 120;      ///< ScrollBar2
    /// Steps after which a single run is stopped. Speed 1 has the shortest step: the longest
    /// run measured there, triton at 10 kV and 20.00 MHz, ends after 31 879 142 steps, and the
    /// longest acceleration time seen at any speed, 35.9 microseconds, would take 144 million.
    /// A billion leaves a margin of seven times that, and still stops a run that cannot end (a
    /// particle at rest between two gaps) within minutes.
    int64_t MaxSteps = 1'000'000'000;
    TProgressMode Progress = TProgressMode::Auto;
};

/// Where the frames of a drawn run go; with neither a folder nor a file the run draws nothing.
struct TFrames {
    std::string Folder;  ///< PNG frames of the two display areas; empty for none
    std::string GifFile; ///< the animation; empty for none
    int DelayCs = 4;     ///< hundredths of a second from one animation frame to the next
    /// Steps between two frames; 0 for the last step only (with an animation: about ten seconds
    /// of it).
    int64_t Every = 0;

    bool Drawn() const { return !Folder.empty() || !GifFile.empty(); }
};

} // namespace velantor::material
