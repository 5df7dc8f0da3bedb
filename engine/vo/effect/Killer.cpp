/*
 * Does nothing during the run and removes the target in finish().
 */
#include "engine/vo/effect/Killer.h"

#include "engine/vo/VObject.h"

namespace kq::vo::effect {

Killer::Killer(const Target& target) : Effect(target) {}

void Killer::finish() {
    if (src) src->deleteVO();
    Effect::finish();
}

}  // namespace kq::vo::effect
