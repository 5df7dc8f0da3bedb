#pragma once

#include "engine/geom/Point2D.h"
#include "engine/vo/effect/Effect.h"

namespace kq::vo::effect {

// Turns the target by an angle over the run about an anchor (fractions of its size); each
// frame adds only the turn since the previous rate, so other turns of the target stay.
class Rotate : public Effect {
public:
    // About the target's alignment point.
    Rotate(const Target& target, float angle);
    Rotate(const Target& target, float angle, float ax, float ay);

    void animate(float rate) override;
    // Forgets the last rate.
    virtual void reset() { lastRate = -1.0f; }

protected:
    float adelta;
    geom::Point2D::Float anchor;
    float lastRate = -1.0f;
};

}  // namespace kq::vo::effect
