/*
 * Sets one of two states from the rate and swaps them when the rates turn round. The last rate and
 * direction carry over between calls.
 */
#include "engine/vo/effect/Stater.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/ivo/Stateable.h"
#include "engine/vo/VObject.h"

namespace kq::vo::effect {

namespace {

std::shared_ptr<ivo::Stateable> stateOf(const Effect::Target& target) {
    return std::dynamic_pointer_cast<ivo::Stateable>(target);
}

}  // namespace

Stater::Stater(const Target& target, int32_t to)
    : Stater(target, stateOf(target) ? stateOf(target)->getState() : 0, to) {}

Stater::Stater(const Target& target, int32_t from, int32_t to) : Effect(target), from(from), to(to) {
    // Fills state_, which the base constructor does not know; animate does nothing without it.
    Stater::setSource(target);
}

void Stater::setSource(const Target& target) {
    Effect::setSource(target);
    state_ = stateOf(target);
    if (target && !state_) core::Log::error(this, "the target has no state: " + target->toString());
}

void Stater::animate(float rate) {
    if (!state_) return;
    const float d = lastdir != 0 ? rate - lastrate : rate;
    const int32_t dir = d > 0.0f ? 1 : -1;
    // With from 0 and to 2, rate 1 sets 2; falling to 0.9 swaps the ends, so 2 stays.
    if (lastdir != 0 && dir != lastdir) std::swap(from, to);
    state_->setState(rate < 1.0f ? from : to);
    lastrate = rate;
    lastdir = dir;
}

}  // namespace kq::vo::effect
