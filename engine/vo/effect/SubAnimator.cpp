/*
 * Passes each rate on, mapped linearly: with 0.5..1, a rate of 0.5 arrives as 0.75.
 */
#include "engine/vo/effect/SubAnimator.h"

namespace kq::vo::effect {

SubAnimator::SubAnimator(const std::shared_ptr<core::Animated>& src, float from, float to)
    : from(from), src(src), to(to) {}

void SubAnimator::animate(float rate) {
    if (src) src->animate(from + (to - from) * rate);
}

}  // namespace kq::vo::effect
