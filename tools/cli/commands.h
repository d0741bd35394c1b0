// The three commands of velantor-cli, run on the model with the hook table filled by the runner.
#pragma once

#include "options.h"

#include <cstdint>
#include <string>

namespace velantor::cli {

/// What the window's fields and the run's tally show after one single run.
struct TSingleResult {
    std::string FinalSpeed; ///< blank when the particle did not pass the end
    std::string FlightTime;
    int64_t Steps;
    const char* Outcome; ///< "end", "backwards" or "stopped"
};

/// One single run with the species, voltage, frequency, speed and step limit of `settings`.
TSingleResult RunSingleAt(const TOptions& settings);

/// Runs one parsed command, writing its output to stdout; returns the exit status.
int RunCommand(const TOptions& options);

} // namespace velantor::cli
