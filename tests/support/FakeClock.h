#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "desktop/app/Clock.h"

namespace kq::test {

// A clock that stands still until told: now() reads the set time, plus `step` per read
// (a frame's work), and sleep advances it. The sleeps asked for are recorded.
class FakeClock : public desktop::app::Clock {
public:
    int64_t now() override { return time.fetch_add(step) ; }
    bool sleep(int64_t ms) override {
        sleeps.push_back(ms);
        time += ms;
        return true;
    }
    std::atomic<int64_t> time{1000};
    int64_t step = 0;
    std::vector<int64_t> sleeps;
};

}  // namespace kq::test
