/*
 * Joins a node of the visual tree to its handler, which holds the interaction state, and to its
 * parent, which may be a list that decides the focus. Events pass from dispatch() to the object's
 * own process(), to the parent or to the handler, while activate() selects through the handler and
 * then asks for the focus. The state is not stored here, so enabled(), focused() and setFocus()
 * ask the handler or the list anew.
 */
#include "engine/ivo/IVObject.h"

#include "engine/event/DownEvent.h"
#include "engine/event/Event.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/vo/VOList.h"

namespace kq::ivo {

IVObject::IVObject() : handler(std::make_unique<IVOHandler>()) {}

IVObject::IVObject(int32_t px, int32_t py, int32_t pz, int32_t w, int32_t h)
    : vo::VObject(px, py, pz, w, h), handler(std::make_unique<IVOHandler>()) {}

IVObject::IVObject(const geom::Point& p, int32_t pz, int32_t w, int32_t h)
    : vo::VObject(p, pz, w, h), handler(std::make_unique<IVOHandler>()) {}

IVObject::IVObject(const vo::ZPoint& p, int32_t w, int32_t h)
    : vo::VObject(p, w, h), handler(std::make_unique<IVOHandler>()) {}

IVObject::IVObject(const vo::ZPoint& p, const geom::Dimension& d)
    : vo::VObject(p, d), handler(std::make_unique<IVOHandler>()) {}

IVObject::IVObject(const vo::ZRect& r) : vo::VObject(r), handler(std::make_unique<IVOHandler>()) {}

std::shared_ptr<IVObject> IVObject::self() {
    return std::static_pointer_cast<IVObject>(weak_from_this().lock());
}

bool IVObject::activate() {
    // Selecting comes first because outside a list focused() reads just that state, so setFocus()
    // then finds the object focused.
    return handler->set(State::SELECTED, this) ? setFocus() : false;
}

bool IVObject::dispatch(const std::shared_ptr<event::Event>& e) {
    if (!e || !enabled()) {
        return false;
    }
    if (auto engineEvent = std::dynamic_pointer_cast<event::KQEvent>(e)) {
        if (process(engineEvent)) {
            return true;
        }
    }
    if (dynamic_cast<const event::DownEvent*>(e.get()) != nullptr) {
        if (auto proxy = std::dynamic_pointer_cast<core::EventProxy>(getParent())) {
            return proxy->dispatch(e);
        }
    }
    return handler->process(e, this);
}

bool IVObject::enabled() const { return getState() != State::DISABLED; }

bool IVObject::focused() {
    if (auto list = std::dynamic_pointer_cast<vo::VOList>(getParent())) {
        return list->focused() && list->isFocus(this);
    }
    return handler->is(State::SELECTED);
}

// Without a handler the object counts as disabled, so dispatch() and setFocus() turn back before
// they touch the pointer.
int32_t IVObject::getState() const { return handler ? handler->getState() : State::DISABLED; }

bool IVObject::process(const std::shared_ptr<event::FocusEvent>& e) {
    return handler->process(e, this);
}

bool IVObject::process(const std::shared_ptr<event::KQEvent>&) { return false; }

bool IVObject::setEnabled(bool b) {
    return handler->set(b ? State::ACTIVE : State::DISABLED, this);
}

void IVObject::setVisible(bool b) {
    // Cleared on hiding too, so a blink has to set its mark after this call, not before.
    hiddenByBlink = false;
    vo::VObject::setVisible(b);
}

bool IVObject::setFocus() {
    if (!enabled() || !visible()) {
        return false;
    }
    if (focused()) {
        return true;
    }
    if (auto list = std::dynamic_pointer_cast<vo::VOList>(getParent())) {
        // A list that refuses the focus ends the attempt here, before its inner focus moves to
        // this object.
        if (!list->setFocus()) {
            return false;
        }
        list->setFocus(self());
    }
    return true;
}

bool IVObject::deleteVO() {
    disable();
    return vo::VObject::deleteVO();
}

void IVObject::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    vo::VObject::init(a, res);
    handler->init(a, res);
}

}  // namespace kq::ivo
