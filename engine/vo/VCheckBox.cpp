#include "engine/vo/VCheckBox.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/event/KQEvent.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

namespace {

// The default mapping has rows for one to four looks.
constexpr int32_t kMaxPairs = 4;

}  // namespace

bool VCheckBox::switchValue() {
    checked = !checked;
    return checked;
}

bool VCheckBox::activate() {
    switchValue();
    if (handler->set(State::SELECTED, this)) {
        setFocus();
    }
    if (event) {
        dispatch(event);
        return true;
    }
    return false;
}

int32_t VCheckBox::getStateValue() {
    const int32_t count = frames ? frames->getCount() : 0;
    const int32_t pairs = std::min(count / 2, kMaxPairs);
    const int32_t on = checked ? 1 : 0;
    if (pairs <= 0) {
        return -2 + on;
    }
    const int32_t look = ivo::IVOHandler::getDefaultMapping(pairs, getState());
    return look < 0 ? -2 + on : 2 * look + on;
}

void VCheckBox::setFrames(std::shared_ptr<image::FramedImage> f, int32_t n) {
    VImgButton::setFrames(std::move(f), n);
    if (frames && frames->getCount() > 2 * kMaxPairs) {
        core::Log::warning(this, "check box sheet of " + std::to_string(frames->getCount()) +
                                     " frames : only the first " + std::to_string(2 * kMaxPairs) +
                                     " are shown");
    }
}

void VCheckBox::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VImgButton::init(a, res);
    checked = a.get("value", checked);
}

}  // namespace kq::vo
