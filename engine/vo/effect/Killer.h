#pragma once

#include "engine/vo/effect/Effect.h"

namespace kq::vo::effect {

// Deletes the target from its container when the run ends; the target object itself stays
// valid for whoever else still holds it.
class Killer : public Effect {
public:
    explicit Killer(const Target& target);

    void animate(float) override {}
    void finish() override;
};

}  // namespace kq::vo::effect
