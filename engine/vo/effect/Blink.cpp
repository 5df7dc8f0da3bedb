/*
 * Turns the rate into a zigzag between two alphas that are read and stored once, in the
 * constructor; without a target the current alpha counts as 1.
 */
#include "engine/vo/effect/Blink.h"

#include "engine/util/Numbers.h"
#include "engine/vo/VObject.h"

namespace kq::vo::effect {

Blink::Blink(const Target& target) : Blink(target, 1) {}

Blink::Blink(const Target& target, int32_t count) : Blink(target, count, false) {}

Blink::Blink(const Target& target, int32_t count, bool hidden) : Effect(target), count(count) {
    const float current = target ? target->getAlpha() : 1.0f;
    srcAlpha = hidden ? 0.0f : current;
    dstAlpha = hidden ? current : 0.0f;
}

void Blink::animate(float rate) {
    if (!src) return;
    // With count 1, rate 0.75 gives x = 1.5: ramp 1, half done, running back. At rate 1, x is 2,
    // so f is 0 and the start alpha returns.
    const float x = rate * static_cast<float>(util::Numbers::wrapAdd(count, 1));
    const int32_t i = util::Numbers::toInt(x);
    float f = x - static_cast<float>(i);
    // Odd ramps run back towards the start value.
    if ((static_cast<uint32_t>(i) & 1u) != 0) f = 1.0f - f;
    src->setAlpha(srcAlpha + (dstAlpha - srcAlpha) * f);
}

}  // namespace kq::vo::effect
