// The start-up raise of the stack limit, with one re-execution of the program.
#include "desktop/stack.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace velantor {

namespace {

// glibc sizes new threads by the soft limit read at exec; give them back the original size.
void KeepThreadStacks(const char* original) {
    unsigned long long bytes = 0;
    const char* end = original + std::strlen(original);
    if (std::from_chars(original, end, bytes).ptr != end || bytes == 0)
        return;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    if (pthread_attr_setstacksize(&attributes, bytes) == 0)
        pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

// The file the running program was started from, or empty when it cannot be named.
std::string OwnPath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    path[length] = '\0';
    return access(path, X_OK) == 0 ? std::string(path, size_t(length)) : std::string();
}

} // namespace

void RaiseStackLimit(char** argv) {
    if (const char* original = std::getenv(kStackMarker)) {
        KeepThreadStacks(original);
        unsetenv(kStackMarker);
        return;
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= kMainStackBytes)
        return;
    const rlim_t wanted = limit.rlim_max == RLIM_INFINITY
                              ? rlim_t{kMainStackBytes}
                              : std::min<rlim_t>(kMainStackBytes, limit.rlim_max);
    if (wanted <= limit.rlim_cur)
        return;
    const rlimit raised{wanted, limit.rlim_max};
    if (setrlimit(RLIMIT_STACK, &raised) != 0)
        return;
    setenv(kStackMarker, std::to_string(limit.rlim_cur).c_str(), 1);
    // The kernel names a process after the file it executes: under /proc/self/exe the program
    // would be called "exe" in ps, top and pgrep. Its own path keeps its name; argv[0] may be a
    // bare name found on PATH, so the path comes from the link. A binary deleted since the start
    // has no path any more; its inode is still reachable through the link itself.
    const std::string own = OwnPath();
    if (!own.empty())
        execv(own.c_str(), argv);
    execv("/proc/self/exe", argv);
    // Not re-executed: go on with the stack there is.
    unsetenv(kStackMarker);
    setrlimit(RLIMIT_STACK, &limit);
}

} // namespace velantor
