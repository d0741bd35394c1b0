// The command line of velantor-cli: the three commands, their options, and the usage text.
#pragma once

#include "model/species.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velantor::cli {

enum class TCommand { Help, Single, Scan, Bunch };

/// The setting a scan varies.
enum class TSetting { Frequency, Voltage, Speed };

/// Every setting any command takes; the defaults are the window's start values.
struct TOptions {
    TCommand Command = TCommand::Help;
    Species SpeciesChoice = Species::Proton;
    int Voltage = 100;    ///< ScrollBar1, kV shown
    int Frequency = 2000; ///< ScrollBar3, 10 kHz shown
    int Speed = 120;      ///< ScrollBar2
    bool Csv = false;
    bool Gaps = false;
    /// Steps after which a single run is stopped. Speed 1 has the shortest step: the longest
    /// run measured there, triton at 10 kV and 20.00 MHz, ends after 31 879 142 steps, and the
    /// longest acceleration time seen at any speed, 35.9 microseconds, would take 144 million.
    /// A billion leaves a margin of seven times that, and still stops a run that cannot end (a
    /// particle at rest between two gaps) within minutes.
    int64_t MaxSteps = 1'000'000'000;
    TSetting Over = TSetting::Frequency; ///< scan: the setting varied from --from to --to
    int From = 0;                        ///< scan: first position of the setting
    int To = 0;                          ///< scan: last position of the setting
    int Step = 1;                        ///< scan: positions between two runs
    bool Map = false;                    ///< scan: voltage x frequency, --from/--to the frequency
    int VoltageFrom = 10;                ///< scan --map: first voltage position
    int VoltageTo = 200;                 ///< scan --map: last voltage position
    int VoltageStep = 10;                ///< scan --map: voltage positions between two rows
    int Jobs = 0;                        ///< scan: worker processes, 0 for one per core
    std::string PlotFile;                ///< scan, single --gaps: the picture, .png or .svg
    int64_t Steps = 0;                   ///< bunch: steps to run
    int64_t Every = 0;                   ///< bunch: steps between two rows and frames, 0 for Steps;
                                         ///< single: steps between two frames, 0 for the last only
                                         ///< (with --gif: about ten seconds of animation)
    std::string FramesFolder;            ///< single, bunch: where the PNG frames go; empty for none
    std::string GifFile;                 ///< single, bunch: the animation to write; empty for none
    int DelayCs = 4; ///< hundredths of a second from one animation frame to the next
    bool Seeded = false;
    uint32_t Seed = 0;
};

/// The parsed options, or the one-line message that explains what was wrong.
struct TParseResult {
    TOptions Options;
    std::string Error;
};

/// Parses the arguments after the program name; numbers are read without any locale.
TParseResult ParseArguments(const std::vector<std::string>& args);

/// Whether the run draws the display areas, for PNG frames or an animation.
bool DrawsFrames(const TOptions& options);

extern const char* const UsageText;

const char* SpeciesName(Species species);
const char* SettingName(TSetting setting);

} // namespace velantor::cli
