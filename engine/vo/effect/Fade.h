#pragma once

#include "engine/vo/effect/Effect.h"

namespace kq::vo::effect {

// Fades the target's alpha linearly from one value to another.
class Fade : public Effect {
public:
    // From the target's current alpha.
    Fade(const Target& target, float to);
    Fade(const Target& target, float from, float to);

    void animate(float rate) override;

protected:
    float srcAlpha;
    float dstAlpha;
    float deltaAlpha;
};

}  // namespace kq::vo::effect
