#include "shell/stop_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t stopFlag = 0;

// Async-signal-safe: one store to a sig_atomic_t and nothing else.
void requestStop(int) { stopFlag = 1; }

}  // namespace

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: a read or a wait of the library's that the signal interrupts goes on.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
}

bool stopRequested() { return stopFlag != 0; }

void clearStopRequest() { stopFlag = 0; }
