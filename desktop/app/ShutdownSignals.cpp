#include "desktop/app/ShutdownSignals.h"

#include <atomic>
#include <csignal>

namespace kq::desktop::app {

namespace {

// Written by the handler (and tests), read by any thread; lock-free, so the handler may.
std::atomic<int> signalPending{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onShutdownSignal(int signal) {
    int none = 0;
    signalPending.compare_exchange_strong(none, signal);
}

extern "C" void onFileSizeSignal(int) {}

void installHandler(int signal, void (*handler)(int), bool keepIgnored) {
    struct sigaction old{};
    if (keepIgnored && ::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the note is looked at where the program can stop.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void ShutdownSignals::install() {
    installHandler(SIGINT, onShutdownSignal, true);
    installHandler(SIGTERM, onShutdownSignal, false);
    // A closed terminal or a logout: the player's night is saved as on SIGTERM. A hang-up
    // the caller ignores (nohup) stays ignored. SIGQUIT keeps its default (a core dump on
    // purpose).
    installHandler(SIGHUP, onShutdownSignal, true);
    installHandler(SIGXFSZ, onFileSizeSignal, false);
}

int ShutdownSignals::requested() { return signalPending.load(); }

void ShutdownSignals::request(int signal) { onShutdownSignal(signal); }

void ShutdownSignals::clear() { signalPending.store(0); }

const char* ShutdownSignals::name(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

}  // namespace kq::desktop::app
