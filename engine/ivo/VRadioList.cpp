/*
 * Holds a weak link to the chosen check box and moves it when a box's event arrives. Choosing by
 * index takes the same path as a click: setValueIndex activates the box, and the event this sends
 * up reaches process, where the new selection is stored. Indexes come from a fresh walk of the
 * group's boxes on each call, so they can shift when boxes are added or removed.
 */
#include "engine/ivo/VRadioList.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/event/KQEvent.h"
#include "engine/vo/VCheckBox.h"
#include "engine/xml/Attributes.h"

namespace kq::ivo {

namespace {

std::vector<std::shared_ptr<vo::VCheckBox>> boxesOf(VRadioList& group) {
    std::vector<std::shared_ptr<vo::VCheckBox>> boxes;
    vo::VOList::lookUp<vo::VCheckBox>(group.weak_from_this().lock(), boxes);
    return boxes;
}

}  // namespace

int32_t VRadioList::getValueIndex() {
    const auto selected = selection.lock();
    if (!selected) {
        return -1;
    }
    const auto boxes = boxesOf(*this);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i] == selected) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void VRadioList::resetValue() {
    if (const auto selected = selection.lock()) {
        selected->setValue(false);
    }
    selection.reset();
}

void VRadioList::setValueIndex(int32_t i) {
    const auto boxes = boxesOf(*this);
    // Tested before the old box is turned off, so a bad index leaves the selection as it was.
    if (i < 0 || static_cast<std::size_t>(i) >= boxes.size()) {
        core::Log::error(this, "no check box " + std::to_string(i) + " among " +
                                   std::to_string(boxes.size()));
        return;
    }
    if (const auto selected = selection.lock()) {
        selected->setValue(false);
    }
    boxes[static_cast<std::size_t>(i)]->activate();
}

bool VRadioList::activate() {
    handler->set(State::SELECTED, this);
    const bool focused = setFocus();
    if (event) {
        dispatch(event);
        return true;
    }
    return focused;
}

bool VRadioList::process(const std::shared_ptr<event::KQEvent>& e) {
    if (!e) {
        return false;
    }
    const auto box = std::dynamic_pointer_cast<vo::VCheckBox>(e->getSource());
    if (!box) {
        return false;
    }
    // Off comes before on: when the sender is already the selected box, the reverse order would
    // leave it off.
    if (const auto selected = selection.lock()) {
        selected->setValue(false);
    }
    box->setValue(true);
    // Stored before the dispatch, so a receiver that calls getValue() while handling the event
    // gets the new box.
    selection = box;
    if (event) {
        dispatch(event);
    }
    return silent;
}

void VRadioList::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VListButton::init(a, res);
    silent = a.get("silent", silent);
}

}  // namespace kq::ivo
