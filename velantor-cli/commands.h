// The three commands of velantor-cli: the material's runs and scans, written in the output forms.
#pragma once

#include "options.h"

namespace velantor::cli {

/// Runs one parsed command, writing its output to stdout; returns the exit status.
int RunCommand(const TOptions& options);

} // namespace velantor::cli
