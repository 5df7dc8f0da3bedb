/*
 * Derives alpha from the rate alone, using a difference computed at construction.
 */
#include "engine/vo/effect/Fade.h"

#include "engine/vo/VObject.h"

namespace kq::vo::effect {

Fade::Fade(const Target& target, float to) : Fade(target, target ? target->getAlpha() : 1.0f, to) {}

Fade::Fade(const Target& target, float from, float to)
    : Effect(target), srcAlpha(from), dstAlpha(to), deltaAlpha(to - from) {}

void Fade::animate(float rate) {
    // From 1 to 0.2, rate 0.5 gives 1 - 0.4 = 0.6.
    if (src) src->setAlpha(srcAlpha + rate * deltaAlpha);
}

}  // namespace kq::vo::effect
