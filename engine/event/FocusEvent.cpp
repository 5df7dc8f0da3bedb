/*
 * Turns a focus type, stored as the event id, into text; id 1 gives "GET", and an id outside 0 to
 * 3 gives "unknown".
 */
#include "engine/event/FocusEvent.h"

#include <utility>

namespace kq::event {

FocusEvent::FocusEvent(kq::core::ObjectWeak source, int32_t type) : Event(std::move(source), type) {}

std::string FocusEvent::paramString() const {
    switch (id_) {
        case TYPE::LOST: return "LOST";
        case TYPE::GET: return "GET";
        case TYPE::CHECK: return "CHECK";
        case TYPE::CHANGED: return "CHANGED";
        default: return "unknown";
    }
}

}  // namespace kq::event
