#pragma once

#include <vector>

#include "engine/vo/ZPoint.h"
#include "engine/vo/effect/Effect.h"

namespace kq::vo::effect {

// Moves the target along a polyline: the rate runs over the points at an even pace per
// segment, whatever the segments' lengths.
class MovePath : public Effect {
public:
    // A copy of `points`. An empty path is logged as an error and moves nothing.
    MovePath(const Target& target, const std::vector<ZPoint>& points);

    // Moves every time, also when the point is unchanged. A rate outside 0..1 is clamped to
    // the path's ends (logged once per effect).
    void animate(float rate) override;

protected:
    std::vector<ZPoint> path;

private:
    bool rateReported_ = false;
};

}  // namespace kq::vo::effect
