#pragma once

#include <memory>

#include "engine/core/Animated.h"
#include "engine/core/Object.h"
#include "engine/core/Timed.h"

namespace kq::vo::effect {

// Runs another animated object over a part of its range: the rate 0..1 becomes
// from..to for the wrapped object. Finishing it does not finish the wrapped object.
class SubAnimator : public core::Object, public core::Animated, public core::Timed {
public:
    SubAnimator(const std::shared_ptr<core::Animated>& src, float from, float to);

    void animate(float rate) override;
    bool autokill() const override { return autokill_; }
    void finish() override { finished_ = true; }
    bool finished() const override { return finished_; }
    void setAutokill(bool autokill) override { autokill_ = autokill; }
    virtual void setSource(const std::shared_ptr<core::Animated>& animated) { src = animated; }

protected:
    float from;
    std::shared_ptr<core::Animated> src;
    float to;
    bool finished_ = false;
    bool autokill_ = true;
};

}  // namespace kq::vo::effect
