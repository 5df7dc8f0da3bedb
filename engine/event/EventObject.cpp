/*
 * Holds an event's source weakly and its data strongly, so a queued event can outlive its source
 * but keeps its data alive.
 */
#include "engine/event/EventObject.h"

#include <typeinfo>
#include <utility>

namespace kq::event {

EventObject::EventObject(kq::core::ObjectWeak source) : source_(std::move(source)) {}

kq::core::ObjectPtr EventObject::getData() const { return data_; }

kq::core::ObjectPtr EventObject::getSource() const { return source_.lock(); }

void EventObject::setData(kq::core::ObjectPtr data) { data_ = std::move(data); }

std::string EventObject::sourceText() const {
    // Locked once, so the source cannot vanish between the test and its toString().
    const auto source = source_.lock();
    return source ? source->toString() : std::string("null");
}

std::string EventObject::toString() const {
    return kq::core::typeName(typeid(*this)) + "[source=" + sourceText() + "]";
}

}  // namespace kq::event
