#include "engine/vo/VButton.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/event/KQEvent.h"
#include "engine/util/Numbers.h"
#include "engine/util/StringUtil.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

VButton::VButton() = default;

int32_t VButton::getStateValue() { return getStateValue(getState()); }

int32_t VButton::getStateValue(int32_t s) {
    if (s < 0 || s >= static_cast<int32_t>(values.size())) {
        core::Log::error(this, "Invalid state " + std::to_string(s));
        return -1;
    }
    return values[static_cast<std::size_t>(s)];
}

void VButton::setStateValue(int32_t i, int32_t v) {
    if (i < 0 || i >= static_cast<int32_t>(values.size())) {
        core::Log::error(this, "Invalid state " + std::to_string(i));
        return;
    }
    values[static_cast<std::size_t>(i)] = v;
}

void VButton::setStateValues(int32_t a, int32_t b, int32_t c, int32_t d) { values = {a, b, c, d}; }

bool VButton::activate() {
    if (handler->set(State::SELECTED, this)) {
        setFocus();
    }
    if (event) {
        dispatch(event);
        return true;
    }
    return false;
}

void VButton::draw(core::Render& render, int x, int y) {
    const int32_t v = getStateValue();
    if (v < 0) {
        return;
    }
    // The value is RGB: data files write 0x00ff00 for green, which as ARGB would be fully
    // transparent.
    render.setColor(0xFF000000u | static_cast<uint32_t>(v));
    render.drawRect(x, y, getWidth(), getHeight());
}

bool VButton::process(const std::shared_ptr<event::KQEvent>&) { return false; }

void VButton::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    IVObject::init(a, res);
    event = std::make_shared<event::KQEvent>(weak_from_this(), a.get("eventid", ID));
    if (const auto text = a.getValue("statevalues")) {
        const auto items = util::StringUtil::split(*text, " ");
        if (items.size() > values.size()) {
            core::Log::warning(this, "statevalues : only the first four of " +
                                         std::to_string(items.size()) + " values are used");
        }
        for (std::size_t i = 0; i < items.size() && i < values.size(); ++i) {
            values[i] = util::Numbers::low32(util::StringUtil::parseLong(items[i]));
        }
    }
}

}  // namespace kq::vo
