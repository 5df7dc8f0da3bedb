#pragma once

#include <cstdint>

#include "engine/vo/effect/Effect.h"

namespace game::vn::vo {

// Blinks its target by showing and hiding it: visible while (int)(rate * count) is even.
// Bills that are about to expire blink this way.
class Blink2 : public kq::vo::effect::Effect {
public:
    Blink2(const Target& target, int32_t count);
    ~Blink2() override = default;

    void animate(float rate) override;
    int32_t getCount() const { return count; }

protected:
    int32_t count;
};

}  // namespace game::vn::vo
