#pragma once

#include <cstdint>

#include "engine/geom/Point2D.h"
#include "engine/vo/ZPoint.h"
#include "engine/vo/effect/Effect.h"

namespace kq::vo::effect {

// Shifts the target by a delta over the run, relative to wherever other effects put it:
// each frame applies only the whole pixels of the change since the previous rate and keeps
// the sub-pixel remainder for the next frame.
class Shift : public Effect {
public:
    Shift(const Target& target, int32_t dx, int32_t dy, int32_t dz);
    Shift(const Target& target, const ZPoint& delta);

    void animate(float rate) override;

    virtual void setDelta(int32_t dx, int32_t dy, int32_t dz);
    // The delta becomes the point minus the target's current position.
    virtual void setDest(int32_t px, int32_t py, int32_t pz);
    virtual void setDest(const ZPoint& p);
    // Forgets the last rate and the remainder.
    virtual void reset();

protected:
    ZPoint delta;
    geom::Point2D::Float dp{0.0f, 0.0f};
    float dz = 0.0f;
    float lastRate = -1.0f;
};

}  // namespace kq::vo::effect
