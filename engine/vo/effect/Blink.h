#pragma once

#include <cstdint>

#include "engine/vo/effect/Effect.h"

namespace kq::vo::effect {

// Blinks the target: count + 1 alpha ramps that alternate away from the start value and
// back. At rate 1 the alpha is the start value for an odd count, the other one for an even.
class Blink : public Effect {
public:
    // Blink(target, 1).
    explicit Blink(const Target& target);
    // Blink(target, count, false).
    Blink(const Target& target, int32_t count);
    // hidden false: from the current alpha towards 0; hidden true: from 0 towards the current
    // alpha.
    Blink(const Target& target, int32_t count, bool hidden);

    void animate(float rate) override;

protected:
    float srcAlpha;
    float dstAlpha;
    int32_t count;
};

}  // namespace kq::vo::effect
