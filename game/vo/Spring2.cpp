/*
 * Moves one coordinate of an object towards a target by a damped spring step, carrying velocity
 * from one update to the next.
 */
#include "game/vo/Spring2.h"

#include "engine/util/Numbers.h"
#include "engine/vo/VObject.h"

namespace game::vn::vo {

using kq::util::Numbers;

Spring2::Spring2(std::shared_ptr<kq::vo::VObject> src, int32_t dst, float cfm, float r, float mass, int32_t axes)
    : src(std::move(src)),
      axes(axes),
      cfm(cfm),
      r(r),
      dst(static_cast<float>(dst)),
      // A zero mass would give an infinite pull; such a spring does not move its object.
      im(mass != 0.0f ? 1.0f / mass : 0.0f) {}

// With dst 100, x 0, vel 0, cfm 0.009, r 0.8, im 0.1 and h 0.1, lambda is about 42105, vel becomes
// 421 and the result is 42.1.
float Spring2::integrate(float x, float h) {
    // Written as a negation so that NaN is refused too, before the divisions by h.
    if (!(h > 0.0f)) {
        return x;
    }
    const float lambda = ((dst - x) * r / h / h - vel / h) / (cfm / h + im);
    vel = (vel / h + im * lambda) * h;
    return x + vel * h;
}

bool Spring2::finished() const { return !src || src->deleted(); }

void Spring2::update(int64_t dt) {
    if (!src || dt <= 0) {
        return;
    }
    const float h = static_cast<float>(dt) * 0.001f;
    if (axes == AxesX) {
        src->move(Numbers::toInt(integrate(static_cast<float>(src->x), h)), src->y, src->z);
    } else {
        src->move(src->x, Numbers::toInt(integrate(static_cast<float>(src->y), h)), src->z);
    }
}

}  // namespace game::vn::vo
