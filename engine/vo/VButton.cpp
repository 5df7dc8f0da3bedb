/*
 * Ties the interaction state to an outline colour and activation to an event. init fills both from
 * attributes, activate asks the handler for SELECTED before dispatching, and draw looks up the
 * current state's colour.
 */
#include "engine/vo/VButton.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/event/KQEvent.h"
#include "engine/util/StringUtil.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

bool VButton::activate() {
    if (handler->set(ivo::Stateable::State::SELECTED, this)) {
        setFocus();
    }
    // Sent even when the handler refuses the selection. The local copy keeps the event alive
    // during dispatch, should the member be replaced meanwhile.
    if (const EventPtr e = event) {
        dispatch(e);
        return true;
    }
    return false;
}

void VButton::draw(core::Render& render, int x, int y) {
    const int32_t v = getStateValue();
    if (v >= 0) {
        render.setColor(static_cast<uint32_t>(v));
        render.drawRect(x, y, getWidth(), getHeight());
    }
}

void VButton::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    IVObject::init(a, res);
    // A shared_ptr must already own the button here, otherwise weak_from_this gives an empty
    // reference.
    event = std::make_shared<event::KQEvent>(weak_from_this(), a.get("eventid", getID()));
    if (const auto text = a.getValue("statevalues")) {
        const auto items = util::StringUtil::split(*text, " ");
        for (std::size_t i = 0; i < items.size() && i < values.size(); ++i) {
            // Caught per item: a number that fails to parse is logged and its slot keeps the
            // earlier colour, while the following items are still read.
            try {
                // Read through 64 bits and kept as 32-bit ARGB.
                values[i] = static_cast<int32_t>(static_cast<uint32_t>(util::StringUtil::parseLong(items[i])));
            } catch (const std::exception& e) {
                core::Log::error(this, e);
            }
        }
    }
}

int32_t VButton::getStateValue() const { return getStateValue(getState()); }

int32_t VButton::getStateValue(int32_t s) const {
    return s >= 0 && s < static_cast<int32_t>(values.size()) ? values[static_cast<std::size_t>(s)] : -1;
}

void VButton::setStateValue(int32_t i, int32_t v) {
    if (i < 0 || i >= static_cast<int32_t>(values.size())) {
        core::Log::error(this, "no state " + std::to_string(i));
        return;
    }
    values[static_cast<std::size_t>(i)] = v;
}

void VButton::setStateValues(int32_t a, int32_t b, int32_t c, int32_t d) { values = {a, b, c, d}; }

}  // namespace kq::vo
