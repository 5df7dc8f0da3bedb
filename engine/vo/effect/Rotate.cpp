/*
 * Turns an object by increments between successive rates, so calls depend on their order.
 */
#include "engine/vo/effect/Rotate.h"

#include "engine/vo/VObject.h"

namespace kq::vo::effect {

Rotate::Rotate(const Target& target, float angle)
    : Rotate(target, angle, target ? target->getAlign().x : 0.0f, target ? target->getAlign().y : 0.0f) {}

Rotate::Rotate(const Target& target, float angle, float ax, float ay)
    : Effect(target), adelta(angle), anchor(ax, ay) {}

void Rotate::animate(float rate) {
    if (!src) return;
    // -1 means no rate yet: angle 90 at 0.25, then 0.75, turns 22.5, then 45.
    const float d = lastRate == -1.0f ? rate : rate - lastRate;
    src->rotate(adelta * d, anchor.x, anchor.y);
    lastRate = rate;
}

}  // namespace kq::vo::effect
