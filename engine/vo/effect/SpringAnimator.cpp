/*
 * Bends a linear rate into a damped cosine swing and hands it to the wrapped object.
 */
#include "engine/vo/effect/SpringAnimator.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/util/Numbers.h"

namespace kq::vo::effect {

using util::Numbers;

// The extra quarter turn makes the cosine cross zero at rate 1. With n = 1, rate 0.5 gives about
// 1.35.
SpringAnimator::SpringAnimator(const std::shared_ptr<core::Animated>& src, int32_t n)
    : angle(static_cast<float>(static_cast<double>(n) * std::numbers::pi + std::numbers::pi / 2.0)), src(src) {}

void SpringAnimator::animate(float rate) {
    const float a = angle * rate;
    // 1 - (1 - r) cos a: starts at 0, ends at exactly 1.
    const auto v = static_cast<float>(static_cast<double>(rate) +
                                      static_cast<double>(1.0f - rate) * (1.0 - std::cos(static_cast<double>(a))));
    // The text is built on each call, even without a source.
    core::Log::debug(this, "anm : " + Numbers::floatToText(rate) + " a=" + Numbers::floatToText(a) +
                               " r=" + Numbers::floatToText(v));
    if (src) src->animate(v);
}

}  // namespace kq::vo::effect
