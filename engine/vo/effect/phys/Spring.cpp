/*
 * Integrates a damped spring per axis from elapsed time and moves the object to the result. The
 * position is kept here and not read back, so the next update overrides moves made elsewhere.
 */
#include "engine/vo/effect/phys/Spring.h"

#include "engine/geom/Point.h"
#include "engine/util/Numbers.h"
#include "engine/vo/VObject.h"

namespace kq::vo::effect::phys {

using util::Numbers;

Spring::Spring(const std::shared_ptr<VObject>& src, float x, float y, float kfx, float kfy, float kvx, float kvy)
    : pos(x, y), kf(kfx, kfy), kv(kvx, kvy), src(src) {
    if (src) srcpos.move(static_cast<float>(src->x), static_cast<float>(src->y));
}

namespace {

// One axis: the whole pixels of the step go into `p`, the fraction is dropped.
void step(float& p, float& v, float rest, float kf, float kv, float ds) {
    const float a = (rest - p) * kf - v * kv;
    const float m = v * ds + 0.5f * a * ds * ds;
    // With p 0, rest 100, kf 80, v 0 and 20 ms, the step of 1.6 moves 1, while v still gains the
    // full 160.
    p += static_cast<float>(Numbers::toInt(m));
    v += a * ds;
}

}  // namespace

void Spring::update(int64_t dt) {
    const float ds = static_cast<float>(dt) * 0.001f;
    step(srcpos.x, v.x, pos.x, kf.x, kv.x, ds);
    step(srcpos.y, v.y, pos.y, kf.y, kv.y, ds);
    if (src) src->move(geom::Point(Numbers::toInt(srcpos.x), Numbers::toInt(srcpos.y)));
}

}  // namespace kq::vo::effect::phys
