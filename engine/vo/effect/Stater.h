#pragma once

#include <cstdint>
#include <memory>

#include "engine/vo/effect/Effect.h"

namespace kq::ivo {
class Stateable;
}

namespace kq::vo::effect {

// Keeps a visual object's interaction state during the run and switches it at the last rate
// (1). When the rates turn round (a reversed or cycling animator) the two ends swap, so the
// state follows the direction the animation runs in.
class Stater : public Effect {
public:
    // From the target's current state.
    Stater(const Target& target, int32_t to);
    Stater(const Target& target, int32_t from, int32_t to);

    void animate(float rate) override;
    // A target without an interaction state is logged as an error and left alone.
    void setSource(const Target& target) override;

protected:
    int32_t from;
    int32_t to;
    float lastrate = -1.0f;
    int32_t lastdir = 0;

private:
    // The target's state role (the same object as src).
    std::shared_ptr<ivo::Stateable> state_;
};

}  // namespace kq::vo::effect
