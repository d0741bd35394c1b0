// The three commands of velantor-cli, run on the model with the hook table filled by the runner.
#pragma once

#include "options.h"

namespace velantor::cli {

/// Runs one parsed command, writing its output to stdout; returns the exit status.
int RunCommand(const TOptions& options);

} // namespace velantor::cli
