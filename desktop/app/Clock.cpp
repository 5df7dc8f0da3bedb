/*
 * Gives the program its real time source: milliseconds from the standard steady clock and a plain
 * thread sleep, behind one shared instance. The values serve for measuring spans, not for telling
 * the date.
 */
#include "desktop/app/Clock.h"

#include <chrono>
#include <thread>

namespace kq::desktop::app {

namespace {

class SystemClock final : public Clock {
public:
    int64_t now() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    bool sleep(int64_t ms) override {
        // A zero or negative wait returns at once, so a caller may pass a remainder that has run
        // out.
        if (ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
        return true;
    }
};

}  // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

}  // namespace kq::desktop::app
