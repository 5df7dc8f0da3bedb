/*
 * Sets the target's visibility on each frame; only a rate of 1 or more selects the final state, so
 * the run must reach it.
 */
#include "engine/vo/effect/Hider.h"

#include "engine/vo/VObject.h"

namespace kq::vo::effect {

Hider::Hider(const Target& target) : Hider(target, false) {}

Hider::Hider(const Target& target, bool to) : Hider(target, target ? target->visible() : true, to) {}

Hider::Hider(const Target& target, bool from, bool to) : Effect(target), from(from), to(to) {}

void Hider::animate(float rate) {
    if (src) src->setVisible(rate < 1.0f ? from : to);
}

}  // namespace kq::vo::effect
