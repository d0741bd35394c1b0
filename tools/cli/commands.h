// The three commands of velantor-cli, run on the model with the hook table filled by the runner.
#pragma once

#include "options.h"

namespace velantor::cli {

/// The window's start-up work that the runs rely on: proton, tube lengths, frequency, seed.
void InitialiseModel();

/// Runs one parsed command, writing its output to stdout; returns the exit status.
int RunCommand(const TOptions& options);

} // namespace velantor::cli
