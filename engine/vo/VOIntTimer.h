#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Animated.h"
#include "engine/core/Timed.h"
#include "engine/vo/VOInt.h"

namespace kq::vo {

// An integer that counts from `min` to `max` as an animation drives it (rate 0..1). Its
// task list drops it once it is finished and autokill is set.
class VOIntTimer : public VOInt, public core::Animated, public core::Timed {
public:
    VOIntTimer();
    VOIntTimer(int32_t px, int32_t py, int32_t pz);
    ~VOIntTimer() override = default;

    // Shows min + (max - min) * rate, in single precision, truncated toward zero.
    void animate(float rate) override;
    // Only marks the timer finished.
    void finish() override { finished_ = true; }
    bool finished() const override { return finished_; }
    bool autokill() const override { return autokill_; }
    void setAutokill(bool autokill) override { autokill_ = autokill; }
    // Each stores the value truncated to an int.
    virtual void setMinValue(float value);
    virtual void setMaxValue(float value);
    virtual void setRange(float min, float max);
    // The integer's attributes, then min, max and autokill.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    int32_t getMinValue() const { return minT; }
    int32_t getMaxValue() const { return maxT; }

protected:
    int32_t minT = 0;
    int32_t maxT = 0;
    bool finished_ = false;
    bool autokill_ = true;
};

using VOIntTimerPtr = std::shared_ptr<VOIntTimer>;

}  // namespace kq::vo
