#pragma once

#include "engine/vo/effect/Effect.h"

namespace kq::vo::effect {

// Keeps the target's visibility during the run and switches it at the last rate (1).
class Hider : public Effect {
public:
    // Hides at the end.
    explicit Hider(const Target& target);
    // From the target's current visibility.
    Hider(const Target& target, bool to);
    Hider(const Target& target, bool from, bool to);

    void animate(float rate) override;

protected:
    bool from;
    bool to;
};

}  // namespace kq::vo::effect
