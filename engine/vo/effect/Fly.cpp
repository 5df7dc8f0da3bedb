/*
 * Interpolates the target's position between two stored points, from the rate alone, so moves made
 * by others in between are overwritten.
 */
#include "engine/vo/effect/Fly.h"

#include "engine/util/Numbers.h"
#include "engine/vo/VObject.h"

namespace kq::vo::effect {

using util::Numbers;

namespace {

ZPoint positionOf(const Effect::Target& target) {
    return target ? ZPoint(target->x, target->y, target->z) : ZPoint();
}

int32_t between(int32_t a, int32_t b, float rate) {
    // Truncation is towards zero, so a coordinate lags towards its start: from 10 to 0 at rate
    // 0.25 gives 10 - 2 = 8.
    return Numbers::wrapAdd(a, Numbers::toInt(static_cast<float>(Numbers::wrapSub(b, a)) * rate));
}

}  // namespace

Fly::Fly(const Target& target, const ZPoint& to) : Fly(target, positionOf(target), to) {}

Fly::Fly(const Target& target, const ZPoint& from, const ZPoint& to)
    : Effect(target), from(from), to(to) {}

void Fly::animate(float rate) {
    if (!src) return;
    const int32_t nx = between(from.x, to.x, rate);
    const int32_t ny = between(from.y, to.y, rate);
    const int32_t nz = between(from.z, to.z, rate);
    if (nx != src->x || ny != src->y || nz != src->z) src->move(nx, ny, nz);
}

}  // namespace kq::vo::effect
