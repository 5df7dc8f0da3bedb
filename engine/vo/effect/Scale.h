#pragma once

#include "engine/vo/effect/Effect.h"

namespace kq::vo::effect {

// Scales the target uniformly from one factor to another; a dynamic scale eases in
// (forward) or out (backward) quadratically.
class Scale : public Effect {
public:
    Scale(const Target& target, float from, float to);
    Scale(const Target& target, float from, float to, bool isDynamic, bool isForward);

    void animate(float rate) override;

    // Sets the four values; the target stays the one the effect was made with.
    virtual void SetScale(const Target& target, float from, float to, bool isDynamic, bool isForward);

protected:
    bool isDynamic = false;
    bool isForward = true;
    float from = 1.0f;
    float to = 1.0f;
};

}  // namespace kq::vo::effect
