/*
 * Writes one of two enabled states on each frame, through a second pointer to the target that has
 * the interactive type.
 */
#include "engine/vo/effect/Enabler.h"

#include "engine/core/Log.h"
#include "engine/ivo/IVObject.h"

namespace kq::vo::effect {

Enabler::Enabler(const Interactive& target) : Enabler(target, false) {}

Enabler::Enabler(const Interactive& target, bool to)
    : Enabler(target, target ? target->enabled() : true, to) {}

Enabler::Enabler(const Interactive& target, bool from, bool to)
    : Effect(target), from(from), to(to), ivo_(target) {}

void Enabler::setSource(const Target& target) {
    Effect::setSource(target);
    // The cast gives null for a null target too, but only a real target of the wrong type is
    // logged.
    ivo_ = std::dynamic_pointer_cast<ivo::IVObject>(target);
    if (target && !ivo_) core::Log::error(this, "the target is not interactive: " + target->toString());
}

void Enabler::animate(float rate) {
    if (ivo_) ivo_->setEnabled(rate < 1.0f ? from : to);
}

}  // namespace kq::vo::effect
