// Start-up: a main-thread stack deep enough for the runs a user nests by pressing a start again
// and again during a run.
#pragma once

namespace velantor {

/// Soft stack limit the program asks for: 1 GiB holds several hundred thousand nested runs.
inline constexpr unsigned long long kMainStackBytes = 1ull << 30;

/// Set in the environment of the re-executed program: the soft limit it was started with, bytes.
inline constexpr const char* kStackMarker = "VELANTOR_STARTUP_STACK_LIMIT";

/// Called first in main, before any thread exists. When the soft RLIMIT_STACK is below
/// kMainStackBytes and the hard limit allows more, raises it and executes the program's own file
/// again, by its real path so that the process keeps its name, with the same argv (the main
/// thread's stack can grow only up to the limit in force at exec);
/// an environment marker makes sure this happens once. In the re-executed program, threads keep
/// the stack size they would have had under the original limit. Returns unless it re-executed.
void RaiseStackLimit(char** argv);

} // namespace velantor
