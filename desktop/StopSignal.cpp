#include "desktop/StopSignal.h"

#include <csignal>

namespace zx::desktop {
namespace {

volatile std::sig_atomic_t gSignal = 0;

extern "C" void noteSignal(int number) {
    gSignal = number;
}

} // namespace

void StopSignal::install() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes carry on; the loop looks at the flag.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopSignal::requested() {
    return gSignal != 0;
}

int StopSignal::signalNumber() {
    return gSignal;
}

} // namespace zx::desktop
