#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Animated.h"
#include "engine/core/Object.h"
#include "engine/core/Timed.h"

namespace kq::vo::effect {

// Gives another animated object a springy rate: starting at 0, it overshoots and swings
// round 1 with a shrinking amplitude (n half swings) and ends at exactly 1. Finishing it does
// not finish the wrapped object.
class SpringAnimator : public core::Object, public core::Animated, public core::Timed {
public:
    SpringAnimator(const std::shared_ptr<core::Animated>& src, int32_t n);

    // Also writes the debug line "anm : " + rate + " a=" + angle + " r=" + springy rate.
    void animate(float rate) override;
    bool autokill() const override { return autokill_; }
    void finish() override { finished_ = true; }
    bool finished() const override { return finished_; }
    void setAutokill(bool autokill) override { autokill_ = autokill; }
    virtual void setSource(const std::shared_ptr<core::Animated>& animated) { src = animated; }

protected:
    float angle;
    std::shared_ptr<core::Animated> src;
    bool finished_ = false;
    bool autokill_ = true;
};

}  // namespace kq::vo::effect
