/*
 * Maps an animation rate onto the span from minT to maxT and shows the result through the
 * inherited set, which skips the work when the number is unchanged.
 */
#include "engine/vo/VOIntTimer.h"

#include "engine/util/Numbers.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

using util::Numbers;

VOIntTimer::VOIntTimer() = default;

VOIntTimer::VOIntTimer(int32_t px, int32_t py, int32_t pz) : VOInt(px, py, pz) {}

// With minT 10, maxT 20 and rate 0.25 the sum is 12.5, shown as 12. The rate is not clamped here.
void VOIntTimer::animate(float rate) {
    // The span wraps as 32-bit arithmetic does; the product is single precision.
    const float span = static_cast<float>(Numbers::wrapSub(maxT, minT)) * rate;
    set(Numbers::toInt(static_cast<float>(minT) + span));
}

void VOIntTimer::setMinValue(float value) { minT = Numbers::toInt(value); }

void VOIntTimer::setMaxValue(float value) { maxT = Numbers::toInt(value); }

void VOIntTimer::setRange(float min, float max) {
    setMinValue(min);
    setMaxValue(max);
}

void VOIntTimer::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VOInt::init(a, res);
    // Absent attributes keep the present bounds; the shown number changes at the next animate.
    minT = a.get("min", minT);
    maxT = a.get("max", maxT);
    autokill_ = a.get("autokill", autokill_);
}

}  // namespace kq::vo
