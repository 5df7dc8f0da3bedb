/*
 * Turns elapsed time into a sheet row, which getStateValue combines with the state's column into
 * one frame number.
 */
#include "engine/vo/VAnimatedButton.h"

#include "engine/util/Numbers.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

void VAnimatedButton::animate(float r) {
    const int32_t rows = frames ? frames->getRows() : 1;
    row = util::Numbers::toInt(static_cast<float>(rows - 1) * r);
}

void VAnimatedButton::finish() {
    animate(1.0f);
    // A zero period makes update return early, so the last row stays.
    time = 0;
}

void VAnimatedButton::update(int64_t dt) {
    if (time <= 0) {
        return;
    }
    // Unsigned: the elapsed time wraps instead of overflowing.
    t = static_cast<int64_t>(static_cast<uint64_t>(t) + static_cast<uint64_t>(dt));
    int64_t phase = t % time;
    // A negative remainder is moved up into 0..time-1; t 2250 with time 1000 gives phase 250.
    if (phase < 0) {
        phase += time;
    }
    animate(static_cast<float>(phase) / static_cast<float>(time));
}

int32_t VAnimatedButton::getStateValue() {
    const int32_t cols = frames ? frames->getCols() : 1;
    // With 4 columns, state value 2 and row 3 give 14.
    return util::Numbers::wrapAdd(VImgButton::getStateValue(getState()),
                                  util::Numbers::wrapMul(cols, row));
}

void VAnimatedButton::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VImgButton::init(a, res);
    time = a.get("time", time);
}

}  // namespace kq::vo
