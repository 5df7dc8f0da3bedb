/*
 * Moves an object by whole-pixel increments taken from the change in rate. The last rate and the
 * sub-pixel rests carry over between calls, so a new run needs reset() first.
 */
#include "engine/vo/effect/Shift.h"

#include <cmath>

#include "engine/util/Numbers.h"
#include "engine/vo/VObject.h"

namespace kq::vo::effect {

using util::Numbers;

namespace {

// The whole pixels of `value` (rounded, halves up); `value` keeps the rest.
int32_t takeWhole(float& value) {
    // 2.5 gives 3 and leaves -0.5; -2.5 gives -2 and also leaves -0.5.
    const int32_t k = Numbers::toInt(std::floor(value + 0.5f));
    value -= static_cast<float>(k);
    return k;
}

}  // namespace

Shift::Shift(const Target& target, int32_t dx, int32_t dy, int32_t dz)
    : Effect(target), delta(dx, dy, dz) {}

Shift::Shift(const Target& target, const ZPoint& delta) : Shift(target, delta.x, delta.y, delta.z) {}

void Shift::animate(float rate) {
    if (!src) return;
    // A delta of 10 at rates 0.25 and 0.5 moves 3, then 2: the rest of -0.5 corrects the second
    // step.
    const float d = lastRate == -1.0f ? rate : rate - lastRate;
    dp.x += static_cast<float>(delta.x) * d;
    dp.y += static_cast<float>(delta.y) * d;
    dz += static_cast<float>(delta.z) * d;
    const int32_t kx = takeWhole(dp.x);
    const int32_t ky = takeWhole(dp.y);
    const int32_t kz = takeWhole(dz);
    const int32_t nx = Numbers::wrapAdd(src->x, kx);
    const int32_t ny = Numbers::wrapAdd(src->y, ky);
    const int32_t nz = Numbers::wrapAdd(src->z, kz);
    if (nx != src->x || ny != src->y || nz != src->z) src->move(nx, ny, nz);
    lastRate = rate;
}

void Shift::setDelta(int32_t dx, int32_t dy, int32_t dz) { delta.move(dx, dy, dz); }

void Shift::setDest(int32_t px, int32_t py, int32_t pz) {
    if (!src) {
        setDelta(px, py, pz);
        return;
    }
    // Only the delta changes here; after rate 0.5 the remaining calls up to 1 cover half of it,
    // unless reset() comes first.
    setDelta(Numbers::wrapSub(px, src->x), Numbers::wrapSub(py, src->y), Numbers::wrapSub(pz, src->z));
}

void Shift::setDest(const ZPoint& p) { setDest(p.x, p.y, p.z); }

void Shift::reset() {
    lastRate = -1.0f;
    dp.move(0.0f, 0.0f);
    dz = 0.0f;
}

}  // namespace kq::vo::effect
