#include "cli/Interrupt.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

}  // namespace

void InstallInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read that waits for input (a terminal, a pipe) ends
    // with EINTR, and the reader sees the flag. Writers repeat on EINTR.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

bool InterruptRequested() { return interrupted != 0; }
