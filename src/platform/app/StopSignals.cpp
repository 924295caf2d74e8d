#include "platform/app/StopSignals.h"

#include <atomic>
#include <csignal>

namespace platform {
namespace {

// Lock-free, so the handler may write it.
std::atomic<int> noted{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onStopSignal(int sig) {
    noted.store(sig, std::memory_order_relaxed);
}

void setAction(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the first signal is handled here, a second one has the default action.
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}

}  // namespace

void StopSignals::install() {
    for (int sig : {SIGTERM, SIGINT}) {
        setAction(sig, onStopSignal, SA_RESETHAND | SA_RESTART);
    }
}

void StopSignals::uninstall() {
    for (int sig : {SIGTERM, SIGINT}) {
        setAction(sig, SIG_DFL, 0);
    }
    noted.store(0, std::memory_order_relaxed);
}

bool StopSignals::requested() {
    return noted.load(std::memory_order_relaxed) != 0;
}

int StopSignals::signal() {
    return noted.load(std::memory_order_relaxed);
}

}  // namespace platform
