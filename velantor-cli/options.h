// The command line of velantor-cli: its commands and their options, read with CLI11; what is the
// runner's own (units, positions, names, the checks across options) lives in values.h and here.
#pragma once

#include "material/failure.h"
#include "material/runs.h"
#include "material/scan.h"
#include "material/settings.h"

#include <optional>
#include <string>
#include <vector>

namespace velantor::cli {

enum class TCommand { Single, Scan, Bunch, Worksheet };

using material::TSetting;

/// Every setting any command takes; the defaults are the window's start values.
struct TOptions {
    TCommand Command = TCommand::Single;
    material::TRunSettings Run; ///< species, the three positions, the step limit, progress
    bool Csv = false;
    bool Gaps = false;
    material::TScan Scan;
    std::string PlotFile;           ///< scan, single --gaps: the picture, .png or .svg
    material::TBunchSettings Bunch; ///< its Every also spaces the bunch run's frames
    material::TFrames Frames;       ///< single, bunch; Every only for single
    char CsvSeparator = ',';        ///< between the fields of a CSV row
    std::string WorksheetFile;      ///< worksheet: the .pdf or .odt to write
    int Groups = 0;                 ///< worksheet: task pages for that many groups; 0 for one sheet
    bool Stats = false;             ///< bunch: the beam's figures instead of the tally table
    std::string SpectrumFile;       ///< bunch: the energy spectrum, .png or .svg
    std::string PhaseSpaceFile;     ///< bunch: the phase space, .png, .svg or .gif
    int AtGap = 9;                  ///< bunch: the gap whose passages the phase space shows
    int PhaseSpaceDelayCs = 100;    ///< bunch: per gap of the phase space's animation
    std::string EnergyAlongFile;    ///< bunch: energy along the line, .png, .svg or .gif
    int WindowPercent = 2;          ///< bunch, scan --bunch: the energy window, ± % of design
    bool BeamScan = false;          ///< scan: a bunch run of Bunch.Steps steps per position
};

/// The parsed options; or the text to print for help and --version (exit 0); or the one-line
/// message that explains what was wrong (exit 2), without the program's name.
struct TParseResult {
    TOptions Options; ///< with an error, what was read up to it
    std::string Output;
    std::string Error;
    std::optional<material::TFailure> Failure; ///< a file option's target refused: why
};

/// Parses the arguments after the program name. Numbers are read without the locale; the
/// messages show megahertz with the locale's separator, so DecimalSeparator is set before.
TParseResult ParseArguments(const std::vector<std::string>& args);

} // namespace velantor::cli
