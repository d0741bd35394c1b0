// The command line of velantor-cli: the three commands, their options, and the usage text.
#pragma once

#include "tools/material/runs.h"
#include "tools/material/scan.h"
#include "tools/material/settings.h"

#include "model/species.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velantor::cli {

enum class TCommand { Help, Single, Scan, Bunch };

using material::TSetting;

/// Every setting any command takes; the defaults are the window's start values.
struct TOptions {
    TCommand Command = TCommand::Help;
    material::TRunSettings Run; ///< species, the three positions, the step limit, progress
    bool Csv = false;
    bool Gaps = false;
    material::TScan Scan;
    std::string PlotFile;           ///< scan, single --gaps: the picture, .png or .svg
    material::TBunchSettings Bunch; ///< its Every also spaces the bunch run's frames
    material::TFrames Frames;       ///< single, bunch; Every only for single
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
