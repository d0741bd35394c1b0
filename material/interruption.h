// What SIGINT, SIGTERM or SIGHUP to the runner must not leave behind: the scan's workers, a
// temporary file half written, the drawing application's runtime folder.
#pragma once

#include <sys/types.h>

#include <signal.h>

#include <string>

namespace velantor::material {

/// Installs the handlers of SIGINT, SIGTERM and SIGHUP: each kills the registered workers, removes
/// the registered paths, then ends the process by the same signal.
void CleanUpOnSignals();

/// Holds those signals back while it lives, so that a path or a worker is registered in the same
/// breath as it is made.
class TSignalsHeld {
public:
    TSignalsHeld();
    ~TSignalsHeld();
    TSignalsHeld(const TSignalsHeld&) = delete;
    TSignalsHeld& operator=(const TSignalsHeld&) = delete;

private:
    sigset_t Before;
};

/// A file, or an empty folder, removed by the handlers while this lives.
class TRemovedOnSignal {
public:
    TRemovedOnSignal(const std::string& path, bool folder);
    ~TRemovedOnSignal();
    TRemovedOnSignal(const TRemovedOnSignal&) = delete;
    TRemovedOnSignal& operator=(const TRemovedOnSignal&) = delete;

private:
    int Slot = -1; ///< -1 when every slot was taken
};

/// A worker process that the handlers kill and reap, until it is forgotten.
void KillOnSignal(pid_t worker);
void ForgetOnSignal(pid_t worker);

/// In a freshly forked worker: the default handlers again, no signal held, and death with the
/// parent, which may have died already.
void BecomeWorker(pid_t parent);

} // namespace velantor::material
