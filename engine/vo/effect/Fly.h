#pragma once

#include "engine/vo/ZPoint.h"
#include "engine/vo/effect/Effect.h"

namespace kq::vo::effect {

// Flies the target in a straight line from one point (x, y and z) to another.
class Fly : public Effect {
public:
    // From a copy of the target's position taken now.
    Fly(const Target& target, const ZPoint& to);
    Fly(const Target& target, const ZPoint& from, const ZPoint& to);

    // Each coordinate from + trunc((to - from) * rate); moves only on a change.
    void animate(float rate) override;

protected:
    ZPoint from;
    ZPoint to;
};

}  // namespace kq::vo::effect
