/*
 * Turns a delta into the two end points of a Fly, both fixed at construction, so later moves of
 * the target do not shift them.
 */
#include "engine/vo/effect/Move.h"

#include "engine/vo/VObject.h"

namespace kq::vo::effect {

namespace {

ZPoint here(const Effect::Target& target) {
    return target ? ZPoint(target->x, target->y, target->z) : ZPoint();
}

}  // namespace

Move::Move(const Target& target, int32_t dx, int32_t dy, int32_t dz)
    : Fly(target, here(target), here(target).translated(dx, dy, dz)) {}

Move::Move(const Target& target, const ZPoint& delta) : Move(target, delta.x, delta.y, delta.z) {}

}  // namespace kq::vo::effect
