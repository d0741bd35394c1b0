// The handler only writes a byte into a pipe, the one thing a signal handler may safely do; the
// event loop reads it and closes the window outside the handler.
#include "termination.h"

#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace velantor::material_window {

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int Pipe[2] = {-1, -1};

void Handle(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(Pipe[1], &byte, 1);
}

void SetHandlers(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace

TTerminationWatch::TTerminationWatch(QWidget* window) : QObject(window) {
    if (Pipe[0] < 0 && ::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // no pipe, no handler: the signals end the program as before
    connect(new QSocketNotifier(Pipe[0], QSocketNotifier::Read, this), &QSocketNotifier::activated,
            window, [window] {
                char bytes[16];
                while (::read(Pipe[0], bytes, sizeof bytes) > 0) {
                }
                window->close();
            });
    SetHandlers(Handle);
}

TTerminationWatch::~TTerminationWatch() {
    SetHandlers(SIG_DFL);
}

} // namespace velantor::material_window
