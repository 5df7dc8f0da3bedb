/*
 * Makes a list behave as one control by passing state, activation and focus events on to its
 * children. The state comes from the handler: setState() spreads it over the children, and add()
 * brings a newcomer up to date. Both child walks run until childAt() finds nothing, and the events
 * made in init() are sent through dispatch().
 */
#include "engine/ivo/VListButton.h"

#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/xml/Attributes.h"

namespace kq::ivo {

bool VListButton::add(const vo::VObjectPtr& vo) {
    if (!vo::VOList::add(vo)) {
        return false;
    }
    if (auto* stateable = dynamic_cast<Stateable*>(vo.get())) {
        stateable->setState(getState());
    }
    return true;
}

bool VListButton::setState(int32_t s) {
    bool changed = false;
    for (int32_t i = 0;;) {
        const vo::VObjectPtr child = childAt(i);
        if (!child) {
            break;
        }
        if (auto* stateable = dynamic_cast<Stateable*>(child.get())) {
            // The child's call stands left of the ||, so children after the first changed one are
            // still reached; activate() does likewise.
            changed = stateable->setState(s) || changed;
        }
        i = nextIndex(child.get(), i, 1);
    }
    if (changed && stateEvent) {
        dispatch(stateEvent);
    }
    return changed;
}

bool VListButton::activate() {
    // A refused selection skips the focus alone; the children and the event still get their turn.
    if (handler->set(State::SELECTED, this)) {
        setFocus();
    }
    bool done = false;
    for (int32_t i = 0;;) {
        const vo::VObjectPtr child = childAt(i);
        if (!child) {
            break;
        }
        if (auto* interactive = dynamic_cast<Interactive*>(child.get())) {
            done = interactive->activate() || done;
        }
        i = nextIndex(child.get(), i, 1);
    }
    if (event) {
        dispatch(event);
        done = true;
    }
    return done;
}

bool VListButton::process(const std::shared_ptr<event::FocusEvent>& e) {
    if (!e) {
        return false;
    }
    handler->process(e, this);
    switch (e->getID()) {
        case event::FocusEvent::TYPE::LOST: {
            const IVObjectPtr f = focus.lock();
            // A focus that is the list itself must be left out, or this method would call itself
            // without end.
            if (f && f.get() != this && f->process(e)) {
                return true;
            }
            break;
        }
        case event::FocusEvent::TYPE::GET: {
            const IVObjectPtr f = getFocus();
            if (f && f.get() != this && f->process(e)) {
                return true;
            }
            break;
        }
        case event::FocusEvent::TYPE::CHECK:
            if (canFocus()) {
                return true;
            }
            break;
        default:
            break;
    }
    return enabled();
}

void VListButton::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    vo::VOList::init(a, res);
    if (a.hasValue("eventid") || !event) {
        // The event refers back through weak_from_this(), which is empty until a shared_ptr owns
        // the button, so init() has to run after that.
        event = std::make_shared<event::KQEvent>(weak_from_this(), a.get("eventid", ID));
    }
    if (a.hasValue("state.eventid")) {
        stateEvent = std::make_shared<event::KQEvent>(weak_from_this(), a.get("state.eventid", 0));
    }
}

}  // namespace kq::ivo
