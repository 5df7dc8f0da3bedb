/*
 * Gives events an id, a time, a consumed flag and a way into the shared queue. Posting takes
 * shared ownership of the event and leaves delivery to a later drain.
 */
#include "engine/event/Event.h"

#include <memory>
#include <typeinfo>
#include <utility>

#include "engine/core/Log.h"
#include "engine/event/Events.h"

namespace kq::event {

Event::Event(kq::core::ObjectWeak source, int32_t id) : Event(std::move(source), id, 0) {}

Event::Event(kq::core::ObjectWeak source, int32_t id, int64_t when)
    : EventObject(std::move(source)), id_(id), when_(when) {}

void Event::consume() { consumed_ = true; }

int32_t Event::getID() const { return id_; }

bool Event::isConsumed() const { return consumed_; }

std::string Event::paramString() const { return std::string(); }

// If the source is gone, the handler is null, and the drain then uses its fallback.
bool Event::post() { return post(getSource()); }

bool Event::post(const kq::core::ObjectPtr& handler) {
    // Joins the existing shared ownership; the result is null when no shared_ptr owns this event.
    auto self = std::dynamic_pointer_cast<Event>(weak_from_this().lock());
    if (!self) {
        // Queued, it would be delivered after its owner destroyed it.
        kq::core::Log::error(this, "event not shared, not posted");
        return false;
    }
    return Events::post(handler, self);
}

void Event::setConsumed(bool consumed) { consumed_ = consumed; }

void Event::setID(int32_t id) { id_ = id; }

void Event::setSource(kq::core::ObjectWeak source) { source_ = std::move(source); }

std::string Event::toString() const {
    // typeid sees the runtime type, so subclasses need only override paramString().
    return kq::core::typeName(typeid(*this)) + "[" + paramString() + "] on " + sourceText();
}

}  // namespace kq::event
