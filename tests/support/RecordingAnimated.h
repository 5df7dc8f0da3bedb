#pragma once

#include <vector>

#include "engine/core/Animated.h"
#include "engine/core/Object.h"

namespace kq::test {

// An animated task that records the rates it receives and how often it was finished.
class RecordingAnimated : public core::Object, public core::Animated {
public:
    void animate(float rate) override { rates.push_back(rate); }
    void finish() override {
        ++finishes;
        ratesAtFinish = rates.size();
    }

    std::vector<float> rates;
    int finishes = 0;
    // How many rates had arrived when finish() came.
    std::size_t ratesAtFinish = 0;
};

}  // namespace kq::test
