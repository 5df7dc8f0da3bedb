/*
 * Flips the checked flag on activation and folds it into the frame number, so the inherited
 * drawing and pixel tests use the matching picture of a pair.
 */
#include "engine/vo/VCheckBox.h"

#include "engine/event/KQEvent.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

bool VCheckBox::activate() {
    switchValue();
    if (handler->set(ivo::Stateable::State::SELECTED, this)) {
        setFocus();
    }
    if (const EventPtr e = event) {
        dispatch(e);
        return true;
    }
    return false;
}

int32_t VCheckBox::getStateValue() const {
    const int32_t pairs = frames ? frames->getCount() / 2 : 0;
    const int32_t on = checked ? 1 : 0;
    if (pairs == 0) {
        // Gives -2 or -1, both below 0, which opaqueAt rejects as frame numbers.
        return -2 + on;
    }
    // With 6 frames there are 3 pairs; look 1 when checked gives 2 * 1 + 1 = frame 3.
    return 2 * ivo::IVOHandler::getDefaultMapping(pairs, getState()) + on;
}

void VCheckBox::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VImgButton::init(a, res);
    checked = a.get("value", checked);
}

}  // namespace kq::vo
