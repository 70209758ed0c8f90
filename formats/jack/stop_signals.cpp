/*
 * Turns SIGINT and SIGTERM into one process-wide flag that the main loop polls. Nothing lowers it
 * again, so a request sticks.
 */
#include "formats/jack/stop_signals.h"

#include <signal.h>

#include <atomic>

namespace {

std::atomic<bool> stopFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

void onStopSignal(int) {
    // Relaxed order is enough: the flag publishes no other data.
    stopFlag.store(true, std::memory_order_relaxed);
}

}  // namespace

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait in the main loop returns at once.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopRequested() {
    return stopFlag.load(std::memory_order_relaxed);
}
