// The handlers may only use what is safe in a signal handler: fixed tables written with the
// signals held, kill, waitpid, unlink, rmdir and raise.
#include "interruption.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace velantor::material {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct TPathSlot {
    volatile sig_atomic_t Used = 0;
    bool Folder = false;
    char Path[PATH_MAX] = {};
};

// A temporary file being written and the runtime folder: a few slots are plenty.
TPathSlot PathSlots[4];

constexpr int kMaxWorkers = 1024; // the runner's limit of --jobs
pid_t Workers[kMaxWorkers];
volatile sig_atomic_t WorkerCount = 0;

void OnSignal(int signal) {
    for (int k = 0; k < WorkerCount; ++k)
        kill(Workers[k], SIGKILL);
    for (int k = 0; k < WorkerCount; ++k)
        waitpid(Workers[k], nullptr, 0);
    for (const TPathSlot& slot : PathSlots)
        if (slot.Used)
            slot.Folder ? rmdir(slot.Path) : unlink(slot.Path);
    raise(signal); // the default again (SA_RESETHAND): it ends the process once this returns
}

sigset_t HandledSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals)
        sigaddset(&set, s);
    return set;
}

} // namespace

void CleanUpOnSignals() {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESETHAND;
    action.sa_mask = HandledSignals(); // a second signal waits until the first has cleaned up
    for (int s : kSignals)
        sigaction(s, &action, nullptr);
}

TSignalsHeld::TSignalsHeld() {
    const sigset_t set = HandledSignals();
    sigprocmask(SIG_BLOCK, &set, &Before);
}

TSignalsHeld::~TSignalsHeld() {
    sigprocmask(SIG_SETMASK, &Before, nullptr);
}

TRemovedOnSignal::TRemovedOnSignal(const std::string& path, bool folder) {
    if (path.size() >= PATH_MAX)
        return;
    const TSignalsHeld held;
    for (int k = 0; k < static_cast<int>(std::size(PathSlots)); ++k)
        if (!PathSlots[k].Used) {
            std::memcpy(PathSlots[k].Path, path.c_str(), path.size() + 1);
            PathSlots[k].Folder = folder;
            PathSlots[k].Used = 1;
            Slot = k;
            return;
        }
}

TRemovedOnSignal::~TRemovedOnSignal() {
    if (Slot >= 0)
        PathSlots[Slot].Used = 0;
}

void KillOnSignal(pid_t worker) {
    const TSignalsHeld held;
    if (WorkerCount < kMaxWorkers) {
        Workers[WorkerCount] = worker;
        WorkerCount = WorkerCount + 1;
    }
}

void ForgetOnSignal(pid_t worker) {
    const TSignalsHeld held;
    for (int k = 0; k < WorkerCount; ++k)
        if (Workers[k] == worker) {
            Workers[k] = Workers[WorkerCount - 1];
            WorkerCount = WorkerCount - 1;
            return;
        }
}

void BecomeWorker(pid_t parent) {
    for (int s : kSignals)
        signal(s, SIG_DFL);
    WorkerCount = 0;
    for (TPathSlot& slot : PathSlots)
        slot.Used = 0;
#ifdef __linux__ // the page's build has workers of the browser's, and no processes
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (getppid() != parent)
        _exit(1);
    const sigset_t set = HandledSignals();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

} // namespace velantor::material
