#include "apps/render/interruption.h"

#include <atomic>
#include <csignal>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Lock-free, so the handler may store into it.
std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free);

#ifdef _WIN32
// Runs on a thread of its own that the console starts.
BOOL WINAPI onConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    int expected = 0;
    // A second Ctrl-C is left to the default handler, which ends the program.
    return requested.compare_exchange_strong(expected, SIGINT, std::memory_order_relaxed) ? TRUE
                                                                                          : FALSE;
}
#else
void onSignal(int signal) {
    // SA_RESETHAND has put the default action back for the next one.
    requested.store(signal, std::memory_order_relaxed);
}
#endif

}  // namespace

void watchForInterruption() {
    static std::once_flag installed;
    std::call_once(installed, [] {
#ifdef _WIN32
        SetConsoleCtrlHandler(onConsoleControl, TRUE);
#else
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = (int)(SA_RESETHAND | SA_RESTART);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
#endif
    });
}

int interruptionSignal() {
    return requested.load(std::memory_order_relaxed);
}

int interruptedExitStatus() {
    return 128 + interruptionSignal();
}

const char* interruptionName() {
    return interruptionSignal() == SIGTERM ? "SIGTERM" : "SIGINT";
}
