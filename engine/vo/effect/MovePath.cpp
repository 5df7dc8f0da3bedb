/*
 * Moves the target along a list of points, giving each segment an equal share of the rate whatever
 * its length.
 */
#include "engine/vo/effect/MovePath.h"

#include "engine/core/Log.h"
#include "engine/util/Numbers.h"
#include "engine/vo/VObject.h"

namespace kq::vo::effect {

using util::Numbers;

MovePath::MovePath(const Target& target, const std::vector<ZPoint>& points)
    : Effect(target), path(points) {
    if (path.empty()) core::Log::error(this, "a path needs at least one point");
}

void MovePath::animate(float rate) {
    if (!src || path.empty()) return;
    // Written as a negated range test so that NaN is caught too; it then becomes 0 below. The
    // error is logged once per effect, not on every frame.
    if (!(rate >= 0.0f && rate <= 1.0f)) {
        if (!rateReported_) {
            rateReported_ = true;
            core::Log::error(this, "path rate out of 0..1: " + Numbers::floatToText(rate));
        }
        rate = rate > 1.0f ? 1.0f : 0.0f;
    }
    const auto last = static_cast<int32_t>(path.size()) - 1;
    const float f = rate * static_cast<float>(last);
    const int32_t i = Numbers::toInt(f);
    // Three points at rate 0.75 give f = 1.5, halfway from path[1] to path[2]. At rate 1, or with
    // a single point, there is no next point to read.
    if (i < last) {
        const ZPoint& a = path[static_cast<std::size_t>(i)];
        const ZPoint& b = path[static_cast<std::size_t>(i) + 1];
        const float part = f - static_cast<float>(i);
        const auto at = [part](int32_t p, int32_t q) {
            return Numbers::wrapAdd(p, Numbers::toInt(static_cast<float>(Numbers::wrapSub(q, p)) * part));
        };
        src->move(at(a.x, b.x), at(a.y, b.y), at(a.z, b.z));
    } else {
        const ZPoint& p = path[static_cast<std::size_t>(last)];
        src->move(p.x, p.y, p.z);
    }
}

}  // namespace kq::vo::effect
