// The start-up raise of the stack limit, with one re-execution of the program.
#include "app/stack.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace velantor {

namespace {

// Set for the re-executed program: the soft limit the program was started with, in bytes.
constexpr const char* kMarker = "VELANTOR_STARTUP_STACK_LIMIT";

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

} // namespace

void RaiseStackLimit(char** argv) {
    if (const char* original = std::getenv(kMarker)) {
        KeepThreadStacks(original);
        unsetenv(kMarker);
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
    setenv(kMarker, std::to_string(limit.rlim_cur).c_str(), 1);
    execv("/proc/self/exe", argv);
    // Not re-executed: go on with the stack there is.
    unsetenv(kMarker);
    setrlimit(RLIMIT_STACK, &limit);
}

} // namespace velantor
