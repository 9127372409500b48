/*
 * Records SIGINT and SIGTERM in a flag that the program polls.
 */
#include "platform/system/termination_signals.h"

#include <csignal>

namespace platform {
namespace {

// A type that a signal handler may write. Signals arriving before the flag is taken merge into one
// request.
volatile std::sig_atomic_t g_termination_requested = 0;

extern "C" void OnTerminationSignal(int) {
    g_termination_requested = 1;
}

}  // namespace

void CatchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Restartable system calls go on after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool TerminationRequested() {
    return g_termination_requested != 0;
}

bool TakeTerminationRequest() {
    if (g_termination_requested == 0) return false;
    g_termination_requested = 0;
    return true;
}

}  // namespace platform
