#pragma once

#include <cstdint>

#include "engine/vo/effect/Fly.h"

namespace kq::vo::effect {

// A Fly from the target's current position by a delta.
class Move : public Fly {
public:
    Move(const Target& target, int32_t dx, int32_t dy, int32_t dz);
    Move(const Target& target, const ZPoint& delta);
};

}  // namespace kq::vo::effect
