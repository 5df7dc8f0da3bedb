/*
 * Maps the rate to an absolute uniform factor, so a call depends on no earlier one.
 */
#include "engine/vo/effect/Scale.h"

#include "engine/vo/VObject.h"

namespace kq::vo::effect {

Scale::Scale(const Target& target, float from, float to) : Scale(target, from, to, false, true) {}

Scale::Scale(const Target& target, float from, float to, bool isDynamic, bool isForward)
    : Effect(target), isDynamic(isDynamic), isForward(isForward), from(from), to(to) {}

void Scale::SetScale(const Target&, float f, float t, bool dynamic, bool forward) {
    isDynamic = dynamic;
    isForward = forward;
    from = f;
    to = t;
}

void Scale::animate(float rate) {
    if (!src) return;
    float t = rate;
    // At rate 0.5, forward gives 0.25 and backward 0.75; from 1 to 3 that scales by 1.5 or 2.5.
    if (isDynamic) t = isForward ? rate * rate : 1.0f - (1.0f - rate) * (1.0f - rate);
    const float s = from + (to - from) * t;
    src->scaleTo(s, s);
}

}  // namespace kq::vo::effect
